/*
 * Manages the category register: kategorier rows form trees, each tree in a numbered system whose
 * top row (overordnet 0) holds the system's name and an empty code. Each user's flags for every
 * system, whether it is shown and whether its codes are shown, are read from and written to
 * brugeroplysninger. systemfilter turns those flags into an SQL condition that kategoriboern and
 * soeg_kategorier add to their queries. Code proposals and full codes are built from the part of a
 * child's code after its parent's code. Saving and deleting check rights first, then write inside
 * a transaction that checks its conditions again, stamp the register, and reindex affected records
 * on a rename.
 */
#include "registers/Kategorier.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Registerhierarki.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "registers/Steder.h"
#include "session/Rettigheder.h"

#include <QRegularExpression>
#include <QSet>

#include <set>

namespace korvo::registers {

namespace {

// naeste_del steps through this order: A to Z, Æ Ø Å, then the lower-case letters; å has no next
// letter.
const QString Alfabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅabcdefghijklmnopqrstuvwxyzæøå");

QString t(const QVariant &v)
{
    return db::felt_tekst(v);
}

Kategori laes_raekke(const db::Saetning &s)
{
    // The positions follow Kolonner; a null system or parent becomes 0, and a null deleted flag
    // counts as not deleted.
    return {s.heltal(0), int(s.heltal(1)), s.heltal(2), t(s.vaerdi(3)), t(s.vaerdi(4)), s.heltal(5) != 0};
}

const QString Kolonner
    = QStringLiteral("autonr, coalesce(System, 0), coalesce(overordnet, 0), kode, Navn, coalesce(slettet, 0)");

bool kode_vises(const Kategorisystemer &systemer, int system)
{
    // A system number missing from the map gives the map's default-constructed entry.
    return systemer.value(system).kode_vises;
}

bool alle_cifre(const QString &s)
{
    // An empty string is not all digits, so in fuld_kode an empty typed code never counts as a
    // number.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// The records whose category elements point at the category or one under it.
QList<std::pair<int, qint64>> kategoriers_poster(db::Database &db, qint64 kategori)
{
    std::set<std::pair<int, qint64>> ejere;
    // The recursive query collects the category and every category below it, deleted ones
    // included; UNION drops numbers already collected, so a loop in the parent links does not
    // repeat them.
    db::Saetning s(db,
                   QStringLiteral("WITH RECURSIVE d(n) AS (SELECT ?1 UNION SELECT k.autonr FROM kategorier k "
                                  "JOIN d ON k.overordnet = d.n) "
                                  "SELECT DISTINCT b.tabel, b.post FROM Elementer e JOIN Begivenheder b ON "
                                  "b.autonr = e.post WHERE e.tabel = -5 AND e.Hovedfelt IN (SELECT n FROM d)"));
    s.bind(1, kategori);
    while (s.trin())
        ejere.emplace(int(s.heltal(0)), s.heltal(1));
    QList<std::pair<int, qint64>> ud;
    // Only owners whose table has a nonzero event kind are passed on for reindexing.
    for (const auto &e : ejere)
        if (meta::begivenhedsart_for_tabel(e.first) != 0)
            ud << e;
    return ud;
}

} // namespace

Kategorisystemer laes_kategorisystemer(db::Database &db, int bruger)
{
    Kategorisystemer systemer;
    // Every undeleted top row defines a system, and it starts out shown, with its codes shown.
    db::Saetning s(db,
                   QStringLiteral("SELECT System, Navn FROM kategorier WHERE coalesce(slettet, 0) = 0 AND "
                                  "coalesce(overordnet, 0) = 0 ORDER BY System DESC"));
    while (s.trin())
        systemer.insert(int(s.heltal(0)), {t(s.vaerdi(1)), true, true});
    // The user's setting is the oldest brugeroplysninger row of type kategorisystemer; with none,
    // every system stays shown.
    const QVariant egen = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = "
                                                   "'kategorisystemer' AND Bruger = ?1 ORDER BY Autonr LIMIT 1"),
                                    {bruger});
    if (!egen.isValid())
        return systemer;
    // Once a setting exists, any system it does not name is hidden along with its codes, for
    // example a system created after the setting was saved.
    for (auto &sys : systemer) {
        sys.vises = false;
        sys.kode_vises = false;
    }
    // Each line is "number;flag", where bit 1 means shown and bit 2 means code shown; "3;2" hides
    // system 3 but would show its codes. Lines that do not parse, or that name an unknown system,
    // are skipped.
    for (const QString &linje : t(egen).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QStringList dele = linje.split(QLatin1Char(';'));
        bool ok1 = false, ok2 = false;
        const int nr = dele.value(0).toInt(&ok1);
        const int flag = dele.value(1).toInt(&ok2);
        if (ok1 && ok2 && systemer.contains(nr)) {
            systemer[nr].vises = (flag & 1) != 0;
            systemer[nr].kode_vises = (flag & 2) != 0;
        }
    }
    return systemer;
}

void gem_kategorisystemer(db::Database &db, int bruger, const Kategorisystemer &systemer)
{
    QString tekst;
    // Systems without a name are left out of the text; a system that is shown with its codes gives
    // "4;3\r\n".
    for (auto it = systemer.cbegin(); it != systemer.cend(); ++it)
        if (!it->navn.isEmpty())
            tekst += QStringLiteral("%1;%2\r\n").arg(it.key()).arg((it->vises ? 1 : 0) + (it->kode_vises ? 2 : 0));
    db.transaktion([&] {
        // The user's existing row is updated; when that changes no row, a new row is inserted.
        db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Type = 'kategorisystemer' AND "
                                 "Bruger = ?2"),
                  {tekst, bruger});
        if (db.aendrede_raekker() == 0)
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES "
                                     "('kategorisystemer', ?1, ?2)"),
                      {bruger, tekst});
    });
}

// Gives three kinds of result: an empty string when no named system is hidden, nullopt when every
// named system is hidden, and otherwise a condition such as " and ( system = 1 or system = 3)".
std::optional<QString> systemfilter(const Kategorisystemer &systemer)
{
    QStringList vist;
    bool skjult = false;
    for (auto it = systemer.cbegin(); it != systemer.cend(); ++it) {
        if (it->navn.isEmpty())
            continue;
        if (it->vises)
            vist << QStringLiteral(" system = %1").arg(it.key());
        else
            skjult = true;
    }
    if (!skjult)
        return QString();
    if (vist.isEmpty())
        return std::nullopt;
    return QStringLiteral(" and (") + vist.join(QStringLiteral(" or")) + QLatin1Char(')');
}

std::optional<Kategori> laes_kategori(db::Database &db, qint64 autonr)
{
    db::Saetning s(db, QStringLiteral("SELECT %1 FROM kategorier WHERE autonr = ?1").arg(Kolonner));
    s.bind(1, autonr);
    if (!s.trin())
        return std::nullopt;
    return laes_raekke(s);
}

QString kategoriknudetekst(const Kategori &k, const Kategorisystemer &systemer)
{
    // The code and the name are joined by two spaces, as in "B12  Navn", but only where the
    // system's codes are shown and the category has a code.
    if (kode_vises(systemer, k.system) && !k.kode.isEmpty())
        return (k.kode + QStringLiteral("  ") + k.navn).trimmed();
    return k.navn.trimmed();
}

QList<Kategoriknude> kategoriboern(db::Database &db, qint64 over, const Kategorisystemer &systemer)
{
    QList<Kategoriknude> ud;
    // nullopt turns into " and 0", so when every system is hidden no child matches; the filter is
    // pasted into the SQL text and holds only integer system numbers.
    const QString filter = systemfilter(systemer).value_or(QStringLiteral(" and 0"));
    QList<Kategori> raekker;
    {
        db::Saetning s(db,
                       QStringLiteral("SELECT %1 FROM kategorier WHERE coalesce(slettet, 0) = 0 AND "
                                      "coalesce(overordnet, 0) = ?1 %2 ORDER BY kode, Navn")
                           .arg(Kolonner, filter));
        s.bind(1, over);
        while (s.trin())
            raekker << laes_raekke(s);
    }
    // One prepared probe is reset and bound again for each row; it tells whether the category has
    // an undeleted child, which marks the node as one that can be expanded.
    db::Saetning probe(db,
                       QStringLiteral("SELECT 1 FROM kategorier WHERE coalesce(slettet, 0) = 0 AND "
                                      "overordnet = ?1 LIMIT 1"));
    for (const Kategori &k : raekker) {
        probe.nulstil();
        probe.bind(1, k.autonr);
        ud << Kategoriknude {k, kategoriknudetekst(k, systemer), probe.trin()};
    }
    return ud;
}

Kategorisoegning soeg_kategorier(db::Database &db, const QString &tekst, const Kategorisystemer &systemer)
{
    Kategorisoegning ud;
    // Blank search text returns an empty result: a count of 0 and no label.
    if (tekst.trimmed().isEmpty())
        return ud;
    const QString filter = systemfilter(systemer).value_or(QStringLiteral(" and 0"));
    // Stars are put around the text so it matches anywhere in the name, and jokertegn_til_like
    // turns the wildcards into LIKE form.
    const QString moenster = db::jokertegn_til_like(QLatin1Char('*') + tekst.trimmed() + QLatin1Char('*'));
    const QString hvor
        = QStringLiteral("FROM kategorier WHERE coalesce(slettet, 0) = 0 AND Navn LIKE ?1 ESCAPE '\\' ") + filter;
    // The count covers every match, while the list holds at most KategorierVist rows.
    ud.antal = db.vaerdi(QStringLiteral("SELECT count(*) ") + hvor, {moenster}).toLongLong();
    db::Saetning s(db, QStringLiteral("SELECT %1 %2 ORDER BY Navn LIMIT %3").arg(Kolonner, hvor).arg(KategorierVist));
    s.bind(1, moenster);
    while (s.trin()) {
        const Kategori k = laes_raekke(s);
        // The code goes with the list item where the user has chosen to see the system's codes.
        const QString kode
            = kode_vises(systemer, k.system) && !k.kode.isEmpty() ? k.kode + QStringLiteral("  ") : QString();
        ud.kategorier << records::Valgmulighed {
            kode + k.navn + QStringLiteral("  (") + systemer.value(k.system).navn + QLatin1Char(')'), k.autonr};
    }
    ud.etiket = QStringLiteral("Fundne kategorier: %1").arg(ud.antal);
    // When more matched than were listed, an entry with key 0 follows the list and the label says
    // how many are shown.
    if (ud.antal > KategorierVist) {
        ud.kategorier << records::Valgmulighed {QStringLiteral("Vis de næste 100 kategorier"), 0};
        ud.etiket += QStringLiteral(" (viser kun %1)").arg(KategorierVist);
    }
    return ud;
}

QList<qint64> kategorikaede(db::Database &db, qint64 kategori)
{
    QList<qint64> ud;
    qint64 nr = kategori;
    // Walks up the parent links and prepends each number, so the top row comes first: a category 7
    // under 3 under the top row 1 gives [1, 3, 7]. The walk stops at parent 0, at a missing row,
    // or at a number already seen.
    while (nr > 0 && !ud.contains(nr)) {
        const auto k = laes_kategori(db, nr);
        if (!k)
            break;
        ud.prepend(nr);
        nr = k->overordnet;
    }
    return ud;
}

Kategoribeskrivelse kategoribeskrivelse(db::Database &db, qint64 kategori, const Kategorisystemer &systemer)
{
    Kategoribeskrivelse ud;
    const QList<qint64> kaede = kategorikaede(db, kategori);
    for (const qint64 nr : kaede) {
        const auto k = laes_kategori(db, nr);
        if (!k)
            continue;
        // The system's top row gives the system's name, not a line of the description.
        if (k->overordnet == 0) {
            ud.system = k->navn;
            continue;
        }
        // The code is left empty where the user has chosen not to see the system's codes.
        ud.linjer << std::pair {kode_vises(systemer, k->system) ? k->kode : QString(), k->navn};
    }
    return ud;
}

namespace {

// The next part after rest, or empty when there is none.
QString naeste_del(const QString &rest)
{
    // Digits are counted up and keep their width: "007" gives "008", "09" gives "010", "12a" gives
    // "13". A single letter gives the next one ("Z" gives "Æ", "å" gives an empty string), and any
    // other text gives "A".
    if (rest.isEmpty())
        return QStringLiteral("A");
    if (rest.at(0).isDigit()) {
        qsizetype cifre = 0;
        while (cifre < rest.size() && rest.at(cifre).isDigit())
            ++cifre;
        const QString tal = rest.left(cifre);
        qsizetype nuller = 0;
        while (nuller < tal.size() - 1 && tal.at(nuller) == QLatin1Char('0'))
            ++nuller;
        return QString(nuller, QLatin1Char('0')) + QString::number(tal.toLongLong() + 1);
    }
    const qsizetype i = rest.size() == 1 ? Alfabet.indexOf(rest.at(0)) : -1;
    if (i < 0)
        return QStringLiteral("A");
    return i + 1 < Alfabet.size() ? QString(Alfabet.at(i + 1)) : QString();
}

// Orders remainders: letters after numbers (as the text order put them), numbers by value,
// letters by alphabet position.
bool foer(const QString &a, const QString &b)
{
    // A remainder that starts with a digit sorts before one that starts with a letter, so the
    // highest remainder is a letter whenever any child has one. Numbers compare by value ("2"
    // before "10"), and letter remainders of more than one character get position -1, which puts
    // them lowest.
    const bool ta = !a.isEmpty() && a.at(0).isDigit(), tb = !b.isEmpty() && b.at(0).isDigit();
    if (ta != tb)
        return ta;
    if (ta) {
        const auto vaerdi = [](const QString &s) {
            qsizetype n = 0;
            while (n < s.size() && s.at(n).isDigit())
                ++n;
            return s.left(n).toLongLong();
        };
        return vaerdi(a) < vaerdi(b);
    }
    const auto plads = [](const QString &s) { return s.size() == 1 ? Alfabet.indexOf(s.at(0)) : -1; };
    return plads(a) < plads(b);
}

} // namespace

QString foreslaa_kode(db::Database &db, qint64 over)
{
    const auto foraelder = laes_kategori(db, over);
    // An unknown parent gets "A", and so does a parent with no children below.
    if (!foraelder)
        return QStringLiteral("A");
    const QString overkode = foraelder->kode;
    QString hoejeste;
    bool fundet = false;
    QString praefiks;
    {
        db::Saetning s(db, QStringLiteral("SELECT kode FROM kategorier WHERE overordnet = ?1"));
        s.bind(1, over);
        while (s.trin()) {
            // The parent's code is cut off by its length, and a leading dot is kept apart as the
            // prefix, so for parent "B" the child code "B.7" gives prefix "." and remainder "7".
            QString rest = t(s.vaerdi(0)).mid(overkode.size());
            QString p;
            if (rest.startsWith(QLatin1Char('.'))) {
                p = QStringLiteral(".");
                rest.remove(0, 1);
            }
            if (rest == QStringLiteral("0") && p.isEmpty())
                continue; // a group division's "0" is no code of the row
            // The highest remainder by foer wins, and its prefix goes with it.
            if (!fundet || foer(hoejeste, rest)) {
                hoejeste = rest;
                praefiks = p;
                fundet = true;
            }
        }
    }
    if (!fundet)
        return QStringLiteral("A");
    QString del = naeste_del(hoejeste);
    // A proposal that another branch of the system already holds is passed over.
    for (int forsoeg = 0; forsoeg < 1000 && !del.isEmpty(); ++forsoeg) {
        const QString kode = fuld_kode(overkode, praefiks + del);
        if (!db.vaerdi(QStringLiteral("SELECT 1 FROM kategorier WHERE kode = ?1 AND System = ?2 LIMIT 1"),
                       {kode, foraelder->system})
                 .isValid())
            break;
        del = naeste_del(del);
    }
    // An empty result means no code could be proposed.
    return del.isEmpty() ? QString() : praefiks + del;
}

QString fuld_kode(const QString &overkode, const QString &indtastet)
{
    const bool punktum = indtastet.startsWith(QLatin1Char('.'));
    const QString egen = punktum ? indtastet.mid(1) : indtastet;
    // A dot separates the codes when the user typed one, or when the parent's code ends in a digit
    // and the typed code is all digits. Parent "B1" with "2" gives "B1.2", parent "B" with "2"
    // gives "B2", "B" with ".X" gives "B.X", and an empty parent code gives the typed code without
    // the dot.
    const bool tal = !overkode.isEmpty() && overkode.back().isDigit() && alle_cifre(egen);
    const QString skille = !overkode.isEmpty() && (punktum || tal) ? QStringLiteral(".") : QString();
    return overkode + skille + egen;
}

qint64 gem_kategori(db::Database &db, const Kategoriforslag &f, const Kategoriomgivelser &omg)
{
    // Shows the warning when a message sink exists and returns 0, so each refusal takes a single
    // return.
    auto afvis = [&](const QString &tekst) {
        if (omg.meddelelser)
            omg.meddelelser->advarsel(tekst);
        return qint64(0);
    };
    if (!session::maa(omg.rettigheder, session::Handling::AendrePoster))
        return afvis(session::ingen_rettigheder_tekst());
    const QString navn = f.navn.trimmed();
    if (navn.isEmpty())
        return afvis(QStringLiteral("Du skal skrive en beskrivelse af punktet under Ny tekst."));
    const QString kode = f.kode.trimmed();
    // The code rules apply only to a new child category: ".A" is accepted, but "A.B" is refused
    // because its dot is not at the start.
    if (f.autonr == 0 && f.valg == Kategorivalg::Underordnet) {
        if (kode.isEmpty())
            return afvis(QStringLiteral("Du skal give kategorien en kode."));
        if (kode.indexOf(QLatin1Char('.'), 1) >= 0)
            return afvis(QStringLiteral("Koden må kun indeholde et enkelt foranstillet punktum.\rBemærk at du kun skal "
                                        "skrive den sidste del af koden, den overordnede posts kode sættes automatisk "
                                        "ind foran."));
    }
    qint64 nr = f.autonr;
    bool optaget = false;
    db.transaktion([&] {
        // Editing an existing category changes only its name; its code, parent and system stay as
        // they are.
        if (f.autonr > 0) {
            const auto k = laes_kategori(db, f.autonr);
            if (!k || k->slettet)
                throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Kategorien findes ikke længere."));
            db.udfoer(QStringLiteral("UPDATE kategorier SET Navn = ?1 WHERE autonr = ?2"), {navn, f.autonr});
            // A changed name reindexes the records that use this category or any category below
            // it.
            if (k->navn != navn)
                genindekser(db, kategoriers_poster(db, f.autonr), omg.status);
        } else if (f.valg == Kategorivalg::NytSystem) {
            // Deleted systems keep their numbers: a user's flags for them must not pass to a new one.
            const qint64 system
                = db.vaerdi(QStringLiteral("SELECT coalesce(max(System), 0) + 1 FROM kategorier")).toLongLong();
            db.udfoer(QStringLiteral("INSERT INTO kategorier (System, overordnet, kode, Navn, slettet) "
                                     "VALUES (?1, 0, '', ?2, 0)"),
                      {system, navn});
            nr = db.seneste_autonr();
        } else {
            const auto over = laes_kategori(db, f.over);
            if (!over || over->slettet)
                throw KorvoFejl(KorvoFejl::UgyldigHandling,
                                QStringLiteral("Den overordnede kategori findes ikke længere."));
            // A group division is stored with the code "0" whatever was typed; foreslaa_kode
            // passes over that code.
            const QString fuld
                = f.valg == Kategorivalg::Gruppeinddeling ? QStringLiteral("0") : fuld_kode(over->kode, kode);
            // Only a new child's code is checked, across the parent's whole system; a taken code
            // sets optaget, and the warning is shown after the transaction.
            if (f.valg == Kategorivalg::Underordnet
                && db.vaerdi(QStringLiteral("SELECT 1 FROM kategorier WHERE kode = ?1 AND System = ?2 LIMIT 1"),
                             {fuld, over->system})
                       .isValid()) {
                optaget = true;
                return;
            }
            // The new row takes its parent's system.
            db.udfoer(QStringLiteral("INSERT INTO kategorier (System, overordnet, kode, Navn, slettet) "
                                     "VALUES (?1, ?2, ?3, ?4, 0)"),
                      {over->system, f.over, fuld, navn});
            nr = db.seneste_autonr();
        }
        db::Registerstempler(db).stempl(QStringLiteral("kategorier"));
    });
    if (optaget)
        return afvis(QStringLiteral("Koden er ikke gyldig, da der allerede findes en kategori med den kode."));
    return nr;
}

bool slet_kategori(db::Database &db, qint64 kategori, const QString &knudetekst, const Kategoriomgivelser &omg)
{
    if (!session::maa(omg.rettigheder, session::Handling::AendrePoster)) {
        if (omg.meddelelser)
            omg.meddelelser->advarsel(session::ingen_rettigheder_tekst());
        return false;
    }
    const auto brug = [&] {
        return db
            .vaerdi(QStringLiteral("SELECT count(*) FROM Elementer WHERE Hovedfelt = ?1 AND tabel = -5"), {kategori})
            .toLongLong();
    };
    const auto vis_brug = [&](qint64 n) {
        if (omg.meddelelser)
            omg.meddelelser->advarsel(
                QStringLiteral("Kategorien %1 benyttes %2 steder i databasen, så den kan ikke slettes")
                    .arg(knudetekst)
                    .arg(n));
        return false;
    };
    // Use is counted before the question, so a category in use is refused without asking.
    if (const qint64 n = brug(); n > 0)
        return vis_brug(n);
    // When omg.bekraeftelser is 2, or there is no message sink, the deletion goes ahead without a
    // question.
    if (omg.bekraeftelser != 2 && omg.meddelelser
        && !omg.meddelelser->spoerg(QStringLiteral("Vil du slette kategorien '%1'").arg(knudetekst),
                                    QStringLiteral("Bekræft sletning")))
        return false;
    qint64 igen = 0;
    db.transaktion([&] {
        // Use is counted again inside the transaction, because it may have changed while the
        // question was open; the deletion only sets slettet, so the row and its number remain.
        igen = brug();
        if (igen > 0)
            return;
        db.udfoer(QStringLiteral("UPDATE kategorier SET slettet = 1 WHERE autonr = ?1"), {kategori});
        db::Registerstempler(db).stempl(QStringLiteral("kategorier"));
    });
    if (igen > 0)
        return vis_brug(igen);
    return true;
}

} // namespace korvo::registers
