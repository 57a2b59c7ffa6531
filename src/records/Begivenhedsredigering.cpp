/*
 * Edits one element of a record or an event, such as a dating, place, participant, measure, number
 * or reference, and holds the helpers that go with it. The editor keeps one Redigeringsfelt per
 * field of the element's kind. The fields come from a static table, and each keeps its current key
 * and text next to the stored ones. aabn builds the fields, loads the row, fills the list fields
 * and shows derived values, in that order, and then colours every field. Each later user action
 * (vaelg, vaelg_post, skriv, fortolk_datering and the like) updates the fields that depend on it
 * and colours them all again. gem reads a dating still pending and checks required fields. In one
 * transaction it then writes and logs the row, recounts file references and indexes the owning
 * record again. Free functions convert measures, normalise durations, build reference texts, walk
 * hierarchies and delete an element or a whole event.
 */
#include "records/Begivenhedsredigering.h"
#include "records/Felthaendelser.h"
#include "records/Samlinger.h"

#include "dating/DatoFormat.h"
#include "dating/Perioder.h"
#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/NyDatabase.h"
#include "db/SqlTekst.h"
#include "elements/Adgangsregel.h"
#include "elements/Elementarter.h"
#include "elements/Indekstekst.h"
#include "elements/Raekkefoelge.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Nummerering.h"
#include "tracking/Logbog.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace korvo::records {

using namespace elements;

namespace {

// Where a list field takes its items from.
enum class Kilde { Ingen, Opslag, NejJa, Adgang, Referencetyper, Maaltyper, Brugere, Adressetyper, Enheder, Serier };

// The static setup of one field: its number within the kind, the control it is edited with, and
// the column it is written to. For a list field it also gives where the items come from and, for a
// lookup list, the area number.
struct Feltopsaetning
{
    int nr;
    Kontrol kontrol;
    const char *kolonne; // nullptr: not written
    Kilde kilde = Kilde::Ingen;
    int omraade = 0; // Opslag: the area (list) number; 0 for one that follows another field
};

using K = Kontrol;
using Q = Kilde;

// Builds the fields of one element kind. The numbers are the ones the editor reaches by number,
// such as felt_(3) or felt_(7), so a number the methods use must stay in the kind's list. An
// Opslag entry with area 0 is filled later by a dependent method: the measure's relation follows
// the type, and the specific role follows the role.
std::vector<Feltopsaetning> lav_feltopsaetning(int art)
{
    // Field 5, shared by most kinds. Begivenhed and Adresse list their own fields instead, with
    // lower-case column names; indlaes matches columns without regard to case.
    const Feltopsaetning bem {5, K::Tekst, "Bemaerkninger"};
    switch (art) {
    case Tilknytning:
        return {{3, K::Noegle, "Samling"},
                {4, K::Liste, "Relation", Q::Opslag, 6},
                bem,
                {6, K::Liste, "Primaer", Q::NejJa}};
    case Begivenhed:
        return {{3, K::Liste, "art", Q::Opslag, 2},
                {4, K::Liste, "admin", Q::NejJa},
                {5, K::Liste, "Adgang", Q::Adgang},
                {6, K::Tekst, "bemaerkninger"}};
    case Datering:
        return {{3, K::Datering, "Hovedfelt"},
                {4, K::Liste, "Relation", Q::Opslag, 3},
                bem,
                {6, K::Liste, "Metode", Q::Opslag, 7},
                {7, K::Visning, nullptr},
                {8, K::Visning, nullptr}};
    case Stedsangivelse:
        return {{3, K::Noegle, "Hovedfelt"},
                {4, K::Liste, "Relation", Q::Opslag, 4},
                bem,
                {6, K::Visning, nullptr},
                {7, K::Visning, nullptr}};
    case Kategori:
        return {{1, K::Visning, nullptr},
                {2, K::Visning, nullptr},
                {3, K::Noegle, "Hovedfelt"},
                {4, K::Liste, "Relation", Q::Opslag, 5},
                bem};
    case Deltager:
        return {{3, K::Noegle, "Hovedfelt"},
                {4, K::Liste, "Relation", Q::Opslag, 10},
                bem,
                {6, K::Liste, "Metode", Q::Opslag, 0}};
    case Medarbejder:
        return {{3, K::Liste, "Hovedfelt", Q::Brugere},
                {4, K::Liste, "Relation", Q::Opslag, 9},
                bem,
                {6, K::Liste, "Metode", Q::Opslag, 0}};
    case Maal:
        return {{3, K::Liste, "Hovedfelt", Q::Maaltyper},
                {4, K::Liste, "Relation", Q::Opslag, 0},
                bem,
                {6, K::Liste, "Metode", Q::Enheder},
                {7, K::Visning, "Samlet_tekst"},
                {8, K::Tekst, "Sti"},
                {9, K::Tekst, "arbejdskopi"}};
    case Tekst: // the text type lives in relation, where the renderer and the index read it
        // A text has no field 3, and hovedfelt() gives 7 for it, the combined text.
        return {bem, {6, K::Liste, "Relation", Q::Opslag, 15}, {7, K::Tekst, "Samlet_tekst"}};
    case Boghenvisning:
        return {{3, K::Noegle, "Hovedfelt"},
                {4, K::Liste, "Relation", Q::Opslag, 14},
                bem,
                {6, K::Visning, nullptr},
                {7, K::Visning, nullptr},
                {8, K::Visning, nullptr}};
    case Webhenvisning:
        return {{4, K::Liste, "Relation", Q::Opslag, 13}, bem, {7, K::Tekst, "Samlet_tekst"}, {8, K::Tekst, "Sti"}};
    // The target of a record reference lives in no field. skriv_raekke writes it from
    // m_henvisning_tabel and m_henvisning_post into Metode and Hovedfelt, and field 7 only shows
    // it.
    case Posthenvisning: return {{4, K::Liste, "Relation", Q::Referencetyper}, bem, {7, K::Visning, "Samlet_tekst"}};
    case Nummerhenvisning:
        // The series is the list in Hovedfelt. The number is typed as text into Relation and
        // stored as an integer, and Samlet_tekst holds the series code followed by the number.
        return {{3, K::Liste, "Hovedfelt", Q::Serier}, {4, K::Tekst, "Relation"}, bem, {7, K::Tekst, "Samlet_tekst"}};
    case Filhenvisning:
        return {{1, K::Visning, nullptr},
                {2, K::Visning, nullptr},
                {3, K::Noegle, "Hovedfelt"},
                {4, K::Liste, "Relation", Q::Opslag, 12},
                bem,
                {8, K::Tekst, "Sti"}};
    case Adresse:
        return {{3, K::Liste, "Atype", Q::Adressetyper},
                {4, K::Liste, "Relation", Q::Opslag, 11},
                {5, K::Tekst, "hovedfelt"},
                {6, K::Tekst, "bemaerkninger"}};
    case Ansaettelse:
        return {{3, K::Datering, "Hovedfelt"},
                {4, K::Liste, "Relation", Q::Opslag, 8},
                bem,
                {6, K::Visning, nullptr},
                {7, K::Visning, nullptr}};
    default: break;
    }
    // Reached from the default branch for any kind the switch does not list, so feltopsaetning
    // never caches an empty setup.
    throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Ukendt elementart %1").arg(art));
}

// The fields of a kind, made once per kind.
const std::vector<Feltopsaetning> &feltopsaetning(int art)
{
    // A node map: the references handed out stay valid when further kinds are added.
    static std::map<int, std::vector<Feltopsaetning>> alle;
    // Each kind is built on its first request and kept after that, so later calls only do a map
    // lookup.
    auto it = alle.find(art);
    if (it == alle.end())
        it = alle.emplace(art, lav_feltopsaetning(art)).first;
    return it->second;
}

// Returns the setup of field nr of a kind, or nullptr when the kind has no field with that number.
const Feltopsaetning *find_opsaetning(int art, int nr)
{
    for (const Feltopsaetning &s : feltopsaetning(art))
        if (s.nr == nr)
            return &s;
    return nullptr;
}

// Short name for turning a column value into display text, used all through the file.
QString t(const QVariant &v)
{
    return db::felt_tekst(v);
}

// The register a name field points into: table, shown text, and what a typed name is matched on.
struct Register
{
    const char *tabel;
    const char *visning; // SQL for the shown text
    const char *navn; // the column a typed name is matched against
};

// Only the kinds that have a register key field (Noegle) get a register. For any other kind the
// result is nullopt, and then find_i_register and hurtigopslag return nothing and indlaes shows no
// register text. The visning and navn texts are spliced into SQL as they are.
std::optional<Register> register_for(int art)
{
    switch (art) {
    case Tilknytning: return Register {"samlinger", "navn", "navn"};
    case Stedsangivelse: return Register {"stednavne", "navn", "navn"};
    case Kategori: return Register {"kategorier", "Navn", "Navn"};
    case Deltager: return Register {"aktorer", "Navn", "Navn"};
    case Boghenvisning:
        return Register {"bogsamling",
                         "CASE WHEN coalesce(forfatter, '') <> '' THEN forfatter || ': ' ELSE '' END || "
                         "coalesce(Titel, '')",
                         "Titel"};
    case Filhenvisning:
        return Register {"Filer", "CASE WHEN coalesce(beskrivelse, '') <> '' THEN beskrivelse ELSE Original END",
                         "beskrivelse"};
    default: return std::nullopt;
    }
}

// One Danish locale, built on first use, so decimal commas parse and print. For example, "2,5" is
// read as 2.5, and 2.5 prints as "2,5".
const QLocale &dansk()
{
    static const QLocale l(QLocale::Danish, QLocale::Denmark);
    return l;
}

// Table numbers 14 to 16 count as templates. For them serie_valgt writes the placeholder -1
// instead of a real number, and tag_nummer draws no number.
bool er_skabelon(int tabel)
{
    return tabel >= 14 && tabel <= 16;
}

// One row of nummerserier. unik marks a series whose numbers are drawn by the editor and must not
// repeat.
struct Serie
{
    qint64 autonr = 0;
    QString beskrivelse, kode;
    bool unik = false;
};

// The number series, read from the table each time (a change by another workstation shows at
// once; the editor reads a handful of rows).
std::optional<Serie> find_serie(db::Database &db, qint64 autonr)
{
    db::Saetning s(db, QStringLiteral("SELECT autonr, beskrivelse, kode, unik FROM nummerserier WHERE autonr = ?1"));
    s.bind(1, autonr);
    // An unknown series, including key 0 for "no series", gives nullopt, and every caller treats
    // that the same as a series that is not unique.
    if (!s.trin())
        return std::nullopt;
    return Serie {s.heltal(0), t(s.vaerdi(1)), t(s.vaerdi(2)), s.heltal(3) != 0};
}

// The largest Relation among the Elementer rows of this series, taken from the rows the query's
// tabel filter selects. The series key is in Hovedfelt, the same columns the number-reference
// setup writes.
qint64 hoejeste_nummer(db::Database &db, qint64 serie)
{
    const qint64 n
        = db.vaerdi(QStringLiteral("SELECT max(Relation) FROM Elementer WHERE tabel = -13 AND Hovedfelt = ?1"), {serie})
              .toLongLong();
    // An empty series gives NULL, which reads as 0, and a negative maximum is also clamped to 0.
    // The first number drawn is then 0 + 1 = 1.
    return n > 0 ? n : 0;
}

// The element's own row is left out by its autonr. Saving an element again with its own number is
// therefore no clash, and a new row (autonr 0) is compared with every row.
bool nummer_optaget(db::Database &db, qint64 serie, qint64 nummer, qint64 autonr)
{
    return db.vaerdi(QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -13 AND Hovedfelt = ?1 "
                                    "AND Relation = ?2 AND autonr <> ?3"),
                     {serie, nummer, autonr})
               .toLongLong()
        > 0;
}

// Numbers in the fixed series are unique per collection and material type only. The row holds them
// in arbejdskopi and Metode, which skriv_raekke writes from m_samlingsramme.
bool optaget_i_samling(db::Database &db, const Samlingsramme &r, qint64 nummer, qint64 autonr)
{
    return db.vaerdi(QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -13 AND Hovedfelt = ?1 "
                                    "AND Metode = ?2 AND arbejdskopi = ?3 AND Relation = ?4 AND autonr <> ?5"),
                     {db::FastNummerserie, r.materialetype, r.samling, nummer, autonr})
               .toLongLong()
        > 0;
}

// Thrown inside the save transaction when the user must be told why the save is refused. gem
// catches it, restores m_autonr and shows the text as a warning.
struct Afvisning
{
    QString tekst;
};

} // namespace

// List and register fields compare keys, all others compare text. skriv clears the key of an
// edited register name, so a changed name shows as a change even before a new entry is chosen.
bool Redigeringsfelt::aendret() const
{
    switch (kontrol) {
    case Kontrol::Liste:
    case Kontrol::Noegle: return noegle != gemt_noegle;
    default: return tekst != gemt_tekst;
    }
}

// Names measure types 0 to 6. The index is both the key of the measure type list (field 3) and the
// group number of måleenheder, and any other value gives an empty name.
QString maaltypenavn(int type)
{
    static const char *navne[] = {"Mængde", "Værdi", "Længdemål", "Flademål", "Rummål", "Vægt", "Varighed"};
    return type >= 0 && type <= 6 ? QString::fromUtf8(navne[type]) : QString();
}

// Converts a typed measure into the base unit. Most units multiply by the unit's factor, so "2,5"
// with factor 1000 gives "2500". Group 6 with a negative factor is a duration typed in colon form.
// Any part that does not parse, or a zero outside durations, gives the UgyldigtMaal marker, which
// farv colours red.
QString omregn_maal(const QString &tekst, const QString &enhedsnavn, int gruppe, double faktor)
{
    double vaerdi = 0;
    const QString ren = tekst.trimmed();
    if (gruppe == 6 && faktor < 0) {
        const QStringList dele = ren.split(QLatin1Char(':'));
        const QStringList navne = enhedsnavn.split(QLatin1Char(':'));
        for (const QString &d : dele) {
            bool ok = false;
            dansk().toDouble(d.trimmed(), &ok);
            if (!ok)
                return UgyldigtMaal;
        }
        // Parts are paired with unit names from the right, so a shorter value fills the smallest
        // units. "1:30" with "Timer:Minutter" gives 30×60 + 1×3600 = 5400. A name other than Timer
        // or Minutter counts as seconds, and parts beyond the names are not added.
        for (qsizetype i = 1; i <= std::min(dele.size(), navne.size()); ++i) {
            const QString navn = navne[navne.size() - i].trimmed();
            const double v = dansk().toDouble(dele[dele.size() - i].trimmed());
            const double enhed = navn == u"Timer" ? 3600 : navn == u"Minutter" ? 60 : 1;
            vaerdi += v * enhed;
        }
    } else {
        bool ok = false;
        const double v = dansk().toDouble(ren, &ok);
        if (!ok || v == 0)
            return UgyldigtMaal;
        vaerdi = v * faktor;
    }
    // As many decimals as the value has, up to ten (a DateNumber's precision is not at stake
    // here; ten keeps factors like 0.000001 exact).
    const double rundet = std::round(vaerdi * 1e10) / 1e10;
    int decimaler = 0;
    // Finds the fewest decimals that show the rounded value exactly, within 1e-6, at most ten. For
    // 0.125: p=1 leaves 0.125, p=10 leaves 0.25, p=100 leaves 0.5, p=1000 is whole, so 3 decimals
    // and "0,125".
    while (decimaler < 10) {
        const double p = std::pow(10.0, decimaler);
        if (std::abs(std::round(rundet * p) - rundet * p) < 1e-6)
            break;
        ++decimaler;
    }
    return dansk().toString(rundet, 'f', decimaler);
}

// Splits a number of seconds into hours, minutes and seconds and picks the shortest exact form.
// The number returned with it is the unit key that gem writes into field 6.
Varighed normaliser_varighed(double sekunder)
{
    // Fractions of a second go to the nearest second; the units hold whole seconds only.
    const qint64 s = std::llround(sekunder);
    // For example, 5400 gives h=1, m=30, c=0, so "1:30" with unit 29. 3600 gives "1" with 27, and
    // 90 gives "1:30" with 28.
    const qint64 h = s / 3600, m = (s % 3600) / 60, c = s % 60;
    const auto to = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // With hours and seconds the minutes are kept even when zero, so 3605 seconds gives "1:00:05".
    if (h > 0 && c > 0)
        return {QString::number(h) + u':' + to(m) + u':' + to(c), 30};
    if (h > 0 && m > 0)
        return {QString::number(h) + u':' + to(m), 29};
    if (h > 0)
        return {QString::number(h), 27};
    if (m > 0 && c > 0)
        return {QString::number(m) + u':' + to(c), 28};
    if (m > 0)
        return {QString::number(m), 26};
    return {QString::number(c), 25};
}

// Builds the one-line text of a record reference from its table number. Only tables 0, 1, 2, 4, 5
// and the event kind are known, and any other gives an empty string.
QString henvisningstekst(db::Database &db, int tabel, qint64 autonr)
{
    QString sql;
    switch (tabel) {
    case 0:
        sql = QStringLiteral("SELECT 'Journal ' || coalesce(Journalaar, '') || '/' || coalesce(Journalnummer, '') "
                             "FROM Journaler WHERE autonr = ?1");
        break;
    case 1:
        sql = QStringLiteral("SELECT coalesce(t.betegnelse, '') || ' ' || coalesce(m.jn, '') || "
                             "coalesce(m.Loebenummer, '') || '   ' || coalesce(m.Navn, '') FROM Materiale m "
                             "LEFT JOIN materialetyper t ON t.autonr = m.Materialetype WHERE m.autonr = ?1");
        break;
    case 2:
        sql = QStringLiteral("SELECT coalesce(t.betegnelse, '') || ' ' || coalesce(t.typebogstav, '') || "
                             "coalesce(s.Samlingsnummer, '') || '   ' || coalesce(s.Navn, '') FROM Samlinger s "
                             "LEFT JOIN samlingstyper t ON t.autonr = s.Samlingstype WHERE s.autonr = ?1");
        break;
    case 4:
        sql = QStringLiteral("SELECT 'Aktør ' || autonr || '  ' || coalesce(Navn, '') FROM aktorer WHERE autonr = ?1");
        break;
    case 5:
        sql = QStringLiteral("SELECT 'Publikation ' || autonr || '  ' || CASE WHEN coalesce(forfatter, '') <> '' "
                             "THEN forfatter || ': ' ELSE '' END || coalesce(Titel, '') FROM bogsamling "
                             "WHERE autonr = ?1");
        break;
    case Begivenhed:
        sql = QStringLiteral("SELECT 'Begivenhed ' || b.autonr || ' til ' || coalesce(n.navn, '') || ': ' || "
                             "coalesce(o.navn, '') FROM Begivenheder b LEFT JOIN tabelnavne n ON n.autonr = b.tabel "
                             "LEFT JOIN opslag o ON o.autonr = b.art WHERE b.autonr = ?1");
        break;
    default: return {};
    }
    return t(db.vaerdi(sql, {autonr}));
}

// Lists the records of a table for picking a reference target, grouped by the first column: year,
// material type or collection type. Tables 4 and 5 use an empty group, so everything lands in one
// group.
QList<Henvisningsgruppe> henvisningsgrupper(db::Database &db, int tabel)
{
    QList<Henvisningsgruppe> ud;
    QString sql;
    switch (tabel) {
    case 0:
        sql = QStringLiteral("SELECT coalesce(Journalaar, 0), autonr, coalesce(Journalaar, '') || '.' || "
                             "coalesce(Journalnummer, '') FROM Journaler ORDER BY Journalaar, Journalnummer");
        break;
    case 1:
        // An inner join, so materials with no matching material type are not offered. The same
        // holds for collections in table 2.
        sql = QStringLiteral("SELECT coalesce(t.betegnelse, ''), m.autonr, coalesce(m.Navn, '') FROM Materiale m "
                             "JOIN materialetyper t ON t.autonr = m.Materialetype ORDER BY t.betegnelse, m.Navn");
        break;
    case 2:
        sql = QStringLiteral("SELECT coalesce(t.betegnelse, ''), s.autonr, coalesce(s.Navn, '') FROM Samlinger s "
                             "JOIN samlingstyper t ON t.autonr = s.Samlingstype ORDER BY t.betegnelse, s.Navn");
        break;
    case 4:
        sql = QStringLiteral("SELECT '', autonr, coalesce(Navn, '') || CASE WHEN coalesce(titel, '') <> '' THEN "
                             "'  (' || titel || ')' ELSE '' END FROM aktorer ORDER BY Navn");
        break;
    case 5:
        sql = QStringLiteral("SELECT '', autonr, CASE WHEN coalesce(forfatter, '') <> '' THEN forfatter || ': ' "
                             "ELSE '' END || coalesce(Titel, '') FROM bogsamling ORDER BY forfatter, Titel");
        break;
    default: return ud;
    }
    db::Saetning s(db, sql);
    while (s.trin()) {
        const QString gruppe = t(s.vaerdi(0));
        // A group starts only when the group text differs from the row before. The grouping
        // therefore depends on the query's ORDER BY, which sorts by the group first.
        if (ud.isEmpty() || ud.back().tekst != gruppe)
            ud << Henvisningsgruppe {gruppe, {}};
        ud.back().poster << Henvisningsknude {tabel, s.heltal(1), t(s.vaerdi(2))};
    }
    return ud;
}

// The events of one record in display order, each as a node of the event kind. Events the user's
// rights do not allow are left out, judged by Adgangsregel from the event's Adgang value.
QList<Henvisningsknude> henvisningsbegivenheder(db::Database &db, int tabel, qint64 post, int rettigheder)
{
    const Adgangsregel regel(rettigheder);
    QList<Henvisningsknude> ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT b.autonr, coalesce(o.navn, ''), coalesce(b.Adgang, 0) FROM Begivenheder b "
                                  "LEFT JOIN opslag o ON o.autonr = b.art WHERE b.tabel = ?1 AND b.post = ?2 "
                                  "ORDER BY b.visnummer, b.autonr"));
    s.bind(1, tabel);
    s.bind(2, post);
    while (s.trin())
        if (regel.maa_se_begivenhed(int(s.heltal(2))))
            ud << Henvisningsknude {Begivenhed, s.heltal(0), t(s.vaerdi(1))};
    return ud;
}

namespace {

// Walks a parent column upwards; a cycle in damaged data stops at the first repeat.
QString hierarki(db::Database &db, const QString &sql, qint64 start)
{
    // Names are collected from the start item upwards, so three levels give "item, parent,
    // grandparent". The walk stops at parent 0, at a missing row, or at a key already seen.
    QStringList navne;
    QList<qint64> set;
    qint64 nr = start;
    while (nr > 0 && !set.contains(nr)) {
        set << nr;
        db::Saetning s(db, sql);
        s.bind(1, nr);
        if (!s.trin())
            break;
        navne << t(s.vaerdi(0));
        nr = s.heltal(1);
    }
    return navne.join(QStringLiteral(", "));
}

} // namespace

// A place's parent comes from stedknyt. When a place has several parents, the one with the lowest
// key is followed.
QString stedhierarki(db::Database &db, qint64 sted)
{
    return hierarki(db,
                    QStringLiteral("SELECT s.navn, coalesce((SELECT k.over FROM stedknyt k WHERE k.under = s.autonr "
                                   "ORDER BY k.over LIMIT 1), 0) FROM stednavne s WHERE s.autonr = ?1"),
                    sted);
}

// A category's parent is its overordnet column, and NULL counts as 0, which ends the walk.
QString kategorihierarki(db::Database &db, qint64 kategori)
{
    return hierarki(db, QStringLiteral("SELECT Navn, coalesce(overordnet, 0) FROM kategorier WHERE autonr = ?1"),
                    kategori);
}

// Indexes again every record with an event that has a dating element pointing at one of the given
// periods. The set holds each record once, however many periods or events lead to it.
void indekser_perioders_ejere(db::Database &db, const QList<qint64> &perioder)
{
    std::set<std::pair<int, qint64>> ejere;
    db::Saetning s(db,
                   QStringLiteral("SELECT DISTINCT b.tabel, b.post FROM Elementer e JOIN Begivenheder b ON "
                                  "b.autonr = e.post WHERE e.tabel = ?1 AND e.Hovedfelt = ?2"));
    for (const qint64 p : perioder) {
        // One prepared statement serves every period: it is bound, read to the end and reset
        // before the next one.
        s.bind_alle({Datering, p});
        while (s.trin())
            ejere.emplace(int(s.heltal(0)), s.heltal(1));
        s.nulstil();
    }
    // Only tables that have an event kind are indexed. Any other owner found through the join is
    // skipped.
    for (const auto &[tabel, post] : ejere) {
        if (meta::begivenhedsart_for_tabel(tabel) != 0)
            indekser_post(db, tabel, post);
    }
}

// Deletes one element, or an event with all its elements, in one transaction. An unknown kind does
// nothing. The deletion is logged with the list of removed rows, and the reference counts of the
// affected files are recounted. Last, the owning record from the editing context is indexed again.
void slet_underpost(db::Database &db, int art, qint64 autonr, const Redigeringsomgivelser &omg)
{
    const Elementart *ea = elementart(art);
    if (!ea)
        return;
    db.transaktion([&] {
        tracking::Postlister lister;
        // The files whose reference count the deletion lowers.
        QList<qint64> filer;
        {
            // Collects the file keys of the file references this deletion removes, so their counts
            // can be lowered afterwards.
            db::Saetning f(db,
                           QStringLiteral("SELECT Hovedfelt FROM Elementer WHERE tabel = ?1 AND (autonr = ?2 OR "
                                          "(?3 AND post = ?2))"));
            f.bind(1, Filhenvisning);
            f.bind(2, autonr);
            f.bind(3, art == Begivenhed ? 1 : 0);
            while (f.trin())
                filer << f.heltal(0);
            // Only deleting a file reference or an event removes file references. For any other
            // kind the collected keys are dropped.
            if (art != Begivenhed && art != Filhenvisning)
                filer.clear();
        }
        // The event's elements are recorded for the log and deleted before the event row itself.
        if (art == Begivenhed) {
            db::Saetning s(db,
                           QStringLiteral("SELECT tabel, autonr FROM Elementer WHERE %1 AND post = ?1")
                               .arg(QLatin1String(ElementerIBegivenhed)));
            s.bind(1, autonr);
            while (s.trin())
                lister.tilfoej(int(s.heltal(0)), s.heltal(1));
            db.udfoer(
                QStringLiteral("DELETE FROM Elementer WHERE %1 AND post = ?1").arg(QLatin1String(ElementerIBegivenhed)),
                {autonr});
        }
        lister.tilfoej(art, autonr);
        db.udfoer(QStringLiteral("DELETE FROM %1 WHERE autonr = ?1").arg(elementtabel(art)), {autonr});
        if (db.aendrede_raekker() == 0)
            return; // already gone: another workstation deleted it
        // The log entry gets the list of rows removed, so an event's deletion also records its
        // elements.
        if (tracking::logges(art))
            tracking::skriv_log(db, -1, {art, autonr, -1, tracking::Fjernet, {}, 0}, omg.bruger, &lister);
        // Runs after the delete, so the recount no longer sees the removed references.
        for (const qint64 fil : std::as_const(filer))
            tael_filhenvisninger(db, fil);
        if (meta::begivenhedsart_for_tabel(omg.tabel) != 0 && omg.post > 0)
            indekser_post(db, omg.tabel, omg.post);
    });
}

// Returns the lines of one event of a record, "heading: text", from that record's index data. Full
// access is used for the text, and an event not found gives an empty list.
QList<Elementlinje> begivenhedens_elementer(db::Database &db, int tabel, qint64 post, qint64 begivenhed)
{
    QList<Elementlinje> ud;
    for (const Indeksbegivenhed &b : laes_indeksdata(db, tabel, post)) {
        if (b.autonr != begivenhed)
            continue;
        for (const Indekselement &e : b.elementer)
            ud << Elementlinje {e.art, e.autonr,
                                overskrift(e.art) + QStringLiteral(": ")
                                    + elementtekst(e, Adgangsregel::alt()).trimmed()};
    }
    return ud;
}

Begivenhedsredigering::Begivenhedsredigering(db::Database &db, Redigeringsomgivelser omg)
    : m_db(db)
    , m_omg(std::move(omg))
{
}

// Linear search by field number; nullptr when the kind lacks the field. Several methods
// dereference felt_(n) unchecked and rely on the setup of their kind having that number.
const Redigeringsfelt *Begivenhedsredigering::felt(int nr) const
{
    for (const Redigeringsfelt &f : m_felter)
        if (f.nr == nr)
            return &f;
    return nullptr;
}

// The writable lookup reuses the const one and casts the constness off the result.
Redigeringsfelt *Begivenhedsredigering::felt_(int nr)
{
    return const_cast<Redigeringsfelt *>(std::as_const(*this).felt(nr));
}

// "Ny" plus the kind's singular name in lower case while the element is new, otherwise just the
// name.
QString Begivenhedsredigering::etiket() const
{
    const QString e = ental(m_art);
    return ny() ? QStringLiteral("Ny ") + e.toLower() : e;
}

// The field that carries the element's main content: 5 for an address, 7 for texts, number and
// record references, 8 for files, web references and measures, and 3 for every other kind.
int Begivenhedsredigering::hovedfelt() const
{
    switch (m_art) {
    case Adresse: return 5;
    case Tekst:
    case Nummerhenvisning:
    case Posthenvisning: return 7;
    case Filhenvisning:
    case Webhenvisning:
    case Maal: return 8;
    default: return 3;
    }
}

// Only fields with a column count, so shown-only fields never make the element look changed.
bool Begivenhedsredigering::har_aendringer() const
{
    for (const Redigeringsfelt &f : m_felter)
        if (!f.kolonne.isEmpty() && f.aendret())
            return true;
    return false;
}

// True when any field is currently coloured invalid.
bool Begivenhedsredigering::har_fejl() const
{
    for (const Redigeringsfelt &f : m_felter)
        if (f.validitet == Validitet::Ugyldig)
            return true;
    return false;
}

// Opens an element of a kind; autonr 0 starts a new one. The order matters: lists are filled after
// loading so saet_liste can select the stored keys, and derived values are shown before colouring.
// m_datering_laest is set so an untouched dating is not read again.
void Begivenhedsredigering::aabn(int art, qint64 autonr, qint64 begivenhed)
{
    if (!elementart(art))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Ukendt elementart %1").arg(art));
    m_art = art;
    m_autonr = autonr;
    m_begivenhed = begivenhed;
    m_datering.ryd();
    m_datering_laest = true;
    m_henvisning_tabel = m_gemt_henvisning_tabel = 0;
    m_henvisning_post = m_gemt_henvisning_post = 0;
    m_nummer_foreslaaet = false;
    byg_felter();
    indlaes();
    fyld_lister();
    vis_afledte();
    for (Redigeringsfelt &f : m_felter)
        farv(f);
}

// Turns the static setup into editor fields with headings and buttons from the field catalogue. A
// list or display field is never required: a list always holds an entry, and a display field is
// not typed into. Display fields are locked.
void Begivenhedsredigering::byg_felter()
{
    m_felter.clear();
    const auto &katalog = meta::Feltkatalog::instans();
    for (const Feltopsaetning &s : feltopsaetning(m_art)) {
        Redigeringsfelt f;
        f.nr = s.nr;
        f.kontrol = s.kontrol;
        f.kolonne = s.kolonne ? QString::fromLatin1(s.kolonne) : QString();
        if (const meta::Felt *d = katalog.felt(m_art, s.nr)) {
            f.overskrift = d->overskrift;
            f.kraevet = d->kraevet && s.kontrol != Kontrol::Liste && s.kontrol != Kontrol::Visning;
            f.plusknap = d->plusknap;
            f.minusknap = d->minusknap;
        }
        f.laast = s.kontrol == Kontrol::Visning;
        m_felter.push_back(f);
    }
    // An address must have its text, and a reference the record it points at.
    if (auto *a = felt_(hovedfelt()); a && (m_art == Posthenvisning || m_art == Adresse))
        a->kraevet = true;
}

// Loads the stored row into the fields, then copies every key and text as the stored state. When
// the row is gone, the user is told and m_autonr becomes 0, so the editor goes on as for a new
// element.
void Begivenhedsredigering::indlaes()
{
    QVariantMap raekke;
    if (!ny()) {
        db::Saetning s(m_db, QStringLiteral("SELECT * FROM %1 WHERE autonr = ?1").arg(elementtabel(m_art)));
        s.bind(1, m_autonr);
        if (s.trin()) {
            for (int i = 0; i < s.antal_kolonner(); ++i)
                raekke.insert(s.kolonnenavn(i).toLower(), s.vaerdi(i));
            // For an element that hangs on an event, the event is taken from the row's post
            // column, not from the caller.
            if (er_begivenhedselement(m_art))
                m_begivenhed = raekke.value(QStringLiteral("post")).toLongLong();
        } else {
            if (m_omg.meddelelser)
                m_omg.meddelelser->information(QStringLiteral("Posten er blevet slettet af en anden bruger"));
            m_autonr = 0;
        }
    }
    const auto v = [&](const QString &kolonne) { return raekke.value(kolonne.toLower()); };
    for (Redigeringsfelt &f : m_felter) {
        if (f.kolonne.isEmpty())
            continue;
        switch (f.kontrol) {
        case Kontrol::Liste: f.noegle = v(f.kolonne).toLongLong(); break;
        case Kontrol::Noegle:
            f.noegle = v(f.kolonne).toLongLong();
            // The shown text comes from the register's visning SQL for the stored key. Key 0 shows
            // no text.
            if (const auto r = register_for(m_art); r && f.noegle > 0)
                f.tekst = t(m_db.vaerdi(QStringLiteral("SELECT %1 FROM %2 WHERE autonr = ?1")
                                            .arg(QLatin1String(r->visning), QLatin1String(r->tabel)),
                                        {f.noegle}));
            break;
        case Kontrol::Datering:
            f.noegle = v(f.kolonne).toLongLong();
            if (f.noegle > 0) {
                // The stored period is loaded into m_datering, and the field shows its display
                // text. A period that no longer exists leaves the text empty.
                if (const auto p = dating::Perioder(m_db).find(f.noegle)) {
                    m_datering.indlaes(*p);
                    f.tekst = m_datering.visningstekst;
                }
            }
            break;
        default: {
            const QVariant x = v(f.kolonne);
            // A number of a number reference: 0 is no number.
            f.tekst = m_art == Nummerhenvisning && f.nr == 4 ? (x.toLongLong() != 0 ? t(x) : QString()) : t(x);
        }
        }
    }
    // The target of a record reference is kept apart from the fields, in both a current and a
    // stored copy, so a change of target can be found at save.
    if (m_art == Posthenvisning) {
        m_henvisning_tabel = m_gemt_henvisning_tabel = int(v(QStringLiteral("Metode")).toLongLong());
        m_henvisning_post = m_gemt_henvisning_post = v(QStringLiteral("Hovedfelt")).toLongLong();
    }
    // Taking the snapshot after loading means a freshly opened element has no changes.
    for (Redigeringsfelt &f : m_felter) {
        f.gemt_noegle = f.noegle;
        f.gemt_tekst = f.tekst;
    }
}

// Builds a lookup list for areas 2 to 21 from the opslag entries flagged for that area with the
// given parent. The row with autonr 1 is always added, and sorting is by name in Danish order. Any
// other area gives one empty entry with key 1.
QList<Valgmulighed> Begivenhedsredigering::opslagsliste(int omraade, qint64 over, qint64 gemt)
{
    QList<Valgmulighed> ud;
    if (omraade >= 2 && omraade <= 21) {
        db::Saetning s(m_db,
                       QStringLiteral("SELECT autonr, coalesce(navn, '') FROM opslag WHERE (omraade%1 = 1 AND "
                                      "coalesce(over, 0) = ?1) OR autonr = 1 ORDER BY %2")
                           .arg(omraade)
                           .arg(QStringLiteral("navn COLLATE DANSK, autonr")));
        s.bind(1, over);
        while (s.trin())
            ud << Valgmulighed {t(s.vaerdi(1)), s.heltal(0)};
    } else {
        ud << Valgmulighed {QString(), 1};
    }
    Q_UNUSED(gemt);
    return ud;
}

// Selects the stored item. A stored entry the list no longer offers stays chosen and is shown
// as no longer in use, so the next save does not quietly replace it with the first entry.
void Begivenhedsredigering::saet_liste(Redigeringsfelt &f, QList<Valgmulighed> valg)
{
    const auto findes = [&valg](qint64 d) {
        return std::any_of(valg.cbegin(), valg.cend(), [d](const Valgmulighed &x) { return x.data == d; });
    };
    // A stored key that the list no longer offers is looked up by name from the field's source and
    // appended with the IkkeLaengereIBrug marker. This happens only when the key is above 1 and
    // has not been changed.
    if (!findes(f.noegle) && f.noegle > 1 && f.noegle == f.gemt_noegle) {
        const Feltopsaetning *s = find_opsaetning(m_art, f.nr);
        QString sql;
        switch (s ? s->kilde : Kilde::Ingen) {
        case Kilde::Opslag: sql = QStringLiteral("SELECT navn FROM opslag WHERE autonr = ?1"); break;
        case Kilde::Brugere: sql = QStringLiteral("SELECT Navn FROM Brugere WHERE autonr = ?1"); break;
        case Kilde::Enheder: sql = QStringLiteral("SELECT navn FROM måleenheder WHERE autonr = ?1"); break;
        case Kilde::Serier: sql = QStringLiteral("SELECT beskrivelse FROM nummerserier WHERE autonr = ?1"); break;
        default: break;
        }
        const QString navn = sql.isEmpty() ? QString() : t(m_db.vaerdi(sql, {f.noegle}));
        if (!navn.isEmpty())
            valg << Valgmulighed {navn + IkkeLaengereIBrug, f.noegle};
    }
    if (!findes(f.noegle) && !valg.isEmpty()) {
        // An empty stored value shown as the first entry is no change.
        const bool urort = f.noegle == f.gemt_noegle && f.noegle <= 1;
        // A key the list still does not hold falls back to the first entry.
        f.noegle = valg.front().data;
        if (urort)
            f.gemt_noegle = f.noegle;
    }
    // The shown text always comes from the entry with the current key. While the key is unchanged
    // the stored text follows it, so a renamed lookup entry does not count as an edit.
    f.valg = std::move(valg);
    f.tekst.clear();
    for (const Valgmulighed &x : f.valg)
        if (x.data == f.noegle)
            f.tekst = x.tekst;
    if (f.noegle == f.gemt_noegle)
        f.gemt_tekst = f.tekst;
}

// Fills each list field from its source and selects its key through saet_liste. Lists that depend
// on another field are set up last, after the fields they follow.
void Begivenhedsredigering::fyld_lister()
{
    for (Redigeringsfelt &f : m_felter) {
        if (f.kontrol != Kontrol::Liste)
            continue;
        const Feltopsaetning *s = find_opsaetning(m_art, f.nr);
        QList<Valgmulighed> valg;
        // The setup exists for each list field, since m_felter is built from the same setup.
        switch (s->kilde) {
        case Kilde::Opslag:
            if (s->omraade > 0)
                valg = opslagsliste(s->omraade, 0, f.noegle);
            else
                continue; // follows another field; filled below
            break;
        case Kilde::NejJa: valg = {{QStringLiteral("Nej"), 0}, {QStringLiteral("Ja"), 1}}; break;
        case Kilde::Adgang:
            valg = {{QStringLiteral("Fri"), 0},
                    {QStringLiteral("Intern"), 1},
                    {QStringLiteral("Begrænset"), 2},
                    {QStringLiteral("Fortrolig"), 3}};
            break;
        case Kilde::Referencetyper:
            valg = {{QStringLiteral("Se også"), 0},
                    {QStringLiteral("Til overordnet post"), 1},
                    {QStringLiteral("Til underordnet post"), 2}};
            break;
        case Kilde::Maaltyper:
            // The measure types are the fixed 0 to 6 named by maaltypenavn.
            for (int i = 0; i <= 6; ++i)
                valg << Valgmulighed {maaltypenavn(i), i};
            break;
        case Kilde::Brugere: {
            db::Saetning q(
                m_db,
                QStringLiteral("SELECT autonr, coalesce(Navn, '') FROM Brugere WHERE coalesce(skjult, 0) = 0 "
                               "ORDER BY %1")
                    .arg(QStringLiteral("Navn COLLATE DANSK, autonr")));
            while (q.trin())
                valg << Valgmulighed {t(q.vaerdi(1)), q.heltal(0)};
            break;
        }
        case Kilde::Adressetyper: {
            db::Saetning q(m_db,
                           QStringLiteral("SELECT autonr, coalesce(navn, '') FROM adressetyper ORDER BY %1")
                               .arg(QStringLiteral("navn COLLATE DANSK, autonr")));
            while (q.trin())
                valg << Valgmulighed {t(q.vaerdi(1)), q.heltal(0)};
            break;
        }
        case Kilde::Serier: {
            valg << Valgmulighed {QString(), 0}; // no series until one is chosen
            db::Saetning q(m_db,
                           QStringLiteral("SELECT autonr, coalesce(beskrivelse, '') FROM nummerserier "
                                          "WHERE coalesce(slettet, 0) = 0 ORDER BY %1")
                               .arg(QStringLiteral("beskrivelse COLLATE DANSK, autonr")));
            while (q.trin())
                valg << Valgmulighed {t(q.vaerdi(1)), q.heltal(0)};
            break;
        }
        case Kilde::Enheder: continue; // follows the measure type
        case Kilde::Ingen: continue;
        }
        saet_liste(f, valg);
    }
    // The dependent lists are filled only after their leading fields have their keys, since they
    // read those keys.
    if (m_art == Deltager || m_art == Medarbejder)
        rolle_valgt();
    if (m_art == Maal)
        maaltype_valgt(false);
    if (m_art == Begivenhed)
        admin_valgt();
    // A number can be typed only in a unique series, and then the combined text is locked because
    // the code and the number make it.
    if (m_art == Nummerhenvisning) {
        const auto s = find_serie(m_db, felt_(3)->noegle);
        felt_(4)->aktiv = s && s->unik;
        felt_(7)->laast = s && s->unik;
    }
}

// Gives the lookup area behind a list field, or 0 when it is not a lookup list. For a measure's
// relation it is 16 plus the type, so type 3 gives area 19. A specific role uses 10 for
// participants and 9 for staff.
int Begivenhedsredigering::opslagsomraade(int nr) const
{
    const Feltopsaetning *s = find_opsaetning(m_art, nr);
    if (!s || s->kontrol != Kontrol::Liste || s->kilde != Kilde::Opslag)
        return 0;
    if (s->omraade > 0)
        return s->omraade;
    if (m_art == Maal && nr == 4) {
        const Redigeringsfelt *type = felt(3);
        return type ? 16 + int(type->noegle) : 0;
    }
    if ((m_art == Deltager || m_art == Medarbejder) && nr == 6)
        return m_art == Deltager ? 10 : 9;
    return 0;
}

// True for the measure's unit list, the one field with Enheder as its source.
bool Begivenhedsredigering::er_enhedsfelt(int nr) const
{
    const Feltopsaetning *s = find_opsaetning(m_art, nr);
    return s && s->kilde == Kilde::Enheder;
}

// Fills the lists again after lookup tables have changed. Keys are kept, and stored entries that
// are no longer offered stay chosen with their marker.
void Begivenhedsredigering::genindlaes_lister()
{
    fyld_lister();
    vis_afledte();
    for (Redigeringsfelt &f : m_felter)
        farv(f);
}

// The specific-role list holds the children of the chosen role. A blank role, key 1 or less, asks
// for children of -1 instead.
void Begivenhedsredigering::rolle_valgt()
{
    Redigeringsfelt *rolle = felt_(4), *specifik = felt_(6);
    const int omraade = m_art == Deltager ? 10 : 9;
    // The chosen specific role stays when the new role offers it; else the blank entry.
    saet_liste(*specifik, opslagsliste(omraade, rolle->noegle > 1 ? rolle->noegle : -1, specifik->noegle));
}

// Access can be set only on an administrative event. Turning the flag off also sets the access
// back to "Fri".
void Begivenhedsredigering::admin_valgt()
{
    Redigeringsfelt *admin = felt_(4), *adgang = felt_(5);
    adgang->aktiv = admin->noegle != 0;
    if (!adgang->aktiv && adgang->noegle != 0) {
        // An event that is no longer administrative must not stay hidden with no control left.
        adgang->noegle = 0;
        adgang->tekst = QStringLiteral("Fri");
    }
}

// Sets up the relation list and the unit list for the measure type. Type 0 has no units and is not
// converted. Other types offer the units of their group, and the heading names the base unit. Only
// a user's choice resets the unit and converts again.
void Begivenhedsredigering::maaltype_valgt(bool fra_bruger)
{
    const int type = int(felt_(3)->noegle);
    Redigeringsfelt *art = felt_(4), *enhed = felt_(6), *omregnet = felt_(7);
    saet_liste(*art, opslagsliste(16 + type, 0, art->noegle));
    if (type == 0) {
        enhed->valg = {Valgmulighed {IkkeTilgaengelig, enhed->noegle}};
        enhed->tekst = IkkeTilgaengelig;
        enhed->aktiv = false;
        omregnet->overskrift = QStringLiteral("Mængder omregnes ikke");
    } else {
        QList<Valgmulighed> valg;
        QString grundenhed;
        db::Saetning q(m_db,
                       QStringLiteral("SELECT autonr, coalesce(navn, ''), grundenhed FROM måleenheder "
                                      "WHERE gruppe = ?1 ORDER BY %1")
                           .arg(QStringLiteral("navn COLLATE DANSK, autonr")));
        q.bind(1, type);
        while (q.trin()) {
            valg << Valgmulighed {t(q.vaerdi(1)), q.heltal(0)};
            if (q.heltal(2) != 0)
                grundenhed = t(q.vaerdi(1));
        }
        if (fra_bruger)
            enhed->noegle = 0; // the old unit belongs to another group
        saet_liste(*enhed, valg);
        enhed->aktiv = true;
        omregnet->overskrift = QStringLiteral("Omregnet mål i ") + grundenhed.toLower();
    }
    if (fra_bruger)
        omregn();
}

// Converts the value in field 8 with the unit chosen in field 6 and puts the result in field 7. It
// clears field 7 for type 0 or an empty value, and sets UgyldigtMaal when the unit row is missing.
void Begivenhedsredigering::omregn()
{
    const int type = int(felt_(3)->noegle);
    Redigeringsfelt *vaerdi = felt_(8), *omregnet = felt_(7);
    if (type == 0 || vaerdi->tekst.trimmed().isEmpty()) {
        omregnet->tekst.clear();
        return;
    }
    db::Saetning q(m_db,
                   QStringLiteral("SELECT coalesce(navn, ''), gruppe, faktor FROM måleenheder WHERE autonr = ?1"));
    q.bind(1, felt_(6)->noegle);
    omregnet->tekst = q.trin() ? omregn_maal(vaerdi->tekst, t(q.vaerdi(0)), int(q.heltal(1)), q.vaerdi(2).toDouble())
                               : UgyldigtMaal;
}

// Responds to a new series choice. The fixed series is only allowed for tables 1 and 15, and on a
// material it needs a collection. Otherwise the choice goes back to the stored series. Then a
// number and combined text are proposed to match the series.
void Begivenhedsredigering::serie_valgt()
{
    Redigeringsfelt *serie = felt_(3), *nummer = felt_(4), *tekst = felt_(7);
    if (serie->noegle == db::FastNummerserie && m_omg.tabel != 1 && m_omg.tabel != 15) {
        if (m_omg.meddelelser)
            m_omg.meddelelser->information(QStringLiteral("Denne serie kan kun benyttes til at give materiale et unikt "
                                                          "nummer inden for en samling - du må vælge noget andet."));
        serie->noegle = serie->gemt_noegle;
        saet_liste(*serie, serie->valg);
    }
    std::optional<Samlingsramme> ramme;
    if (serie->noegle == db::FastNummerserie && m_omg.tabel == 1 && serie->noegle != serie->gemt_noegle) {
        ramme = samlingsramme(m_db, m_omg.post);
        if (!ramme) {
            if (m_omg.meddelelser)
                m_omg.meddelelser->information(QStringLiteral(
                    "Materialet er ikke knyttet til nogen samling, så denne serie kan ikke give det et nummer. "
                    "Knyt materialet til en samling først, eller vælg en anden serie."));
            serie->noegle = serie->gemt_noegle;
            saet_liste(*serie, serie->valg);
        }
    }
    const auto s = find_serie(m_db, serie->noegle);
    const bool unik = s && s->unik;
    nummer->aktiv = unik;
    tekst->laast = unik;
    // Set only when the editor itself proposes the number. tag_nummer may then replace a number
    // that has been taken meanwhile without asking, while a typed number that clashes is refused.
    m_nummer_foreslaaet = false;
    // Going back to the stored series restores its stored number and text.
    if (serie->noegle == serie->gemt_noegle) {
        nummer->tekst = nummer->gemt_tekst;
        tekst->tekst = tekst->gemt_tekst;
    } else if (unik && er_skabelon(m_omg.tabel)) {
        nummer->tekst = QStringLiteral("-1");
        tekst->tekst = QStringLiteral("Højeste nummer + 1");
    } else if (ramme) {
        const qint64 n = hoejeste_i_samling(m_db, *ramme) + 1;
        m_nummer_foreslaaet = true;
        nummer->tekst = QString::number(n);
        tekst->tekst = samlingsnummertekst(*ramme, n);
    } else if (unik) {
        qint64 n = nummer->tekst.toLongLong();
        if (n <= 0 || nummer_optaget(m_db, s->autonr, n, m_autonr)) {
            n = hoejeste_nummer(m_db, s->autonr) + 1;
            m_nummer_foreslaaet = true;
        }
        nummer->tekst = QString::number(n);
        tekst->tekst = s->kode + nummer->tekst;
    } else {
        nummer->tekst.clear();
        tekst->tekst = s ? s->kode : QString();
    }
}

// Fills the display-only fields from the row behind field 3 or from the current dating. A field
// without a column gets its stored text synced, so it never counts as a change.
void Begivenhedsredigering::vis_afledte()
{
    const auto vis = [&](int nr, const QString &sql, qint64 noegle) {
        if (Redigeringsfelt *f = felt_(nr)) {
            f->tekst = noegle > 0 ? t(m_db.vaerdi(sql, {noegle})) : QString();
            if (f->kolonne.isEmpty())
                f->gemt_tekst = f->tekst;
        }
    };
    const qint64 n = felt_(3) ? felt_(3)->noegle : 0;
    switch (m_art) {
    case Datering:
    case Ansaettelse: {
        // A dating shows its start and end points in fields 7 and 8, an employment in 6 and 7, and
        // both are empty when there is no dating.
        const int start = m_art == Datering ? 7 : 6;
        const bool har = !m_datering.visningstekst.isEmpty();
        felt_(start)->tekst = har ? dating::punkttekst(m_datering.periode.dato1, m_datering.periode.usik1) : QString();
        felt_(start + 1)->tekst
            = har ? dating::punkttekst(m_datering.periode.dato2, m_datering.periode.usik2) : QString();
        break;
    }
    case Stedsangivelse:
        vis(6, QStringLiteral("SELECT topnr FROM stednavne WHERE autonr = ?1"), n);
        vis(7, QStringLiteral("SELECT stednr FROM stednavne WHERE autonr = ?1"), n);
        break;
    case Kategori:
        vis(1,
            QStringLiteral("SELECT coalesce(s.Navn, k.System) FROM kategorier k LEFT JOIN kategorier s "
                           "ON s.autonr = k.System WHERE k.autonr = ?1"),
            n);
        vis(2, QStringLiteral("SELECT kode FROM kategorier WHERE autonr = ?1"), n);
        break;
    case Boghenvisning:
        vis(6, QStringLiteral("SELECT forfatter FROM bogsamling WHERE autonr = ?1"), n);
        vis(7, QStringLiteral("SELECT Titel FROM bogsamling WHERE autonr = ?1"), n);
        vis(8, QStringLiteral("SELECT I_Publikation FROM bogsamling WHERE autonr = ?1"), n);
        break;
    case Filhenvisning:
        vis(1, QStringLiteral("SELECT Original FROM Filer WHERE autonr = ?1"), n);
        vis(2, QStringLiteral("SELECT Arbejdskopi FROM Filer WHERE autonr = ?1"), n);
        break;
    default: break;
    }
}

// Sets a field's colour state. A field that is invalid but untouched on a new element is not
// marked while typing. It is marked when streng is set, as gem does, or on an existing element.
// Valid fields show whether they changed.
void Begivenhedsredigering::farv(Redigeringsfelt &f, bool streng)
{
    bool gyldig = true;
    switch (f.kontrol) {
    case Kontrol::Noegle: gyldig = !f.kraevet || f.noegle > 0; break;
    // A dating whose typed text has not been read yet is not judged until it is read.
    case Kontrol::Datering: gyldig = !m_datering_laest ? true : !m_datering.visningstekst.isEmpty(); break;
    case Kontrol::Liste:
        // An event needs its art, a staff element its user, an address its type.
        if (f.nr == 3 && (m_art == Begivenhed || m_art == Medarbejder || m_art == Adresse))
            gyldig = m_art == Begivenhed ? f.noegle > 1 : f.noegle > 0;
        break;
    default:
        gyldig = !f.kraevet || !f.aktiv || !f.tekst.trimmed().isEmpty();
        if (m_art == Maal && f.nr == 7)
            gyldig = f.tekst != UgyldigtMaal;
        // A measure value is also invalid when its conversion in field 7 failed, except for type
        // 0, which is never converted.
        if (m_art == Maal && f.nr == 8 && int(felt(3)->noegle) != 0)
            gyldig = gyldig && felt(7)->tekst != UgyldigtMaal;
        // A number reference's number must parse as an integer when it is typed; an empty one is
        // allowed.
        if (m_art == Nummerhenvisning && f.nr == 4 && f.aktiv && !f.tekst.isEmpty()) {
            bool ok = false;
            f.tekst.toLongLong(&ok);
            gyldig = ok;
        }
        break;
    }
    if (!gyldig && (streng || f.aendret() || !ny()))
        f.validitet = Validitet::Ugyldig;
    else
        f.validitet = f.aendret() ? Validitet::AendretGyldig : Validitet::Uaendret;
}

// Chooses an entry in an active list field, then updates whatever depends on that field. All
// fields are coloured again, since one field's validity can rest on another, such as the measure
// value on its conversion.
void Begivenhedsredigering::vaelg(int nr, qint64 data)
{
    Redigeringsfelt *f = felt_(nr);
    if (!f || f->kontrol != Kontrol::Liste || !f->aktiv)
        return;
    f->noegle = data;
    for (const Valgmulighed &x : f->valg)
        if (x.data == data)
            f->tekst = x.tekst;
    if ((m_art == Deltager || m_art == Medarbejder) && nr == 4)
        rolle_valgt();
    if (m_art == Maal && nr == 3)
        maaltype_valgt(true);
    if (m_art == Maal && nr == 6)
        omregn();
    if (m_art == Begivenhed && nr == 4)
        admin_valgt();
    if (m_art == Nummerhenvisning && nr == 3)
        serie_valgt();
    for (Redigeringsfelt &g : m_felter)
        farv(g);
}

// Sets a register field from a picked entry, then refreshes the derived fields and colours.
void Begivenhedsredigering::vaelg_post(int nr, qint64 noegle, const QString &tekst)
{
    Redigeringsfelt *f = felt_(nr);
    if (!f || f->kontrol != Kontrol::Noegle)
        return;
    f->noegle = noegle;
    f->tekst = tekst;
    vis_afledte();
    for (Redigeringsfelt &g : m_felter)
        farv(g);
}

// Takes typed text. Locked, inactive and list fields are ignored.
void Begivenhedsredigering::skriv(int nr, const QString &tekst)
{
    Redigeringsfelt *f = felt_(nr);
    if (!f || f->laast || !f->aktiv || f->kontrol == Kontrol::Liste)
        return;
    f->tekst = tekst;
    if (f->kontrol == Kontrol::Noegle) {
        // A typed name points at nothing until it is found or chosen.
        f->noegle = tekst == f->gemt_tekst ? f->gemt_noegle : 0;
    } else if (f->kontrol == Kontrol::Datering) {
        // Typing the stored dating text again restores the stored period without reading it again.
        // Any other text leaves the dating unread until fortolk_datering or gem.
        m_datering_laest = tekst == f->gemt_tekst;
        if (m_datering_laest && f->gemt_noegle > 0) {
            if (const auto p = dating::Perioder(m_db).find(f->gemt_noegle))
                m_datering.indlaes(*p);
            f->noegle = f->gemt_noegle;
        }
    }
    if (m_art == Maal && nr == 8)
        omregn();
    // In a unique series the combined text follows the typed number. A typed number is the user's
    // own, so a clash is reported instead of being replaced.
    if (m_art == Nummerhenvisning && nr == 4) {
        m_nummer_foreslaaet = false;
        if (const auto s = find_serie(m_db, felt_(3)->noegle); s && s->unik)
            felt_(7)->tekst = tekst.trimmed().isEmpty() ? QString() : s->kode + tekst.trimmed();
    }
    for (Redigeringsfelt &g : m_felter)
        farv(g);
}

// Finds register entries whose name matches the typed pattern; jokertegn_til_like converts the
// wildcards. Results are in Danish name order, and blank text or a field that is not a register
// field gives nothing.
QList<Valgmulighed> Begivenhedsredigering::find_i_register(int nr, const QString &tekst) const
{
    QList<Valgmulighed> ud;
    const Redigeringsfelt *f = felt(nr);
    const auto r = register_for(m_art);
    if (!f || f->kontrol != Kontrol::Noegle || !r || tekst.trimmed().isEmpty())
        return ud;
    QString moenster = db::jokertegn_til_like(tekst.trimmed());
    db::Saetning s(m_db,
                   QStringLiteral("SELECT autonr, %1 FROM %2 WHERE %3 LIKE ?1 ESCAPE '\\' ORDER BY %4")
                       .arg(QLatin1String(r->visning), QLatin1String(r->tabel), QLatin1String(r->navn),
                            QLatin1String(r->navn) + QStringLiteral(" COLLATE DANSK")));
    s.bind(1, moenster);
    while (s.trin())
        ud << Valgmulighed {t(s.vaerdi(1)), s.heltal(0)};
    return ud;
}

// A quick search for entries that contain the text in any of several columns chosen per kind. NUL
// characters are removed first. An empty search, or a field that is not a register field, gives
// nothing.
QList<Valgmulighed> Begivenhedsredigering::hurtigopslag(int nr, const QString &tekst) const
{
    QList<Valgmulighed> ud;
    const Redigeringsfelt *f = felt(nr);
    const auto r = register_for(m_art);
    QString x = tekst;
    x.remove(QChar(0));
    x = x.trimmed();
    if (!f || f->kontrol != Kontrol::Noegle || !r || x.isEmpty())
        return ud;
    // The typed text is a value: its own % and _ match only themselves.
    QVariantList p {db::jokertegn_til_like(QLatin1Char('*') + x + QLatin1Char('*'))};
    QString hvor;
    QString orden;
    QString fra = QLatin1String(r->tabel);
    switch (m_art) {
    case Stedsangivelse: {
        hvor = QStringLiteral("slettet = 0 AND (navn LIKE ?1 ESCAPE '\\' OR alt_navn LIKE ?1 ESCAPE '\\'");
        // Digits only also search the place numbers, the official number as a whole number.
        if (const std::optional<qint64> tal = positivt_tal(x)) {
            hvor += QStringLiteral(" OR topnr LIKE ?2 ESCAPE '\\' OR stednr LIKE ?2 ESCAPE '\\' OR off_nr = ?3");
            // ?2 matches place numbers that begin with the digits, and ?3 the official number
            // exactly, so "12" finds topnr "120" and off_nr 12.
            p << db::like_bogstaveligt(QString::number(*tal)) + QLatin1Char('%') << *tal;
        }
        hvor += QLatin1Char(')');
        orden = QStringLiteral("navn COLLATE DANSK");
        break;
    }
    case Kategori:
        hvor = QStringLiteral("slettet = 0 AND (Navn LIKE ?1 ESCAPE '\\' OR kode LIKE ?1 ESCAPE '\\')");
        orden = QStringLiteral("System, kode");
        break;
    case Deltager:
        hvor = QStringLiteral("Navn LIKE ?1 ESCAPE '\\' OR Titel LIKE ?1 ESCAPE '\\'");
        orden = QStringLiteral("Navn COLLATE DANSK, Titel COLLATE DANSK");
        break;
    case Boghenvisning:
        hvor = QStringLiteral("forfatter LIKE ?1 ESCAPE '\\' OR Titel LIKE ?1 ESCAPE '\\' OR I_Publikation LIKE ?1 "
                              "ESCAPE '\\'");
        orden = QStringLiteral("forfatter COLLATE DANSK, Titel COLLATE DANSK, I_Publikation COLLATE DANSK");
        break;
    case Filhenvisning:
        fra = QStringLiteral("Filer JOIN filstier ON Filer.Sti = filstier.autonr");
        hvor = QStringLiteral("(Filer.beskrivelse LIKE ?1 ESCAPE '\\' OR Filer.Arbejdskopi LIKE ?1 ESCAPE '\\' OR "
                              "Filer.Original LIKE ?1 ESCAPE '\\' OR filstier.sti LIKE ?1 ESCAPE '\\' OR Filer.Disk "
                              "LIKE ?1 ESCAPE '\\')");
        // File access limits by rights: 0 or less sees only Adgang below 2, 1 sees below 4, and
        // higher rights see every file.
        if (m_omg.rettigheder <= 0)
            hvor += QStringLiteral(" AND Filer.Adgang < 2");
        else if (m_omg.rettigheder == 1)
            hvor += QStringLiteral(" AND Filer.Adgang < 4");
        orden = QStringLiteral("Filer.beskrivelse COLLATE DANSK, Filer.Original");
        break;
    default:
        hvor = QStringLiteral("navn LIKE ?1 ESCAPE '\\'");
        orden = QStringLiteral("navn COLLATE DANSK");
        break;
    }
    // Files show their description, or the original name when there is none. Other kinds use the
    // register's own visning.
    const QString visning = m_art == Filhenvisning
        ? QStringLiteral(
            "CASE WHEN coalesce(Filer.beskrivelse, '') <> '' THEN Filer.beskrivelse ELSE Filer.Original END")
        : QLatin1String(r->visning);
    db::Saetning s(m_db,
                   QStringLiteral("SELECT %1.autonr, %2 FROM %3 WHERE %4 ORDER BY %5")
                       .arg(m_art == Filhenvisning ? QStringLiteral("Filer") : QLatin1String(r->tabel), visning, fra,
                            hvor, orden));
    s.bind_alle(p);
    while (s.trin())
        ud << Valgmulighed {t(s.vaerdi(1)), s.heltal(0)};
    return ud;
}

// Runs the quick search on the field's current text. It returns either a message for the user or
// the entries found.
Begivenhedsredigering::Opslagssvar Begivenhedsredigering::slaa_op(int nr) const
{
    const Redigeringsfelt *f = felt(nr);
    if (!f)
        return {};
    QString x = f->tekst;
    x.remove(QChar(0));
    // An empty criterion would list the whole register, which on a large archive is no answer.
    if (x.trimmed().isEmpty())
        return {QStringLiteral("Du skal angive et søgekriterium."), {}};
    QList<Valgmulighed> fundne = hurtigopslag(nr, x);
    if (fundne.isEmpty())
        return {QStringLiteral("Ingen poster passede på søgekriteriet"), {}};
    return {{}, fundne};
}

// Reads the typed dating text into m_datering. When it succeeds, the field shows the standard text
// and holds the period key, or -1 for a new period. Any other outcome clears the dating, so farv
// marks the field invalid.
dating::DateringsUdfald Begivenhedsredigering::fortolk_datering(int nr)
{
    Redigeringsfelt *f = felt_(nr);
    dating::DateringsUdfald u;
    if (!f || f->kontrol != Kontrol::Datering)
        return u;
    dating::Perioder perioder(m_db);
    u = dating::fortolk_datering(f->tekst, perioder, m_datering);
    m_datering_laest = true;
    if (u.handling == dating::DateringsUdfald::Handling::VisTekst) {
        f->tekst = u.felttekst;
        f->noegle = m_datering.periode.autonr;
        // A new period (autonr 0) is a change even when its text reads like the stored one.
        if (m_datering.er_ny())
            f->noegle = -1;
    } else {
        m_datering.ryd();
    }
    vis_afledte();
    for (Redigeringsfelt &g : m_felter)
        farv(g);
    return u;
}

// Sets a dating chosen as a whole: an existing period by its key, or a new one from its points
// with key -1.
void Begivenhedsredigering::saet_datering(int nr, const dating::Periode &p)
{
    Redigeringsfelt *f = felt_(nr);
    if (!f || f->kontrol != Kontrol::Datering)
        return;
    if (p.autonr > 0)
        m_datering.indlaes(p);
    else
        m_datering.saet_ny(p.dato1, p.usik1, p.dato2, p.usik2);
    m_datering_laest = true;
    f->tekst = m_datering.visningstekst;
    f->noegle = p.autonr > 0 ? p.autonr : -1;
    vis_afledte();
    for (Redigeringsfelt &g : m_felter)
        farv(g);
}

// Points a record reference at a record. Field 7 shows the target's text and "(table:autonr)"
// under it, so table 4 and autonr 12 end in "(4:12)".
void Begivenhedsredigering::saet_henvisning(int tabel, qint64 autonr)
{
    Redigeringsfelt *f = felt_(7);
    if (m_art != Posthenvisning || !f)
        return;
    m_henvisning_tabel = tabel;
    m_henvisning_post = autonr;
    f->tekst = henvisningstekst(m_db, tabel, autonr) + u'\n' + u'(' + QString::number(tabel) + u':'
        + QString::number(autonr) + u')';
    for (Redigeringsfelt &g : m_felter)
        farv(g);
}

// Gives the number its final value inside the save transaction. Nothing happens unless the series
// is unique, the owner is not a template, and the series or number changed. A proposed number that
// has been taken meanwhile is replaced by the next free one, while a typed one that clashes
// refuses the save.
void Begivenhedsredigering::tag_nummer()
{
    Redigeringsfelt *serie = felt_(3), *nummer = felt_(4), *tekst = felt_(7);
    const auto s = find_serie(m_db, serie->noegle);
    if (!s || !s->unik || er_skabelon(m_omg.tabel))
        return;
    if (!serie->aendret() && !nummer->aendret())
        return;
    qint64 n = nummer->tekst.toLongLong();
    if (s->autonr == db::FastNummerserie && m_omg.tabel == 1) {
        // Checked again here: another workstation may have numbered in the same collection.
        const auto ramme = samlingsramme(m_db, m_omg.post);
        if (!ramme)
            throw Afvisning {QStringLiteral("Materialet er ikke længere knyttet til nogen samling, så nummeret i "
                                            "serien kan ikke gemmes. Vælg en anden serie.")};
        if (n > 0 && optaget_i_samling(m_db, *ramme, n, m_autonr)) {
            if (!m_nummer_foreslaaet)
                throw Afvisning {QStringLiteral("Nummeret %1 er allerede brugt i samlingen %2. Vælg et andet nummer, "
                                                "eller slet nummeret for at få det næste ledige.")
                                     .arg(n)
                                     .arg(ramme->samling)};
            // A proposed number that has been taken meanwhile is dropped, and the next free one in
            // the collection is drawn below.
            n = 0;
        }
        if (n <= 0)
            n = hoejeste_i_samling(m_db, *ramme) + 1;
        nummer->tekst = QString::number(n);
        tekst->tekst = samlingsnummertekst(*ramme, n);
        // The collection and material type are kept as a pair, so skriv_raekke writes them to
        // arbejdskopi and Metode.
        m_samlingsramme = {ramme->samling, ramme->materialetype};
        return;
    }
    if (n > 0 && nummer_optaget(m_db, s->autonr, n, m_autonr)) {
        if (!m_nummer_foreslaaet)
            throw Afvisning {QStringLiteral("Nummeret %1 er allerede brugt i serien %2. Vælg et andet nummer, eller "
                                            "slet nummeret for at få det næste ledige.")
                                 .arg(n)
                                 .arg(s->beskrivelse)};
        n = 0;
    }
    if (n <= 0)
        n = hoejeste_nummer(m_db, s->autonr) + 1;
    nummer->tekst = QString::number(n);
    tekst->tekst = s->kode + nummer->tekst;
}

// Writes the element row. It first checks that the owning event and, for an existing element, the
// row itself still exist. A new row is inserted with every column. An existing row updates only
// the changed columns and logs each change.
void Begivenhedsredigering::skriv_raekke()
{
    const Elementart *ea = elementart(m_art);
    const QString tabel = elementtabel(m_art);
    // An element on an event stores its own kind in tabel and the event in post. Any other element
    // stores the owning record from the editing context.
    const bool paa_begivenhed = ea->ophaeng == Ophaeng::PaaBegivenhed;
    const int ejer_tabel = paa_begivenhed ? m_art : m_omg.tabel;
    const qint64 ejer_post = paa_begivenhed ? m_begivenhed : m_omg.post;

    if (paa_begivenhed
        && m_db.vaerdi(QStringLiteral("SELECT count(*) FROM Begivenheder WHERE autonr = ?1"), {m_begivenhed})
                .toLongLong()
            == 0)
        throw Afvisning {
            QStringLiteral("Begivenheden er blevet slettet af en anden bruger. Elementet kan ikke gemmes.")};
    if (!ny()
        && m_db.vaerdi(QStringLiteral("SELECT count(*) FROM %1 WHERE autonr = ?1").arg(tabel), {m_autonr}).toLongLong()
            == 0)
        throw Afvisning {QStringLiteral("Posten er blevet slettet af en anden bruger")};

    // Cleared before every write, so a collection frame from an earlier save is never written
    // again.
    m_samlingsramme.reset();
    if (m_art == Nummerhenvisning)
        tag_nummer();

    QHash<QString, QVariant> vaerdier; // column -> new value
    QHash<QString, QVariant> gamle;
    for (Redigeringsfelt &f : m_felter) {
        if (f.kolonne.isEmpty())
            continue;
        QVariant ny_v;
        switch (f.kontrol) {
        case Kontrol::Liste:
        case Kontrol::Noegle: ny_v = f.noegle; break;
        case Kontrol::Datering: {
            dating::Perioder perioder(m_db);
            // The dating is stored through Perioder::gem, and its key is written back to the field
            // so the stored state after saving holds that period. An empty dating writes 0.
            ny_v = m_datering.visningstekst.isEmpty() ? QVariant(0) : QVariant(perioder.gem(m_datering));
            f.noegle = ny_v.toLongLong();
            break;
        }
        default:
            // A blank number is written as NULL, any other as an integer. Other empty texts are
            // also written as NULL.
            if (m_art == Nummerhenvisning && f.nr == 4)
                ny_v = f.tekst.trimmed().isEmpty() ? QVariant() : QVariant(f.tekst.trimmed().toLongLong());
            else
                ny_v = f.tekst.isEmpty() ? QVariant() : QVariant(f.tekst);
        }
        vaerdier.insert(f.kolonne, ny_v);
    }
    // A new row takes the collection frame and the reference target along with the field columns.
    if (m_art == Nummerhenvisning && m_samlingsramme) {
        vaerdier.insert(QStringLiteral("Metode"), m_samlingsramme->second);
        vaerdier.insert(QStringLiteral("arbejdskopi"), m_samlingsramme->first);
    }
    if (m_art == Posthenvisning) {
        vaerdier.insert(QStringLiteral("Metode"), m_henvisning_tabel);
        vaerdier.insert(QStringLiteral("Hovedfelt"), m_henvisning_post);
    }

    if (ny()) {
        QStringList kolonner {QStringLiteral("tabel"), QStringLiteral("post"), QStringLiteral("visnummer")};
        // The owner columns come first as ?1 to ?3, and each further column gets the next
        // placeholder, which matches its position in v.
        QVariantList v {ejer_tabel, ejer_post, naeste_visnummer(m_db, m_art, ejer_tabel, ejer_post)};
        QStringList pladser {QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3")};
        for (auto it = vaerdier.cbegin(); it != vaerdier.cend(); ++it) {
            kolonner << it.key();
            v << it.value();
            pladser << QStringLiteral("?%1").arg(v.size());
        }
        m_db.udfoer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(tabel, kolonner.join(QStringLiteral(", ")), pladser.join(QStringLiteral(", "))),
                    v);
        m_autonr = m_db.seneste_autonr();
        if (tracking::logges(m_art))
            tracking::skriv_log(m_db, 0, {m_art, m_autonr, -1, tracking::Oprettet, {}, 0}, m_omg.bruger);
        return;
    }

    QStringList saet;
    QVariantList v;
    for (const Redigeringsfelt &f : m_felter) {
        // A new reference target counts as a change of field 7, so its columns are written and
        // logged even when the shown text is the same.
        const bool henvisning_aendret = m_art == Posthenvisning && f.nr == 7
            && (m_henvisning_tabel != m_gemt_henvisning_tabel || m_henvisning_post != m_gemt_henvisning_post);
        if (f.kolonne.isEmpty() || (!f.aendret() && !henvisning_aendret))
            continue;
        v << vaerdier.value(f.kolonne);
        saet << QStringLiteral("%1 = ?%2").arg(f.kolonne).arg(v.size());
        if (tracking::logges(m_art)) {
            tracking::Logpost p;
            p.tabel = m_art;
            p.post = m_autonr;
            p.felt = f.nr;
            // A list's blank entry has no text; a register field is empty without its key.
            const bool var_tom = f.kontrol == Kontrol::Noegle || f.kontrol == Kontrol::Datering
                ? f.gemt_noegle <= 0
                : f.gemt_tekst.isEmpty();
            const bool bliver_tom = f.tekst.trimmed().isEmpty();
            // Empty before gives Udfyldt, empty after gives Fjernet, anything else gives Rettet.
            // The old text, and for key fields the old key, are logged except for Udfyldt, which
            // logs the new key.
            p.kode = var_tom ? tracking::Udfyldt : bliver_tom ? tracking::Fjernet : tracking::Rettet;
            const bool tal = f.kontrol != Kontrol::Tekst && f.kontrol != Kontrol::Visning;
            if (p.kode != tracking::Udfyldt) {
                p.tekst = f.gemt_tekst;
                if (tal)
                    p.nummer = f.gemt_noegle;
            } else if (tal) {
                p.nummer = vaerdier.value(f.kolonne).toLongLong();
            }
            tracking::skriv_log(m_db, 0, p, m_omg.bruger);
        }
    }
    // The target columns are not fields, so they are added to the update when the target changed.
    if (m_art == Posthenvisning
        && (m_henvisning_tabel != m_gemt_henvisning_tabel || m_henvisning_post != m_gemt_henvisning_post)) {
        v << m_henvisning_tabel << m_henvisning_post;
        saet << QStringLiteral("Metode = ?%1").arg(v.size() - 1) << QStringLiteral("Hovedfelt = ?%1").arg(v.size());
    }
    // The collection frame is written only along with other changes, since it is set only when the
    // number changed.
    if (m_art == Nummerhenvisning && m_samlingsramme && !saet.isEmpty()) {
        v << m_samlingsramme->second << m_samlingsramme->first;
        saet << QStringLiteral("Metode = ?%1").arg(v.size() - 1) << QStringLiteral("arbejdskopi = ?%1").arg(v.size());
    }
    if (saet.isEmpty())
        return;
    v << m_autonr;
    m_db.udfoer(
        QStringLiteral("UPDATE %1 SET %2 WHERE autonr = ?%3").arg(tabel, saet.join(QStringLiteral(", "))).arg(v.size()),
        v);
}

// Saves the element. First it reads a pending dating and stops when nothing changed or a field is
// invalid. It normalises a duration, then writes in one transaction, and on success makes the
// current values the stored ones.
Begivenhedsredigering::Udfald Begivenhedsredigering::gem()
{
    auto *med = m_omg.meddelelser;
    const auto status = [&](const QString &s) {
        if (m_omg.status)
            m_omg.status(s);
    };
    // A dating typed but not yet read is read now, as leaving the field would have.
    for (Redigeringsfelt &f : m_felter)
        if (f.kontrol == Kontrol::Datering && !m_datering_laest) {
            const auto u = fortolk_datering(f.nr);
            if (u.handling != dating::DateringsUdfald::Handling::VisTekst)
                f.validitet = Validitet::Ugyldig;
        }
    // In search-result mode nothing is written. The chosen collection, relation and primary flag
    // are kept in m_samlingsvalg for the caller.
    if (m_soegeresultat) {
        const Redigeringsfelt *samling = felt(3);
        if (!samling || samling->noegle <= 0) {
            if (med)
                med->information(QStringLiteral("Vælg den samling, søgeresultatet skal tilføjes til."));
            return Udfald::Afvist;
        }
        m_samlingsvalg = {samling->noegle, felt(4) ? felt(4)->noegle : 0, felt(6) && felt(6)->noegle == 1};
        return Udfald::Gemt;
    }
    const bool henvisning_aendret = m_art == Posthenvisning
        && (m_henvisning_tabel != m_gemt_henvisning_tabel || m_henvisning_post != m_gemt_henvisning_post);
    if (!har_aendringer() && !henvisning_aendret) {
        if (med)
            med->information(QStringLiteral("Der er ikke nogen ændringer at gemme."));
        return Udfald::IngenAendringer;
    }
    // Required fields untouched on a new row are checked here, not coloured while typing.
    for (Redigeringsfelt &f : m_felter) {
        farv(f, true);
        // A list field always holds an entry, so it never counts as empty here; its validity comes
        // from farv.
        const bool tom = f.kontrol == Kontrol::Noegle ? f.noegle <= 0
            : f.kontrol == Kontrol::Liste             ? false
                                                      : f.tekst.trimmed().isEmpty();
        if (f.validitet == Validitet::Ugyldig || (f.kraevet && f.aktiv && tom)) {
            f.validitet = Validitet::Ugyldig;
            if (med)
                med->fejl(QStringLiteral("Posten kan ikke gemmes. Feltet \"") + f.overskrift
                          + QStringLiteral("\" er ikke udfyldt korrekt.\nHvis der er felter med rød baggrund, skal de "
                                           "også rettes til gyldige værdier, før posten kan gemmes."));
            return Udfald::Afvist;
        }
    }

    // A duration is written in the largest units that keep it exact.
    if (m_art == Maal && felt(3)->noegle == 6 && felt(7)->tekst != UgyldigtMaal && !felt(7)->tekst.isEmpty()) {
        // The converted seconds are put back into unit and value, so 5400 seconds become "1:30"
        // with the unit 29. The unit list and conversion are then refreshed.
        const Varighed d = normaliser_varighed(dansk().toDouble(felt(7)->tekst));
        felt_(6)->noegle = d.enhed;
        felt_(8)->tekst = d.tekst;
        maaltype_valgt(false);
        omregn();
    }

    status(QStringLiteral("Gemmer og reindekserer begivenheden"));
    const qint64 autonr_foer = m_autonr;
    try {
        m_db.transaktion([&] {
            // Read before and after the write, so when the reference moves from one file to
            // another both counts are fixed. A new row reads 0 before the write.
            const auto fil = [&] {
                return m_art == Filhenvisning && m_autonr > 0
                    ? m_db.vaerdi(QStringLiteral("SELECT Hovedfelt FROM Elementer WHERE autonr = ?1"), {m_autonr})
                          .toLongLong()
                    : 0;
            };
            const qint64 fil_foer = fil();
            skriv_raekke();
            if (m_art == Tilknytning && m_omg.tabel == 1 && m_omg.post > 0) {
                // One primary collection per material; its letter and number lead the museum number.
                if (felt(6) && felt(6)->noegle != 0)
                    m_db.udfoer(QStringLiteral("UPDATE Tilknytninger SET Primaer = 0 WHERE tabel = 1 AND post = ?1 "
                                               "AND autonr <> ?2 AND Primaer <> 0"),
                                {m_omg.post, m_autonr});
                foelg_primaer_samling(m_db, m_omg.post, m_omg.bruger);
            }
            // Both files' reference counts follow when the element now points at another.
            for (const qint64 f : {fil_foer, fil()}) {
                if (f > 0)
                    tael_filhenvisninger(m_db, f);
            }
            // The owning record is indexed again only when its table has an event kind and it has
            // a record.
            if (meta::begivenhedsart_for_tabel(m_omg.tabel) != 0 && m_omg.post > 0)
                indekser_post(m_db, m_omg.tabel, m_omg.post);
        });
    } catch (const Afvisning &a) {
        // m_autonr goes back to its value before the save, so a failed insert leaves the editor on
        // a new element.
        m_autonr = autonr_foer;
        status({});
        if (med)
            med->advarsel(a.tekst);
        return Udfald::Afvist;
    } catch (...) {
        m_autonr = autonr_foer;
        status({});
        throw;
    }
    status({});
    // The saved values are now the stored ones.
    for (Redigeringsfelt &f : m_felter) {
        f.gemt_noegle = f.noegle;
        f.gemt_tekst = f.tekst;
        f.validitet = Validitet::Uaendret;
    }
    m_gemt_henvisning_tabel = m_henvisning_tabel;
    m_gemt_henvisning_post = m_henvisning_post;
    m_nummer_foreslaaet = false;
    // Saving an event makes it the editor's current event, so elements added after it hang on it.
    if (m_art == Begivenhed)
        m_begivenhed = m_autonr;
    return Udfald::Gemt;
}

} // namespace korvo::records
