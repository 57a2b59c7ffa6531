// The place register: a hierarchy of places in which one place may have several parents. What
// the place window shows (tree levels, search, the chosen place) and what it writes (create,
// edit, delete, replace, place types), without the window.
#pragma once

#include "records/Postvindue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::registers {

inline constexpr int Stedsart = -4; // the element kind of a place
inline constexpr int Lokalitet = 8;
inline constexpr int Stedstempel = 4; // positions in sidst_rettet
inline constexpr int Stedtypestempel = 10;

// The per-user view "Visning af steder": 0 "Vis alle", 1 hides old counties and hundreds, 2 hides
// new counties and municipalities.
QStringList stedvisninger();
// The extra condition of place queries under a view (constant SQL text, no values).
QString visningsbetingelse(int visning);
// The condition on the children of a place of level niveau: the view's condition, or with
// "Vis alle" the level-dependent exclusion. The tree's fill and its expand marks use this one
// rule, so a mark is shown exactly when a click finds children.
QString boernebetingelse(int visning, int niveau);
// Whether a level is hidden by the view (in the level list of the create window).
bool niveau_skjult(int visning, int niveau);

struct Sted
{
    qint64 autonr = 0;
    QString navn, alt_navn, kode, topnr, stednr, bemaerkninger;
    int niveau = 0;
    qint64 stedtype = 0;
    bool slettet = false;
};
std::optional<Sted> laes_sted(db::Database &db, qint64 autonr);

// Place types by number; 0 is "Ikke angivet".
QList<std::pair<qint64, QString>> stedtyper(db::Database &db);
QString stedtypenavn(db::Database &db, qint64 nr);

// One level of the tree: the places shown directly and the group nodes of localities with a
// type (one per type, captioned with the type's name).
struct Stedknude
{
    qint64 autonr = 0;
    QString navn;
    int niveau = 0;
    qint64 stedtype = 0;
    bool har_boern = false;
};
struct Stedgruppe
{
    qint64 stedtype = 0;
    QString navn;
    QList<Stedknude> steder;
};
struct Stedniveau
{
    QList<Stedknude> steder;
    QList<Stedgruppe> grupper;
};
// over = 0 gives the root level (places with kode "."), else the children of place over.
Stedniveau stedboern(db::Database &db, qint64 over, int visning);

struct Stedsoegning
{
    qint64 antal = 0;
    QList<records::Valgmulighed> steder; // at most 100: "<navn>  (<type or level>)"
    QString etiket; // "Fundne steder: 150 (viser kun 100)"
};
inline constexpr int StederVist = 100;
Stedsoegning soeg_steder(db::Database &db, const QString &tekst, int visning);
// The list item of one place.
QString stedlistetekst(db::Database &db, const Sted &s);

// The chain the tree opens to show a place: from a level-1 place down to the place itself,
// through the parent of the highest level at each step. Deleted parents are skipped, so a place
// whose only route runs through one is still found, with the chain as far as it goes.
QList<qint64> stedkaede(db::Database &db, qint64 sted, int visning);

// "Valgt sted": the place's hierarchy under the view as (caption, value) lines, the most specific
// first, then "Topografisk nr" and "Sted nr" unless the view is 1.
QList<std::pair<QString, QString>> stedhierarki_linjer(db::Database &db, qint64 sted, int visning);

// ---- Writes ----

struct Stedomgivelser
{
    int rettigheder = 0;
    int bekraeftelser = 0; // 2: "Ingen bekræftelser"
    platform::Meddelelser *meddelelser = nullptr;
    std::function<void(const QString &)> status; // progress of re-indexing; empty text clears
};

// The create/edit window's content.
struct Stedforslag
{
    qint64 autonr = 0; // the edited place; 0 creates
    qint64 over = 0; // the parent of a new place (a place, never a group node)
    bool ny_verdensdel = false; // a new root place (level 1, kode ".")
    QString navn, alt_navn, bemaerkninger;
    int niveau = 0;
    qint64 stedtype = 0;
};
// Writes a new or edited place; returns its number, or 0 when refused (a message was shown and
// the window stays open). Renaming re-indexes the records whose places lie at or under it.
qint64 gem_sted(db::Database &db, const Stedforslag &f, const Stedomgivelser &omg);

// How many place elements point at the place.
qint64 stedets_brug(db::Database &db, qint64 sted);

enum class Stedsletning {
    Slettet,
    Fortrudt, // the user answered No
    Erstat, // in use: the user chose to pick a replacement
    Afvist, // in use, and not to be replaced; or no rights
};
Stedsletning slet_sted(db::Database &db, qint64 sted, const Stedomgivelser &omg);

enum class Stederstatning {
    Erstattet,
    IgenValg, // the same place: keep choosing ("Ja")
    Opgivet, // the same place and "Nej", or refused
};
// Points every place element of gammel at ny, deletes gammel and re-indexes the records.
Stederstatning erstat_sted(db::Database &db, qint64 gammel, qint64 ny, const Stedomgivelser &omg);

// The plus button of "Lokalitetstype": an existing name (case ignored) is renamed to the typed
// text, a new one added. Returns the type's number, 0 for an empty name.
qint64 tilfoej_stedtype(db::Database &db, const QString &navn, int rettigheder);

// The records (tabel, post) whose place elements point at one of the places or a place under
// them, by kode or by a parent link.
QList<std::pair<int, qint64>> steders_poster(db::Database &db, const QList<qint64> &steder);
// Re-indexes records with progress "Indekserer begivenheder - <pct> %", in the caller's
// transaction.
void genindekser(db::Database &db, const QList<std::pair<int, qint64>> &poster,
                 const std::function<void(const QString &)> &status);

} // namespace korvo::registers

namespace korvo::registers {

// "Visning af steder" OK: the user's row keeps the choice.
void gem_stedvisning(db::Database &db, int bruger, int visning);

} // namespace korvo::registers
