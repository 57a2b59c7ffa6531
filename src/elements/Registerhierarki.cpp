/*
 * Builds the search texts of place and category hierarchies from the register rows. For a place,
 * stedsti turns the kode path into keys, each key's row is read, and the rows are sorted by level
 * and folded into groups written most specific first. For a category, the chain of overordnet
 * links is followed up to the row whose parent is 0.
 */
#include "elements/Registerhierarki.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

namespace korvo::elements {

namespace {

constexpr std::array<const char *, 8> Niveauer {"Verdensdel", "Land",    "Amt",  "Gammelt amt",
                                                "Herred",     "Kommune", "Sogn", "Lokalitet"};

} // namespace

QString stedniveaunavn(int niveau)
{
    // Levels outside 1 … 8 give an empty name instead of indexing outside the array.
    return niveau >= 1 && niveau <= int(Niveauer.size()) ? QString::fromUtf8(Niveauer[std::size_t(niveau - 1)])
                                                         : QString();
}

QList<qint64> stedsti(const QString &kode, qint64 sted)
{
    QList<qint64> ud;
    for (const QString &del : kode.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = del.toLongLong(&ok);
        // Parts that are not numbers, zero or negative parts and repeats are dropped. Example:
        // kode ".1.57.57.x." with sted 90 gives 1, 57, 90.
        if (ok && n > 0 && !ud.contains(n))
            ud << n;
    }
    if (sted > 0 && !ud.contains(sted))
        ud << sted;
    return ud;
}

QString stedets_indekshierarki(db::Database &db, qint64 sted)
{
    const QVariant kode = db.vaerdi(QStringLiteral("SELECT kode FROM stednavne WHERE autonr = ?1"), {sted});
    // A number with no stednavne row gives an empty text.
    if (!kode.isValid())
        return {};
    const QList<qint64> sti = stedsti(db::felt_tekst(kode), sted);
    struct Led
    {
        int niveau;
        qint64 type;
        QStringList navne;
    };
    QList<Led> led;
    QString topnr, stednr;
    db::Saetning s(db,
                   QStringLiteral("SELECT s.autonr, s.navn, coalesce(s.niveau, 0), coalesce(s.stedtype, 0), "
                                  "s.topnr, s.stednr, coalesce(s.slettet, 0) FROM stednavne s "
                                  "WHERE s.autonr = ?1"));
    // Read one by one along the path and ordered by level, as the path may hold a damaged kode.
    struct Raekke
    {
        qint64 autonr;
        QString navn;
        int niveau;
        qint64 type;
        QString topnr, stednr;
        bool slettet;
    };
    QList<Raekke> raekker;
    for (const qint64 nr : sti) {
        s.nulstil();
        s.bind(1, nr);
        if (s.trin())
            raekker << Raekke {s.heltal(0),     db::felt_tekst(s.vaerdi(1)), int(s.heltal(2)),
                               s.heltal(3),     db::felt_tekst(s.vaerdi(4)), db::felt_tekst(s.vaerdi(5)),
                               s.heltal(6) != 0};
    }
    // stable_sort keeps the path order among rows of the same level.
    std::stable_sort(raekker.begin(), raekker.end(),
                     [](const Raekke &a, const Raekke &b) { return a.niveau < b.niveau; });
    for (const Raekke &r : raekker) {
        // Deleted ancestors are skipped entirely, but the place itself still contributes its
        // numbers, even when deleted.
        if (r.slettet && r.autonr != sted)
            continue;
        // Each later, deeper row with a number replaces the earlier one, so the most specific
        // topnr and stednr win.
        if (!r.topnr.trimmed().isEmpty())
            topnr = r.topnr.trimmed();
        if (!r.stednr.trimmed().isEmpty())
            stednr = r.stednr.trimmed();
        if (r.autonr == sted)
            continue; // the place's own name stands before its hierarchy
        // Adjacent rows of the same level and type share one group, so two parishes at level 7
        // become "A, B".
        if (!led.isEmpty() && led.back().niveau == r.niveau && led.back().type == r.type)
            led.back().navne << r.navn;
        else
            led << Led {r.niveau, r.type, {r.navn}};
    }
    QStringList dele;
    // Walked in reverse so the deepest group comes first.
    for (auto it = led.crbegin(); it != led.crend(); ++it)
        dele << it->navne.join(QStringLiteral(", "));
    if (!topnr.isEmpty())
        dele << topnr;
    if (!stednr.isEmpty())
        dele << stednr;
    return dele.join(QLatin1Char(' '));
}

QString kodeetiket(const QString &kode)
{
    QString k = kode;
    const qsizetype nul = k.indexOf(QChar(0));
    if (nul >= 0)
        k.truncate(nul);
    if (k.endsWith(QLatin1Char('.')))
        k.chop(1);
    if (k.isEmpty() || kode == QStringLiteral("0"))
        return {};
    return k + QStringLiteral("  ");
}

QString kategoriens_indekshierarki(db::Database &db, qint64 kategori)
{
    db::Saetning s(db, QStringLiteral("SELECT coalesce(overordnet, 0), kode, Navn FROM kategorier WHERE autonr = ?1"));
    s.bind(1, kategori);
    if (!s.trin())
        return {};
    qint64 nr = s.heltal(0);
    QString tekst;
    QSet<qint64> set {kategori};
    // A damaged register may hold a loop: every row is visited once.
    while (nr > 0 && !set.contains(nr)) {
        set.insert(nr);
        s.nulstil();
        s.bind(1, nr);
        if (!s.trin())
            break;
        const qint64 over = s.heltal(0);
        const QString navn = db::felt_tekst(s.vaerdi(2));
        // A parent of 0 marks the system root: its name ends the text with no code label and no
        // trailing blank.
        if (over == 0)
            return tekst + navn; // the system root
        tekst += kodeetiket(db::felt_tekst(s.vaerdi(1))) + navn + QLatin1Char(' ');
        nr = over;
    }
    // Reached when the chain breaks on a missing row or a loop, or at once when the category
    // itself has parent 0 (then the text is empty); trimmed drops the last blank.
    return tekst.trimmed();
}

} // namespace korvo::elements
