// Opening the archive's database at start-up: size and free-space checks, the exclusive open
// for clean-up, upgrades and compaction, and the shared open that the run keeps.
#pragma once

#include "db/Database.h"
#include "db/Opgraderinger.h"
#include "db/Version.h"
#include "platform/Diskplads.h"
#include "platform/Laasefil.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvo::platform {
class IniFil;
class Logfil;
class Meddelelser;
} // namespace korvo::platform

namespace korvo::db {

enum class Adgang { Udelt, Delt };
QString adgangstekst(Adgang a); // "Database-adgang: Udelt" / "… Delt"

struct AabningsMiljoe
{
    platform::Meddelelser *meddelelser = nullptr;
    platform::IniFil *ini = nullptr;
    platform::Logfil *log = nullptr;
    QString programmappe; // holds "konfiguration"
    std::function<void(const QString &)> status; // the status line
    std::function<void(Adgang)> vis_adgang; // the access label
    std::function<QString()> vaelg_database; // "Vælg database"; empty text = give up
    std::function<platform::Diskplads(const QString &)> diskplads = platform::diskplads;
    std::function<int(const QString &)> arbejdskopi_stoerrelse;
    Begivenhedsindeksering byg_begivenhedsindeks; // for the upgrade that adds the index per level
    bool indeksering_afventer = false; // stay exclusive for the indexing run
    bool kun_eksklusiv = false; // refuse the shared open (korvo-admin)
};

struct AabenDatabase
{
    std::unique_ptr<Database> db;
    std::unique_ptr<platform::Laasefil> laas;
    Adgang adgang = Adgang::Delt;
    QString sti;
    bool opgraderet = false;
    bool komprimeret = false;
    bool skrivebeskyttet = false; // opened for reading only: nothing may be saved
};

// What is wrong with a database file before SQLite sees it, so the user gets told in Danish.
enum class Filfejl { Ingen, Tom, IkkeLaesbar, IkkeSqlite, Afkortet };
struct Filtilstand
{
    Filfejl fejl = Filfejl::Ingen;
    // The file or its folder may not be written (the folder takes the journal and compaction).
    bool skrivebeskyttet = false;
};
// Permissions are judged from the access check and from the mode bits, so a file without write
// bits counts as read-only for root as well.
Filtilstand undersoeg_fil(const QString &sti);
QString filfejltekst(Filfejl fejl, const QString &sti);
QString skrivebeskyttettekst(const QString &sti);

enum class Pladsvurdering { Ok, Advarsel, Stop };
Pladsvurdering vurder_plads(qint64 stoerrelse, qint64 ledig);
QString plads_stoptekst(qint64 stoerrelse, qint64 ledig, const QString &rod);
QString plads_advarselstekst(qint64 stoerrelse, const QString &rod);
// Bytes as whole megabytes with Danish thousands separators ("#,#").
QString megabytes(qint64 bytes);

QString versionsfejltekst(const Version &database, const Version &program);

// A pending event indexing ("Begivenheder"/"Index" in Korvo.ini): the opening then keeps the
// database exclusive when it can, and the start-up runs the indexing (the log says it was asked).
bool begivenhedsindeksering_afventer(const platform::IniFil &ini, const platform::Logfil *log);

// Runs the opening in its order. nullopt means the program stops (the user has been told why).
std::optional<AabenDatabase> aabn_database(QString sti, AabningsMiljoe &miljoe);

// Compaction: VACUUM INTO "<sti>.ny", then an atomic rename over the original with its
// permissions. The database must be closed by the caller; a crash at any moment leaves a whole
// file at sti.
void komprimer_fil(const QString &sti);

// The main menu's request: the next exclusive start compacts whatever the growth.
void bestil_komprimering(Database &db);

} // namespace korvo::db
