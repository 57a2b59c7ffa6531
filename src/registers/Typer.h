// The record types of material and of collections, each with a one-letter code that its
// sub-types share: the type window's tree and its writes, without the window.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::registers {

struct Typekontekst
{
    QString ord; // "Materialetype" or "Samlingstype": the type column of the main and template tables
    int hovedtabel = 1;
    int skabelontabel = 15;
    QString typetabel() const { return ord.toLower() + QLatin1Char('r'); } // "materialetyper"
    QString overskrift() const { return ord + QLatin1Char('r'); } // "Materialetyper"
    QString smaat() const { return ord.toLower(); } // "materialetype"
};
// TableNumbers 1 and 15 give the material context, every other number the collection context.
Typekontekst typekontekst(int tabel);

struct Posttype
{
    qint64 autonr = 0;
    QString bogstav;
    QString betegnelse;
    qint64 overordnet = 0;
};
struct Typeknude
{
    Posttype type; // a top-level type: "<bogstav>   <betegnelse>"
    QList<Posttype> undertyper;
};
QList<Typeknude> typetrae(db::Database &db, const Typekontekst &k);
std::optional<Posttype> laes_type(db::Database &db, const Typekontekst &k, qint64 autonr);

// A typed letter in upper case, or nullopt for a character without upper and lower case (then
// "<Kontekst>r kan kun benytte store bogstaver, ikke andre tegn." is shown).
std::optional<QString> typebogstav(const QString &tekst);
QString kun_store_bogstaver_tekst(const Typekontekst &k);

struct Typeforslag
{
    qint64 autonr = 0; // the renamed type; 0 creates
    qint64 overordnet = 0; // a new sub-type's parent
    QString bogstav; // a new top-level type's letter (a rename keeps the stored letter)
    QString navn;
};
// "OK" of the edit window: the stored type's number, or 0 when refused (message shown).
qint64 gem_type(db::Database &db, const Typekontekst &k, const Typeforslag &f, int rettigheder,
                platform::Meddelelser &med);
// "Slet": refused while records use the type; the templates of the type go with it, with their
// events, elements and collection links. True when deleted.
bool slet_type(db::Database &db, const Typekontekst &k, qint64 autonr, const QString &knudetekst, int rettigheder,
               int bekraeftelser, platform::Meddelelser &med);

} // namespace korvo::registers
