/*
 * Maintains number series and their number elements: a cache of the live named series, parsing of
 * code-plus-digits texts, clean-up of typed codes, and saving and deleting series. Saving checks
 * name, code and uniqueness and asks about duplicates outside the transaction. It then repeats the
 * refusing checks inside the transaction before it writes the series row and rewrites its
 * elements' numbers. Deleting only marks a series, and is refused while any number element points
 * at it.
 */
#include "numbering/Nummerserier.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace korvo::numbering {

void Seriecache::laes(db::Database &db)
{
    // The new map is filled first and only then replaces m_serier, so the cache holds either the
    // old set or the complete new one.
    QMap<qint64, Nummerserie> ny;
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, coalesce(kode, ''), coalesce(beskrivelse, ''), coalesce(unik, 0) "
                                  "FROM nummerserier WHERE coalesce(slettet, 0) = 0 ORDER BY autonr"));
    while (s.trin()) {
        Nummerserie n {s.heltal(0), db::felt_tekst(s.vaerdi(1)), db::felt_tekst(s.vaerdi(2)), s.heltal(3) != 0};
        // A series without a name is no series: the lists leave it out.
        if (!n.beskrivelse.isEmpty())
            ny.insert(n.nr, n);
    }
    m_serier = std::move(ny);
}

const Nummerserie *Seriecache::serie(qint64 nr) const
{
    const auto it = m_serier.constFind(nr);
    return it == m_serier.constEnd() ? nullptr : &*it;
}

QString Seriecache::nummertekst(qint64 serie, qint64 nummer) const
{
    const Nummerserie *s = this->serie(serie);
    // Prefixes the series code; an unknown series gives the bare number, e.g. "42".
    return (s ? s->kode : QString()) + QString::number(nummer);
}

std::optional<qint64> nummer_af(const QString &kode, const QString &tekst)
{
    // The text must be the code followed by at least one character, all of them digits: with code
    // "AB", "AB12" gives 12, while "AB", "AB1x" and "X12" give nothing.
    if (!tekst.startsWith(kode) || tekst.size() == kode.size())
        return std::nullopt;
    qint64 n = 0;
    for (int i = kode.size(); i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int ciffer = c.unicode() - '0';
        // Rejects a digit that would take n past the largest qint64, so an overlong digit string
        // gives nothing instead of wrapping.
        if (n > (std::numeric_limits<qint64>::max() - ciffer) / 10)
            return std::nullopt;
        n = n * 10 + ciffer;
    }
    return n;
}

bool gyldigt_nummer(const QString &kode, const QString &tekst)
{
    return nummer_af(kode, tekst).has_value();
}

QString kun_bogstaver_tekst()
{
    return QStringLiteral("Du må kun benytte bogstaver i koden.");
}

Koderensning rens_kode(const QString &tekst, int pos)
{
    Koderensning r;
    r.pos = pos;
    for (int i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        // Only characters whose upper and lower case differ are kept, upper-cased; digits, spaces
        // and marks are removed. Example: "a1b" with the cursor at 3 gives "AB", one removed,
        // cursor 2.
        if (c.toUpper() != c.toLower()) {
            r.kode += c.toUpper();
        } else {
            ++r.fjernede;
            if (i < pos)
                --r.pos;
        }
    }
    r.pos = std::max(0, std::min<int>(r.pos, r.kode.size()));
    return r;
}

namespace {

struct Nummerelement
{
    qint64 autonr = 0;
    qint64 relation = 0;
    QString tekst;
    bool i_skabelon = false;
};

std::vector<Nummerelement> elementer_i_serie(db::Database &db, qint64 serie)
{
    std::vector<Nummerelement> ud;
    // Reads every number element of the series, with a flag for whether the event it belongs to
    // lies in a template table (14 to 16); the LEFT JOIN gives elements without such an event the
    // flag 0.
    db::Saetning s(db,
                   QStringLiteral("SELECT e.autonr, coalesce(e.Relation, 0), coalesce(e.Samlet_tekst, ''), "
                                  "coalesce(b.tabel BETWEEN 14 AND 16, 0) FROM Elementer e "
                                  "LEFT JOIN Begivenheder b ON b.autonr = e.post "
                                  "WHERE e.tabel = ?1 AND e.Hovedfelt = ?2 ORDER BY e.autonr"));
    s.bind(1, Nummerart);
    s.bind(2, serie);
    while (s.trin())
        ud.push_back({s.heltal(0), s.heltal(1), db::felt_tekst(s.vaerdi(2)), s.heltal(3) != 0});
    return ud;
}

struct Gemt
{
    bool findes = false;
    QString kode;
    bool unik = false;
    bool slettet = false;
};

Gemt laes_serie(db::Database &db, qint64 nr)
{
    db::Saetning s(db,
                   QStringLiteral("SELECT coalesce(kode, ''), coalesce(unik, 0), coalesce(slettet, 0) FROM "
                                  "nummerserier WHERE autonr = ?1"));
    s.bind(1, nr);
    // No row: findes stays false, which callers treat as a series that has to be inserted.
    if (!s.trin())
        return {};
    return {true, db::felt_tekst(s.vaerdi(0)), s.heltal(1) != 0, s.heltal(2) != 0};
}

// The other series with the same name, deleted or not: autonr and slettet.
std::optional<std::pair<qint64, bool>> samme_navn(db::Database &db, qint64 nr, const QString &beskrivelse)
{
    // Live series sort first, so a live namesake is reported even when a deleted one of the same
    // name also exists.
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, coalesce(slettet, 0) FROM nummerserier WHERE autonr <> ?1 AND "
                                  "beskrivelse = ?2 COLLATE DANSK ORDER BY coalesce(slettet, 0), autonr LIMIT 1"));
    s.bind(1, nr);
    s.bind(2, beskrivelse);
    if (!s.trin())
        return std::nullopt;
    return std::make_pair(s.heltal(0), s.heltal(1) != 0);
}

QString blandet_tekst(qint64 antal)
{
    return QStringLiteral("Denne serie kan ikke gøres unik, fordi der findes %1 poster med både tekst og tal.\n\n"
                          "Kun de serier, der består af et tal plus en foranstillet kode, kan være unikke")
        .arg(antal);
}

} // namespace

Unikhedsstatus unikhedsstatus(db::Database &db, qint64 serie, const QString &kode)
{
    Unikhedsstatus u;
    QHash<qint64, qint64> antal;
    for (const Nummerelement &e : elementer_i_serie(db, serie)) {
        if (e.tekst == kode)
            continue; // no number yet: a template's placeholder
        const std::optional<qint64> n = nummer_af(kode, e.tekst);
        // A text that is not the code plus digits counts as mixed and makes the series unfit to be
        // unique.
        if (!n) {
            ++u.blandede;
            continue;
        }
        // Template elements are still checked for mixed text, but they do not count towards
        // duplicates.
        if (!e.i_skabelon)
            ++antal[*n];
    }
    // dubletter sums the elements of all repeated numbers, and dubletnumre counts those numbers: 5
    // used three times and 7 used twice give 5 and 2.
    for (const qint64 a : std::as_const(antal)) {
        if (a > 1) {
            u.dubletter += a;
            ++u.dubletnumre;
        }
    }
    return u;
}

void omskriv_numre(db::Database &db, qint64 serie, const QString &gammel_kode, bool var_unik, const QString &ny_kode,
                   bool er_unik)
{
    // When neither code nor uniqueness changes, no element is rewritten.
    if (gammel_kode == ny_kode && var_unik == er_unik)
        return;
    db::Saetning skriv(db, QStringLiteral("UPDATE Elementer SET Relation = ?1, Samlet_tekst = ?2 WHERE autonr = ?3"));
    for (const Nummerelement &e : elementer_i_serie(db, serie)) {
        QString rest;
        // From a unique series, the number is taken from Relation and placeholders (Relation 0 or
        // less) are left alone; otherwise the old code is cut off the text when the text starts
        // with it.
        if (var_unik) {
            if (e.relation <= 0)
                continue;
            rest = QString::number(e.relation);
        } else {
            rest = e.tekst.startsWith(gammel_kode) ? e.tekst.mid(gammel_kode.size()) : e.tekst;
        }
        qint64 relation = 0;
        QString tekst = ny_kode + rest;
        // Becoming unique, the rest must be digits to get a Relation: old code "A", text "A12" and
        // new code "B" give Relation 12 and text "B12". An empty rest is a placeholder, written as
        // the bare new code with Relation 0.
        if (er_unik && !var_unik) {
            const std::optional<qint64> n = nummer_af(QString(), rest);
            if (n) {
                relation = *n;
                tekst = ny_kode + QString::number(*n);
            } else if (!rest.isEmpty()) {
                continue; // refused by the uniqueness test; never guessed at
            }
        } else if (er_unik) {
            relation = e.relation;
        }
        skriv.bind(1, relation);
        skriv.bind(2, tekst);
        skriv.bind(3, e.autonr);
        skriv.trin();
        // The single UPDATE statement is reset after each step so it can be bound again for the
        // next element.
        skriv.nulstil();
    }
}

QString fast_serie_tekst(const QString &beskrivelse)
{
    return QStringLiteral(
               "Nummerserien %1 er en helt speciel nummerserie, der kombinerer samlingens typebogstav nummer "
               "med materialets typebogstav og tildeler et unikt materialenummer - du kan ikke selv oprette "
               "en ny nummerserie med de egenskaber, derfor får du heller ikke lov at slette eller rette "
               "denne.")
        .arg(beskrivelse);
}

Seriesvar gem_nummerserie(db::Database &db, const Serieforslag &forslag, platform::Meddelelser &med)
{
    const QString kode = forslag.kode.trimmed();
    const QString beskrivelse = forslag.beskrivelse.trimmed();
    if (beskrivelse.isEmpty()) {
        med.advarsel(QStringLiteral("Du skal angive en beskrivelse af nummerserien."));
        return {};
    }
    // Only letters are allowed, at most three: any character that rens_kode would remove makes the
    // code invalid.
    if (rens_kode(kode, 0).fjernede > 0 || kode.size() > 3) {
        med.advarsel(kun_bogstaver_tekst());
        return {};
    }
    if (forslag.nr == FastSerie) {
        med.information(fast_serie_tekst(beskrivelse));
        return {};
    }

    // Which row is written: the edited one, a new one, or a deleted one of the same name.
    const auto andet = samme_navn(db, forslag.nr, beskrivelse);
    // A live series with the same name blocks the save. A deleted one becomes the row to write, so
    // saving revives it instead of adding a second series of that name.
    if (andet && !andet->second) {
        med.advarsel(QStringLiteral("Der findes allerede en nummerserie med navnet %1").arg(beskrivelse));
        return {};
    }
    qint64 maal = andet ? andet->first : forslag.nr;
    Gemt foer = maal > 0 ? laes_serie(db, maal) : Gemt {};
    // A target row that no longer exists, or 0 for a new series, leads to an insert.
    if (!foer.findes)
        maal = 0;

    // The question about duplicates comes before the transaction; the refusal is checked again in it.
    if (maal > 0 && !foer.unik && forslag.unik) {
        const Unikhedsstatus u = unikhedsstatus(db, maal, foer.kode);
        if (u.blandede > 0) {
            med.advarsel(blandet_tekst(u.blandede));
            return {};
        }
        // Duplicates only warn, and the user may go on, whereas mixed texts refuse outright.
        if (u.dubletter > 0
            && !med.spoerg(QStringLiteral("Der findes ialt %1 dubletter fordelt på %2 numre i denne serie - er du "
                                          "sikker på at det er en god ide at sætte kryds ved \"Unikke værdier\" ?"
                                          "Tryk Ja for at fortsætte ufortrødent eller Nej for at vende tilbage til "
                                          "redigeringsvinduet")
                               .arg(u.dubletter)
                               .arg(u.dubletnumre),
                           QStringLiteral("Der er dubletter i denne nummerserie")))
            return {};
    }

    QString besked;
    qint64 gemt = 0;
    // Refusals inside the transaction are carried out through besked and shown only after it ends;
    // the duplicate question is not asked again.
    db.transaktion([&] {
        const auto igen = samme_navn(db, forslag.nr, beskrivelse);
        if (igen && !igen->second) {
            besked = QStringLiteral("Der findes allerede en nummerserie med navnet %1").arg(beskrivelse);
            return;
        }
        const Gemt nu = maal > 0 ? laes_serie(db, maal) : Gemt {};
        if (!nu.findes) {
            db.udfoer(
                QStringLiteral("INSERT INTO nummerserier (kode, beskrivelse, unik, slettet) VALUES (?1, ?2, ?3, 0)"),
                {kode, beskrivelse, forslag.unik ? 1 : 0});
            gemt = db.seneste_autonr();
            db::Registerstempler(db).stempl(QStringLiteral("nummerserier"));
            return;
        }
        // Re-checks mixed texts against the code as stored now, since elements may have changed
        // after the question was asked.
        if (!nu.unik && forslag.unik) {
            const Unikhedsstatus u = unikhedsstatus(db, maal, nu.kode);
            if (u.blandede > 0) {
                besked = blandet_tekst(u.blandede);
                return;
            }
        }
        db.udfoer(QStringLiteral("UPDATE nummerserier SET kode = ?1, beskrivelse = ?2, unik = ?3, slettet = 0 "
                                 "WHERE autonr = ?4"),
                  {kode, beskrivelse, forslag.unik ? 1 : 0, maal});
        // Runs after the series row is updated, rewriting the elements from the stored code and
        // uniqueness to the new ones within the same transaction.
        omskriv_numre(db, maal, nu.kode, nu.unik, kode, forslag.unik);
        db::Registerstempler(db).stempl(QStringLiteral("nummerserier"));
        gemt = maal;
    });
    if (!besked.isEmpty()) {
        med.advarsel(besked);
        return {};
    }
    // Every refusal returns a default Seriesvar; success carries the autonr of the inserted or
    // updated row.
    return {Seriesvar::Udfald::Gemt, gemt};
}

bool slet_nummerserie(db::Database &db, qint64 serie, int bekraeftelser, platform::Meddelelser &med)
{
    const QString beskrivelse
        = db::felt_tekst(db.vaerdi(QStringLiteral("SELECT beskrivelse FROM nummerserier WHERE autonr = ?1"), {serie}));
    if (serie == FastSerie) {
        med.information(fast_serie_tekst(beskrivelse));
        return false;
    }
    auto i_brug = [&] {
        return db
            .vaerdi(QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = ?1 AND Hovedfelt = ?2"),
                    {Nummerart, serie})
            .toLongLong();
    };
    auto afvis = [&](qint64 antal) {
        med.advarsel(QStringLiteral("Nummerserien '%1' kan ikke slettes, da den benyttes %2 steder i materialet.")
                         .arg(beskrivelse)
                         .arg(antal));
    };
    if (const qint64 n = i_brug(); n > 0) {
        afvis(n);
        return false;
    }
    // A bekraeftelser value of 2 skips the confirmation; any other value asks.
    if (bekraeftelser != 2
        && !med.spoerg(QStringLiteral("Er du sikker på at du vil slette nummerserien '%1' ?").arg(beskrivelse),
                       QStringLiteral("Bekræft sletning")))
        return false;
    qint64 brugt = 0;
    // Counts again inside the transaction, so an element added after the first count still stops
    // the delete; the series row is only marked slettet, never removed.
    db.transaktion([&] {
        brugt = i_brug();
        if (brugt == 0) {
            db.udfoer(QStringLiteral("UPDATE nummerserier SET slettet = 1 WHERE autonr = ?1"), {serie});
            db::Registerstempler(db).stempl(QStringLiteral("nummerserier"));
        }
    });
    if (brugt > 0) {
        afvis(brugt);
        return false;
    }
    return true;
}

} // namespace korvo::numbering
