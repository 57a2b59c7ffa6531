// The category register: any number of category systems, each a tree of categories with
// hierarchical codes. The systems list with the user's flags, what the category window shows,
// the code proposal and the writes, without the window.
#pragma once

#include "records/Postvindue.h"
#include "session/Brugerindstillinger.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::registers {

inline constexpr int Kategoriart = -5;
inline constexpr int Kategoristempel = 3; // position in sidst_rettet

using Kategorisystemer = QMap<int, session::Kategorisystem>;

// The named systems with the user's flags: from the user's "kategorisystemer" row, every system
// shown with its code when there is none; a system the row does not name starts with both off.
Kategorisystemer laes_kategorisystemer(db::Database &db, int bruger);
// Stores the flags as the user's row ("<nr>;<flags>" CR LF per named system).
void gem_kategorisystemer(db::Database &db, int bruger, const Kategorisystemer &systemer);

// The condition on the shown systems: empty when all are shown, "and ( system = 1 or system = 3)"
// when some are; nullopt when every system is hidden (the settings window opens instead).
std::optional<QString> systemfilter(const Kategorisystemer &systemer);

struct Kategori
{
    qint64 autonr = 0;
    int system = 0;
    qint64 overordnet = 0;
    QString kode, navn;
    bool slettet = false;
    bool kan_vaelges() const { return !kode.isEmpty(); } // group divisions ("0") too; roots not
};
std::optional<Kategori> laes_kategori(db::Database &db, qint64 autonr);

struct Kategoriknude
{
    Kategori kategori;
    QString tekst; // with the code when the system shows codes
    bool har_boern = false;
};
// One level of the tree: under parent 0 the system roots.
QList<Kategoriknude> kategoriboern(db::Database &db, qint64 over, const Kategorisystemer &systemer);
// The tree text of a category.
QString kategoriknudetekst(const Kategori &k, const Kategorisystemer &systemer);

struct Kategorisoegning
{
    qint64 antal = 0;
    QList<records::Valgmulighed> kategorier; // at most 100, then "Vis de næste 100 kategorier" (0)
    QString etiket;
};
inline constexpr int KategorierVist = 100;
Kategorisoegning soeg_kategorier(db::Database &db, const QString &tekst, const Kategorisystemer &systemer);

// From the system root down to the category.
QList<qint64> kategorikaede(db::Database &db, qint64 kategori);
// "Valgt kategori": the system's name and one (code, name) line per level down to the category;
// the code is empty when the system hides codes.
struct Kategoribeskrivelse
{
    QString system;
    QList<std::pair<QString, QString>> linjer;
};
Kategoribeskrivelse kategoribeskrivelse(db::Database &db, qint64 kategori, const Kategorisystemer &systemer);

// "Foreslå kode" under a parent: the next code after every one taken under it (deleted rows
// count), numbers compared as numbers and letters by their place in the alphabet (æ, ø, å after
// z, capitals first). Never a code that the system already has.
QString foreslaa_kode(db::Database &db, qint64 over);

// The full code a typed own part gets under a parent's code.
QString fuld_kode(const QString &overkode, const QString &indtastet);

enum class Kategorivalg { NytSystem, Gruppeinddeling, Underordnet };
struct Kategoriforslag
{
    qint64 autonr = 0; // the edited row; 0 creates
    Kategorivalg valg = Kategorivalg::Underordnet;
    qint64 over = 0;
    QString kode; // "Ny ekstra kode"
    QString navn;
};
struct Kategoriomgivelser
{
    int rettigheder = 0;
    int bekraeftelser = 0;
    platform::Meddelelser *meddelelser = nullptr;
    std::function<void(const QString &)> status;
};
// "OK" of the create/edit window: the stored row's number, or 0 when refused (a message was
// shown and the window stays open). A new system gets a number no row ever had.
qint64 gem_kategori(db::Database &db, const Kategoriforslag &f, const Kategoriomgivelser &omg);
// "&Slet": true when deleted (flagged).
bool slet_kategori(db::Database &db, qint64 kategori, const QString &knudetekst, const Kategoriomgivelser &omg);

} // namespace korvo::registers
