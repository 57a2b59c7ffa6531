/*
 * Reads and writes the place register: places in stednavne, linked parent to child through
 * stedknyt, each also carrying its path of ancestor numbers in kode. The reads build one tree
 * level at a time with localities grouped per place type, search by name, trace the chain up to a
 * root and compose the hierarchy lines. The user's stedvisning filters these reads through
 * visningsbetingelse and boernebetingelse. Writes check the right first, run in a transaction and
 * stamp the register. When a name or type changes, or a place is replaced, the event records that
 * use it are found and reindexed.
 */
#include "registers/Steder.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "elements/Registerhierarki.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Rettigheder.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <set>

namespace korvo::registers {

namespace {

QString t(const QVariant &v)
{
    return db::felt_tekst(v);
}

// The refusal message is shown only when a message sink is present; the caller gets false either
// way.
bool maa_rette(const Stedomgivelser &omg)
{
    if (session::maa(omg.rettigheder, session::Handling::AendrePoster))
        return true;
    if (omg.meddelelser)
        omg.meddelelser->advarsel(session::ingen_rettigheder_tekst());
    return false;
}

// laes_raekke reads these columns by position. A NULL level, type or deleted flag reads as 0.
const QString Stedkolonner
    = QStringLiteral("s.autonr, s.navn, s.alt_navn, s.kode, s.topnr, s.stednr, s.bemaerkninger, coalesce(s.niveau, 0), "
                     "coalesce(s.stedtype, 0), coalesce(s.slettet, 0)");

// Needs a statement whose first ten columns are Stedkolonner.
Sted laes_raekke(const db::Saetning &s)
{
    Sted x;
    x.autonr = s.heltal(0);
    x.navn = t(s.vaerdi(1));
    x.alt_navn = t(s.vaerdi(2));
    x.kode = t(s.vaerdi(3));
    x.topnr = t(s.vaerdi(4));
    x.stednr = t(s.vaerdi(5));
    x.bemaerkninger = t(s.vaerdi(6));
    x.niveau = int(s.heltal(7));
    x.stedtype = s.heltal(8);
    x.slettet = s.heltal(9) != 0;
    return x;
}

// Uses the same filter stedboern applies under this level, so the expand mark agrees with what
// opening the node lists. Deleted children do not count.
bool har_boern(db::Database &db, qint64 sted, int niveau, int visning)
{
    return db
        .vaerdi(QStringLiteral("SELECT 1 FROM stedknyt k JOIN stednavne s ON s.autonr = k.under "
                               "WHERE coalesce(s.slettet, 0) = 0 AND k.over = ?1 %1 LIMIT 1")
                    .arg(boernebetingelse(visning, niveau)),
                {sted})
        .isValid();
}

void stempl(db::Database &db, const char *kolonne)
{
    db::Registerstempler(db).stempl(QString::fromUtf8(kolonne));
}

} // namespace

QStringList stedvisninger()
{
    return {QStringLiteral("Vis alle"), QStringLiteral("Skjul gamle amter og herreder"),
            QStringLiteral("Skjul nye amter og kommuner")};
}

// Visning 1 drops levels 4 and 5 and type 8. Visning 2 drops levels 3 and 6 and type 12. Any other
// value filters nothing. Each text starts with " AND" so it can be appended to a WHERE clause.
QString visningsbetingelse(int visning)
{
    switch (visning) {
    case 1: return QStringLiteral(" AND s.niveau <> 4 AND s.niveau <> 5 AND coalesce(s.stedtype, 0) <> 8");
    case 2: return QStringLiteral(" AND s.niveau <> 3 AND s.niveau <> 6 AND coalesce(s.stedtype, 0) <> 12");
    default: return {};
    }
}

// Example: with visning 0, the children of a level-2 place leave out level 4, and those of a
// level-3 place leave out level 6.
QString boernebetingelse(int visning, int niveau)
{
    if (visning == 1 || visning == 2)
        return visningsbetingelse(visning);
    // With every level shown, a level that a shorter route also reaches is left out, so a parish
    // is not listed both under its hundred and under its municipality.
    switch (niveau) {
    case 2: return QStringLiteral(" AND s.niveau <> 4");
    case 3: return QStringLiteral(" AND s.niveau <> 6");
    case 5: return QStringLiteral(" AND s.niveau <> 7");
    default: return {};
    }
}

// Covers the same levels as visningsbetingelse, but not the place types.
bool niveau_skjult(int visning, int niveau)
{
    return (visning == 1 && (niveau == 4 || niveau == 5)) || (visning == 2 && (niveau == 3 || niveau == 6));
}

// Also returns deleted places; nullopt only when no row has the number.
std::optional<Sted> laes_sted(db::Database &db, qint64 autonr)
{
    db::Saetning s(db, QStringLiteral("SELECT %1 FROM stednavne s WHERE s.autonr = ?1").arg(Stedkolonner));
    s.bind(1, autonr);
    if (!s.trin())
        return std::nullopt;
    return laes_raekke(s);
}

// Type 0 is always labelled "Ikke angivet", whatever name its row holds.
QList<std::pair<qint64, QString>> stedtyper(db::Database &db)
{
    QList<std::pair<qint64, QString>> ud;
    db::Saetning s(db, QStringLiteral("SELECT nr, navn FROM stedtyper ORDER BY nr"));
    while (s.trin())
        ud << std::pair {s.heltal(0), s.heltal(0) == 0 ? QStringLiteral("Ikke angivet") : t(s.vaerdi(1))};
    return ud;
}

QString stedtypenavn(db::Database &db, qint64 nr)
{
    if (nr == 0)
        return QStringLiteral("Ikke angivet");
    return t(db.vaerdi(QStringLiteral("SELECT navn FROM stedtyper WHERE nr = ?1"), {nr}));
}

// Parent 0 lists the roots, the rows whose kode is ".", without any visning filter. Otherwise the
// parent's level selects the child filter. Localities with a type become one Stedgruppe per type,
// in order of first appearance; everything else goes into steder. Each child costs one extra query
// for its expand mark.
Stedniveau stedboern(db::Database &db, qint64 over, int visning)
{
    QString sql;
    int niveau = 0;
    if (over == 0) {
        sql = QStringLiteral("SELECT %1 FROM stednavne s WHERE coalesce(s.slettet, 0) = 0 AND s.kode = '.' "
                             "ORDER BY s.stedtype, s.navn")
                  .arg(Stedkolonner);
    } else {
        niveau = int(db.vaerdi(QStringLiteral("SELECT coalesce(niveau, 0) FROM stednavne WHERE autonr = ?1"), {over})
                         .toLongLong());
        sql = QStringLiteral("SELECT %1 FROM stedknyt k JOIN stednavne s ON s.autonr = k.under "
                             "WHERE coalesce(s.slettet, 0) = 0 AND k.over = ?1 %2 ORDER BY s.stedtype, s.navn")
                  .arg(Stedkolonner, boernebetingelse(visning, niveau));
    }
    QList<Sted> raekker;
    {
        db::Saetning s(db, sql);
        if (over != 0)
            s.bind(1, over);
        QSet<qint64> set;
        while (s.trin()) {
            Sted x = laes_raekke(s);
            if (!set.contains(x.autonr)) { // two links to one parent show the child once
                set.insert(x.autonr);
                raekker << x;
            }
        }
    }
    Stedniveau ud;
    for (const Sted &x : raekker) {
        const Stedknude k {x.autonr, x.navn, x.niveau, x.stedtype, har_boern(db, x.autonr, x.niveau, visning)};
        if (x.niveau == Lokalitet && x.stedtype > 0) {
            auto it = std::find_if(ud.grupper.begin(), ud.grupper.end(),
                                   [&](const Stedgruppe &g) { return g.stedtype == x.stedtype; });
            if (it == ud.grupper.end()) {
                ud.grupper << Stedgruppe {x.stedtype, stedtypenavn(db, x.stedtype), {}};
                it = std::prev(ud.grupper.end());
            }
            it->steder << k;
        } else {
            ud.steder << k;
        }
    }
    return ud;
}

// Example: "Navn  (Kirke)" — two spaces, then the type name for a typed locality or the level name
// otherwise.
QString stedlistetekst(db::Database &db, const Sted &s)
{
    const QString art
        = s.niveau == Lokalitet && s.stedtype > 0 ? stedtypenavn(db, s.stedtype) : elements::stedniveaunavn(s.niveau);
    return s.navn + QStringLiteral("  (") + art + QLatin1Char(')');
}

// The text is wrapped in "*" on both sides, so any name or alternative name containing it matches.
// The count covers every match, while the list holds at most StederVist, sorted by name. The label
// says so when the list was cut.
Stedsoegning soeg_steder(db::Database &db, const QString &tekst, int visning)
{
    Stedsoegning ud;
    const QString moenster = db::jokertegn_til_like(QLatin1Char('*') + tekst.trimmed() + QLatin1Char('*'));
    const QString hvor = QStringLiteral("FROM stednavne s WHERE coalesce(s.slettet, 0) = 0 AND "
                                        "(s.navn LIKE ?1 ESCAPE '\\' OR s.alt_navn LIKE ?1 ESCAPE '\\')")
        + visningsbetingelse(visning);
    ud.antal = db.vaerdi(QStringLiteral("SELECT count(*) ") + hvor, {moenster}).toLongLong();
    db::Saetning s(db, QStringLiteral("SELECT %1 %2 ORDER BY s.navn LIMIT %3").arg(Stedkolonner, hvor).arg(StederVist));
    s.bind(1, moenster);
    while (s.trin()) {
        const Sted x = laes_raekke(s);
        ud.steder << records::Valgmulighed {stedlistetekst(db, x), x.autonr};
    }
    ud.etiket = QStringLiteral("Fundne steder: %1").arg(ud.antal);
    if (ud.antal > StederVist)
        ud.etiket += QStringLiteral(" (viser kun %1)").arg(StederVist);
    return ud;
}

// Empty for an unknown place. Each step takes one parent that is not deleted or hidden: the
// highest level first, then the lowest number. It prepends that parent, so the list runs from the
// root down. It stops when there is no parent, at level 1 or below, or on a repeat. Example: 50
// under 20 (level 2) under 7 (level 1) gives [7, 20, 50].
QList<qint64> stedkaede(db::Database &db, qint64 sted, int visning)
{
    QList<qint64> kaede;
    if (!laes_sted(db, sted))
        return kaede;
    kaede << sted;
    db::Saetning s(db,
                   QStringLiteral("SELECT k.over, coalesce(s.niveau, 0) FROM stedknyt k JOIN stednavne s ON "
                                  "s.autonr = k.over WHERE k.under = ?1 AND coalesce(s.slettet, 0) = 0 %1 "
                                  "ORDER BY s.niveau DESC, s.autonr LIMIT 1")
                       .arg(visningsbetingelse(visning)));
    qint64 nr = sted;
    while (true) {
        s.nulstil();
        s.bind(1, nr);
        if (!s.trin())
            break;
        nr = s.heltal(0);
        const int niveau = int(s.heltal(1));
        if (kaede.contains(nr)) // a loop in damaged data
            break;
        kaede.prepend(nr);
        if (niveau <= 1)
            break;
    }
    return kaede;
}

// The ancestors come from the place's kode path rather than from the links. Hidden rows drop out,
// and deleted ones too unless it is the place itself. Sorted by level, neighbouring rows with the
// same level and type share one line with names joined by ", ". Lines come out deepest first, then
// the deepest non-empty topographic and place numbers unless visning is 1.
QList<std::pair<QString, QString>> stedhierarki_linjer(db::Database &db, qint64 sted, int visning)
{
    QList<std::pair<QString, QString>> ud;
    const auto x = laes_sted(db, sted);
    if (!x)
        return ud;
    const QList<qint64> sti = elements::stedsti(x->kode, sted);
    struct Led
    {
        int niveau;
        qint64 type;
        QString overskrift;
        QStringList navne;
    };
    QList<Led> led;
    QString topnr, stednr;
    QList<Sted> raekker;
    db::Saetning s(db,
                   QStringLiteral("SELECT %1 FROM stednavne s WHERE s.autonr = ?1 %2")
                       .arg(Stedkolonner, visningsbetingelse(visning)));
    for (const qint64 nr : sti) {
        s.nulstil();
        s.bind(1, nr);
        if (s.trin()) {
            const Sted r = laes_raekke(s);
            if (!r.slettet || r.autonr == sted)
                raekker << r;
        }
    }
    std::stable_sort(raekker.begin(), raekker.end(), [](const Sted &a, const Sted &b) { return a.niveau < b.niveau; });
    for (const Sted &r : raekker) {
        if (!r.topnr.trimmed().isEmpty())
            topnr = r.topnr.trimmed();
        if (!r.stednr.trimmed().isEmpty())
            stednr = r.stednr.trimmed();
        if (!led.isEmpty() && led.back().niveau == r.niveau && led.back().type == r.stedtype) {
            led.back().navne << r.navn;
        } else {
            const QString o = r.stedtype > 0 ? stedtypenavn(db, r.stedtype) : elements::stedniveaunavn(r.niveau);
            led << Led {r.niveau, r.stedtype, o, {r.navn}};
        }
    }
    for (auto it = led.crbegin(); it != led.crend(); ++it)
        ud << std::pair {it->overskrift, it->navne.join(QStringLiteral(", "))};
    if (visning != 1) {
        if (!topnr.isEmpty())
            ud << std::pair {QStringLiteral("Topografisk nr"), topnr};
        if (!stednr.isEmpty())
            ud << std::pair {QStringLiteral("Sted nr"), stednr};
    }
    return ud;
}

// ---- Writes ----

QList<std::pair<int, qint64>> steders_poster(db::Database &db, const QList<qint64> &steder)
{
    // Collects each given place plus everything linked below it (recursive CTE), and places whose
    // kode path holds ".<nr>.". It then finds the element rows with tabel -4 pointing at any of
    // them and returns their event's (tabel, post). The std::set removes duplicates across places,
    // and tables whose begivenhedsart is 0 are dropped.
    std::set<std::pair<int, qint64>> ejere;
    db::Saetning s(db,
                   QStringLiteral("WITH RECURSIVE d(n) AS (SELECT ?1 UNION SELECT k.under FROM stedknyt k "
                                  "JOIN d ON k.over = d.n) "
                                  "SELECT DISTINCT b.tabel, b.post FROM Elementer e JOIN Begivenheder b ON "
                                  "b.autonr = e.post WHERE e.tabel = -4 AND (e.Hovedfelt IN (SELECT n FROM d) "
                                  "OR e.Hovedfelt IN (SELECT autonr FROM stednavne WHERE instr(kode, ?2) > 0))"));
    for (const qint64 sted : steder) {
        s.nulstil();
        s.bind(1, sted);
        s.bind(2, QStringLiteral(".%1.").arg(sted));
        while (s.trin())
            ejere.emplace(int(s.heltal(0)), s.heltal(1));
    }
    QList<std::pair<int, qint64>> ud;
    for (const auto &e : ejere)
        if (meta::begivenhedsart_for_tabel(e.first) != 0)
            ud << e;
    return ud;
}

// Percent is 100*i/size: with 200 records it starts at 0, stays below 100 and is reported only
// when it changes. Entries with begivenhedsart 0 are skipped, and an empty text clears the status
// when done.
void genindekser(db::Database &db, const QList<std::pair<int, qint64>> &poster,
                 const std::function<void(const QString &)> &status)
{
    int sidst = -1;
    for (qsizetype i = 0; i < poster.size(); ++i) {
        if (meta::begivenhedsart_for_tabel(poster[i].first) == 0)
            continue;
        const int pct = int(100 * i / poster.size());
        if (status && pct != sidst) {
            status(QStringLiteral("Indekserer begivenheder - %1 %").arg(pct));
            sidst = pct;
        }
        elements::indekser_post(db, poster[i].first, poster[i].second);
    }
    if (status && !poster.isEmpty())
        status(QString());
}

// A refusal returns 0 after its message. An edited place must still exist and not be deleted,
// checked inside the transaction. Its type changes only at the Lokalitet level, and a changed name
// or type reindexes the records using it. A new place inherits its parent's path plus the parent's
// number, e.g. parent kode ".3." and number 12 give ".3.12.", and gets a link to that parent. A
// new continent has kode ".", level 1 and no link.
qint64 gem_sted(db::Database &db, const Stedforslag &f, const Stedomgivelser &omg)
{
    if (!maa_rette(omg))
        return 0;
    if (f.navn.trimmed().isEmpty()) {
        if (omg.meddelelser)
            omg.meddelelser->advarsel(QStringLiteral("Stedet skal have et navn, ellers kan det ikke gemmes."));
        return 0;
    }
    qint64 nr = f.autonr;
    db.transaktion([&] {
        if (f.autonr > 0) {
            const auto gammel = laes_sted(db, f.autonr);
            if (!gammel || gammel->slettet)
                throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Stedet findes ikke længere."));
            const qint64 type = gammel->niveau == Lokalitet ? f.stedtype : gammel->stedtype;
            db.udfoer(QStringLiteral("UPDATE stednavne SET navn = ?1, alt_navn = ?2, bemaerkninger = ?3, stedtype = ?4 "
                                     "WHERE autonr = ?5"),
                      {f.navn, f.alt_navn, f.bemaerkninger, type, f.autonr});
            if (gammel->navn != f.navn || gammel->stedtype != type)
                genindekser(db, steders_poster(db, {f.autonr}), omg.status);
        } else {
            QString kode = QStringLiteral(".");
            int niveau = 1;
            if (!f.ny_verdensdel) {
                const auto over = laes_sted(db, f.over);
                if (!over || over->slettet)
                    throw KorvoFejl(KorvoFejl::UgyldigHandling,
                                    QStringLiteral("Det overordnede sted findes ikke længere."));
                kode = over->kode + QString::number(over->autonr) + QLatin1Char('.');
                // A requested level above the parent's is raised to parent level + 1, and one past
                // Lokalitet is lowered to it. Under a place already at Lokalitet the result is
                // Lokalitet.
                niveau = std::clamp(f.niveau, std::min(over->niveau + 1, Lokalitet), Lokalitet);
            }
            db.udfoer(QStringLiteral("INSERT INTO stednavne (navn, alt_navn, bemaerkninger, kode, niveau, stedtype, "
                                     "slettet) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)"),
                      {f.navn, f.alt_navn, f.bemaerkninger, kode, niveau, niveau == Lokalitet ? f.stedtype : 0});
            // Read before the link insert, which would otherwise become the last inserted row.
            nr = db.seneste_autonr();
            if (!f.ny_verdensdel)
                db.udfoer(QStringLiteral("INSERT INTO stedknyt (over, under) VALUES (?1, ?2)"), {f.over, nr});
        }
        stempl(db, "stednavne");
    });
    return nr;
}

// Counts only element rows with tabel -4 that name this place directly. Use through descendants is
// not counted.
qint64 stedets_brug(db::Database &db, qint64 sted)
{
    return db.vaerdi(QStringLiteral("SELECT count(*) FROM Elementer WHERE Hovedfelt = ?1 AND tabel = -4"), {sted})
        .toLongLong();
}

namespace {

// Deletion only sets the flag, so the row and its links stay; the register is stamped with it.
void flag_slettet(db::Database &db, qint64 sted)
{
    db.udfoer(QStringLiteral("UPDATE stednavne SET slettet = 1 WHERE autonr = ?1"), {sted});
    stempl(db, "stednavne");
}

} // namespace

// A place in use cannot be deleted. The user is offered a replacement instead, and Erstat tells
// the caller to let them pick the other place for erstat_sted. The confirmation is skipped when
// bekraeftelser is 2, or when there is no message sink.
Stedsletning slet_sted(db::Database &db, qint64 sted, const Stedomgivelser &omg)
{
    if (!maa_rette(omg))
        return Stedsletning::Afvist;
    const auto s = laes_sted(db, sted);
    if (!s || s->slettet)
        return Stedsletning::Afvist;
    const qint64 brug = stedets_brug(db, sted);
    if (brug > 0) {
        const QString tekst
            = QStringLiteral("Stednavnet benyttes %1 steder i databasen, så det kan ikke slettes.").arg(brug)
            + QStringLiteral("\n\nDu kan imidlertid erstatte alle disse forekomster med et andet stednavn ved at svare "
                             "Ja nu og så udpege det stednavn, der skal benyttes i stedet, og afslutte med at trykke "
                             "på knappen Ret til.\n\nVil du erstatte dette sted med et andet?");
        const bool ja = omg.meddelelser && omg.meddelelser->spoerg(tekst, QStringLiteral("Kan ikke slette"));
        return ja ? Stedsletning::Erstat : Stedsletning::Afvist;
    }
    if (omg.bekraeftelser != 2 && omg.meddelelser
        && !omg.meddelelser->spoerg(QStringLiteral("Vil du slette stednavnet '%1'").arg(s->navn),
                                    QStringLiteral("Bekræft sletning")))
        return Stedsletning::Fortrudt;
    bool slettet = false;
    // Use is counted again inside the transaction, so nothing taken into use after the first count
    // loses its place.
    db.transaktion([&] {
        // Another workstation may have used the place since the question.
        if (stedets_brug(db, sted) > 0)
            return;
        flag_slettet(db, sted);
        slettet = true;
    });
    if (!slettet) {
        if (omg.meddelelser)
            omg.meddelelser->advarsel(QStringLiteral("Stednavnet er netop taget i brug et andet sted, så det kan "
                                                     "ikke slettes. Prøv igen for at erstatte det."));
        return Stedsletning::Afvist;
    }
    return Stedsletning::Slettet;
}

// Choosing the same place returns IgenValg only when the user wants to choose again. The target
// must exist and not be deleted, checked inside the transaction. Every element row is then pointed
// at it, the old place is flagged deleted and the affected records are reindexed, all in one
// transaction.
Stederstatning erstat_sted(db::Database &db, qint64 gammel, qint64 ny, const Stedomgivelser &omg)
{
    if (!maa_rette(omg))
        return Stederstatning::Opgivet;
    if (gammel == ny) {
        const bool igen = omg.meddelelser
            && omg.meddelelser->spoerg(QStringLiteral("Du kan ikke rette et sted til sig selv - vil du prøve igen?"),
                                       QStringLiteral("Kilde og mål ens"));
        return igen ? Stederstatning::IgenValg : Stederstatning::Opgivet;
    }
    db.transaktion([&] {
        const auto maal = laes_sted(db, ny);
        if (!maal || maal->slettet)
            throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Det valgte sted findes ikke længere."));
        // The records are read before the change: afterwards the old place no longer leads to them.
        QList<std::pair<int, qint64>> poster = steders_poster(db, {gammel});
        db.udfoer(QStringLiteral("UPDATE Elementer SET Hovedfelt = ?1 WHERE Hovedfelt = ?2 AND tabel = -4"),
                  {ny, gammel});
        flag_slettet(db, gammel);
        genindekser(db, poster, omg.status);
    });
    return Stederstatning::Erstattet;
}

// An empty name returns 0 before the right is checked. A type with the same name (number above 0)
// keeps its number and takes the typed spelling. Otherwise the next number after the highest is
// used, e.g. 1 in an empty table.
qint64 tilfoej_stedtype(db::Database &db, const QString &navn, int rettigheder)
{
    const QString n = navn.trimmed();
    if (n.isEmpty())
        return 0;
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, session::ingen_rettigheder_tekst());
    qint64 nr = 0;
    db.transaktion([&] {
        const QVariant fundet = db.vaerdi(
            QStringLiteral("SELECT nr FROM stedtyper WHERE nr > 0 AND navn LIKE ?1 ESCAPE '\\' ORDER BY nr LIMIT 1"),
            {db::like_bogstaveligt(n)});
        if (fundet.isValid()) {
            nr = fundet.toLongLong();
            db.udfoer(QStringLiteral("UPDATE stedtyper SET navn = ?1 WHERE nr = ?2"), {n, nr});
        } else {
            nr = db.vaerdi(QStringLiteral("SELECT coalesce(max(nr), 0) + 1 FROM stedtyper")).toLongLong();
            db.udfoer(QStringLiteral("INSERT INTO stedtyper (nr, navn) VALUES (?1, ?2)"), {nr, n});
        }
        stempl(db, "stedtyper");
    });
    return nr;
}

} // namespace korvo::registers

namespace korvo::registers {

// Stores the user's visning choice in its own transaction, with no right checked.
void gem_stedvisning(db::Database &db, int bruger, int visning)
{
    db.transaktion([&] {
        db.udfoer(QStringLiteral("UPDATE brugere SET stedvisning = ?1 WHERE autonr = ?2"), {visning, bruger});
    });
}

} // namespace korvo::registers
