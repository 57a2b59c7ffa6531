// The choices of the report dialog, kept per user as one settings row of thirteen values.
#pragma once

#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::reports {

struct Rapportvalg
{
    int tabel = 0; // the report type's TableNumber
    bool beskrivelse = false;
    bool bemaerkninger = false;
    bool navn = false;
    bool typer = false; // "Materialetype og samlingstype"
    bool internet = false;
    bool samlingstilknytninger = false;
    bool begivenheder = true;
    bool administrative = false;
    bool billeder = true;
    int bredde_valg = 0; // position in "Max bredde": 100, 200 … 600
    bool log = false;
    bool alle = false; // false "Kun aktuelle post", true "Alle fremsøgte poster"

    int billedbredde() const { return 100 * (bredde_valg + 1); }
    friend bool operator==(const Rapportvalg &, const Rapportvalg &) = default;
};

// "t;b;b;…;b" as stored; a text that does not hold thirteen whole numbers gives nothing.
QString rapportindstilling_tekst(const Rapportvalg &v);
std::optional<Rapportvalg> tolk_rapportindstilling(const QString &tekst);

// The user's stored choices, or nothing when there is no (readable) row.
std::optional<Rapportvalg> laes_rapportvalg(db::Database &db, int bruger);
void gem_rapportvalg(db::Database &db, int bruger, const Rapportvalg &v);

// Which choices of the dialog are open: the event options only while events are written, the
// width only while pictures are too.
struct Rapportaktivering
{
    bool administrative = false;
    bool billeder = false;
    bool bredde = false;
};
Rapportaktivering rapportaktivering(const Rapportvalg &v);

} // namespace korvo::reports
