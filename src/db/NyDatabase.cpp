/*
 * Creates a new archive file and fills it with the schema and starting data.
 * byg_skema_og_grunddata runs every DDL statement from skema() and the full-text setup, then
 * inserts the fixed lookup rows from the seed tables here, all in one transaction.
 * opret_ny_database creates the file through Database::opret_fil and deletes it again when the
 * build throws, so a failed creation leaves no half-built file.
 */
#include "db/NyDatabase.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Fritekstindeks.h"
#include "db/Skema.h"

#include <QDateTime>
#include <QFile>

namespace korvo::db {

QString programversion()
{
    // KORVO_VERSION comes from the build; the value is stored in brugeroplysninger under the type
    // KorvoVersion.
    return QStringLiteral(KORVO_VERSION);
}

namespace {

// One opslag row: over defaults to 0, and omraade both picks the omraadeN column that is set to 1
// and is stored as nr.
struct OpslagFroe
{
    int autonr;
    const char *navn;
    int omraade;
    int over = 0;
};

// Lookup entries to start from, per area. 292 and 295 are reserved: the event that holds a
// record's attached files and the relation of an attached file.
const OpslagFroe opslag_froe[] = {
    {2, "Modtagelse", 2},
    {3, "Fremstilling", 2},
    {4, "Brug", 2},
    {5, "Ejerskab", 2},
    {6, "Fotografering", 2},
    {7, "Registrering", 2},
    {8, "Tidsrum", 3},
    {9, "Fremstillet", 3},
    {10, "Optaget", 3},
    {11, "Fundsted", 4},
    {12, "Fremstillingssted", 4},
    {13, "Motiv", 4},
    {14, "Emne", 5},
    {15, "Genstandstype", 5},
    {16, "Indgår i", 6},
    {17, "Hører til", 6},
    {18, "Skønnet", 7},
    {19, "Påskrift", 7},
    {20, "Kilde", 7},
    {21, "Arkivar", 8},
    {22, "Frivillig", 8},
    {23, "Registrant", 9},
    {24, "Modtager", 9},
    {25, "Ophav", 10},
    {26, "Giver", 10},
    {27, "Fotograf", 10, 25},
    {28, "Afbildet", 10},
    {29, "Privat", 11},
    {30, "Arbejde", 11},
    {31, "Illustration", 12},
    {32, "Se også", 13},
    {33, "Omtalt i", 14},
    {34, "Transskription", 15},
    {35, "Antal", 16},
    {36, "Vurdering", 17},
    {37, "Højde", 18},
    {38, "Bredde", 18},
    {39, "Længde", 18},
    {40, "Areal", 19},
    {41, "Rumfang", 20},
    {42, "Vægt", 21},
    {292, "Karakteristik", 2},
    {295, "Vedhæftet fil", 12},
};

// Groups follow the kinds of measurement; the durations (group 6) follow below.
const Enhedsfroe enhed_froe[] = {
    {1, "stk.", 0, true, 1},   {2, "kr.", 1, true, 1},         {3, "m", 2, true, 1},
    {4, "cm", 2, false, 0.01}, {5, "mm", 2, false, 0.001},     {6, "km", 2, false, 1000},
    {7, "m²", 3, true, 1},     {8, "cm²", 3, false, 0.0001},   {9, "ha", 3, false, 10000},
    {10, "m³", 4, true, 1},    {11, "liter", 4, false, 0.001}, {12, "cm³", 4, false, 0.000001},
    {13, "kg", 5, true, 1},    {14, "g", 5, false, 0.001},     {15, "ton", 5, false, 1000},
};

// The durations are kept apart because varighedsenheder() hands them out on their own;
// byg_skema_og_grunddata inserts them after enhed_froe.
const Enhedsfroe varighed_froe[] = {
    {25, "Sekunder", 6, true, 1},         {26, "Minutter", 6, false, 60},
    {27, "Timer", 6, false, 3600},        {28, "Minutter:Sekunder", 6, false, -1},
    {29, "Timer:Minutter", 6, false, -1}, {30, "Timer:Minutter:Sekunder", 6, false, -1},
};

// Names of the log events; shown after a user name ("Hansen rettede feltet").
const std::pair<int, const char *> logopslag_froe[] = {
    {3, "låste posten"},     {4, "låste posten op"},
    {5, "oprettede posten"}, {6, "oprettede et element"},
    {8, "rettede feltet"},   {9, "slettede"},
    {10, "udfyldte feltet"}, {11, "flyttede materialet til en anden journal"},
    {12, "gendannede"},      {18, "ændrede listen"},
};

// Names of the owners of events, as event reference texts show them ("Begivenhed 7 til materiale").
const std::pair<int, const char *> tabelnavne_froe[] = {
    {0, "journal"},
    {1, "materiale"},
    {2, "samling"},
    {3, "fil-henvisning"},
    {4, "aktør"},
    {5, "publikation"},
    {6, "fil"},
    {7, "log"},
    {13, "bruger"},
    {14, "journal-skabelon"},
    {15, "materiale-skabelon"},
    {16, "samling-skabelon"},
};

struct TypeFroe
{
    const char *bogstav;
    const char *betegnelse;
    int overordnet;
};

// overordnet 0 marks a top-level type; only those get a standard template further down.
const TypeFroe materialetype_froe[] = {
    {"A", "Arkivalier", 0},    {"B", "Billeder", 0},          {"G", "Genstande", 0},   {"L", "Lydoptagelser", 0},
    {"F", "Film og video", 0}, {"K", "Kort og tegninger", 0}, {"B", "Fotografier", 2}, {"B", "Postkort", 2},
};

const TypeFroe samlingstype_froe[] = {
    {"A", "Arkivfonds", 0},
    {"S", "Emnesamling", 0},
    {"P", "Personarkiv", 0},
    {"F", "Foreningsarkiv", 0},
};

const char *adressetype_froe[] = {"Postadresse", "Telefon", "E-mail", "Hjemmeside"};

} // namespace

std::span<const Enhedsfroe> varighedsenheder()
{
    return varighed_froe;
}

QString fast_nummerserie_beskrivelse()
{
    return QStringLiteral("Materialenummer i samlingen");
}

void byg_skema_og_grunddata(Database &db)
{
    db.transaktion([&] {
        for (const TabelDef &t : skema()) {
            for (const QString &sql : ddl(t))
                db.udfoer(sql);
        }
        opret_fritekstindeks(db);

        for (const auto &[nr, navn] : tabelnavne_froe)
            db.udfoer(QStringLiteral("INSERT INTO tabelnavne (autonr, navn) VALUES (?1, ?2)"),
                      {nr, QString::fromUtf8(navn)});
        for (const auto &[nr, navn] : logopslag_froe)
            db.udfoer(QStringLiteral("INSERT INTO logopslag (autonr, navn) VALUES (?1, ?2)"),
                      {nr, QString::fromUtf8(navn)});

        // The blank entry is offered in every area.
        QStringList alle;
        // Builds the column list omraade2 to omraade21 and an equal count of 1s, twenty each, so
        // the blank entry with autonr 1 is offered in every area.
        for (int omr = 2; omr <= 21; ++omr)
            alle << QStringLiteral("omraade%1").arg(omr);
        db.udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn, %1, over, nr) VALUES (1, '', %2, 0, 0)")
                      .arg(alle.join(QStringLiteral(", ")),
                           QStringList(alle.size(), QStringLiteral("1")).join(QStringLiteral(", "))));
        // Each entry is switched on in its own area column and takes the area number as nr, e.g.
        // Fotograf goes to omraade10 with nr 10 and over 25.
        for (const OpslagFroe &o : opslag_froe) {
            db.udfoer(
                QStringLiteral("INSERT INTO opslag (autonr, navn, omraade%1, over, nr) VALUES (?1, ?2, 1, ?3, ?4)")
                    .arg(o.omraade),
                {o.autonr, QString::fromUtf8(o.navn), o.over, o.omraade});
        }

        // One loop walks the measurement units and then the durations; grundenhed is stored as 1
        // or 0. Each group has exactly one entry with grundenhed set and factor 1, e.g. cm carries
        // 0.01 in the group whose base is m.
        for (const auto &enheder : {std::span<const Enhedsfroe>(enhed_froe), varighedsenheder()}) {
            for (const Enhedsfroe &e : enheder)
                db.udfoer(QStringLiteral("INSERT INTO måleenheder (autonr, navn, gruppe, grundenhed, faktor) "
                                         "VALUES (?1, ?2, ?3, ?4, ?5)"),
                          {e.autonr, QString::fromUtf8(e.navn), e.gruppe, e.grundenhed ? 1 : 0, e.faktor});
        }

        db.udfoer(QStringLiteral("INSERT INTO nummerserier (autonr, beskrivelse, kode, unik) VALUES (?1, ?2, '', 1)"),
                  {FastNummerserie, fast_nummerserie_beskrivelse()});

        db.udfoer(QStringLiteral("INSERT INTO stedtyper (nr, navn) VALUES (0, 'Ikke angivet')"));

        const QString nu = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        // One stamp is bound to all fourteen placeholders, so every register starts with the same
        // value; no column list is named, so the count must match sidst_rettet's columns.
        db.udfoer(
            QStringLiteral("INSERT INTO sidst_rettet VALUES (?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1)"),
            {nu});

        // The program version and DanskSorteringVersion are stored as rows of brugeroplysninger
        // for user 0.
        db.udfoer(
            QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES ('KorvoVersion', 0, ?1)"),
            {programversion()});
        db.udfoer(QStringLiteral(
                      "INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES ('DanskSortering', 0, ?1)"),
                  {QString::number(DanskSorteringVersion)});

        for (const TypeFroe &t : materialetype_froe)
            db.udfoer(
                QStringLiteral("INSERT INTO materialetyper (typebogstav, betegnelse, overordnet) VALUES (?1, ?2, ?3)"),
                {QString::fromUtf8(t.bogstav), QString::fromUtf8(t.betegnelse), t.overordnet});
        for (const TypeFroe &t : samlingstype_froe)
            db.udfoer(
                QStringLiteral("INSERT INTO samlingstyper (typebogstav, betegnelse, overordnet) VALUES (?1, ?2, ?3)"),
                {QString::fromUtf8(t.bogstav), QString::fromUtf8(t.betegnelse), t.overordnet});
        for (const char *a : adressetype_froe)
            db.udfoer(QStringLiteral("INSERT INTO adressetyper (navn) VALUES (?1)"), {QString::fromUtf8(a)});

        // A template per top-level type to make new material and collections from.
        db.udfoer(
            QStringLiteral("INSERT INTO Skabelon_materiale (SKB_ekstra, Loebenummer, Materialetype, IntervalStart, "
                           "IntervalSlut, bruger) SELECT 'Standard', 0, autonr, 1, 0, 1 FROM materialetyper "
                           "WHERE overordnet = 0 ORDER BY autonr"));
        db.udfoer(QStringLiteral("INSERT INTO Skabelon_samlinger (SKB_ekstra, Samlingsnummer, Samlingstype, Internet, "
                                 "IntervalStart, IntervalSlut, bruger) SELECT 'Standard', 0, autonr, 0, 1, 0, 1 "
                                 "FROM samlingstyper WHERE overordnet = 0 ORDER BY autonr"));

        // The first log-in sets the administrator's password.
        db.udfoer(QStringLiteral(
            "INSERT INTO Brugere (Navn, Initialer, kodeord, Rettigheder) VALUES ('Administrator', 'ADM', '', 3)"));

        db.udfoer(QStringLiteral("INSERT INTO opryd_stier (autonr, sti) VALUES (1, 'Filer tilknyttet Korvo')"));
    });
}

std::unique_ptr<Database> opret_ny_database(const QString &sti)
{
    // opret_fil refuses an existing path, so the file removed below is the one just created.
    std::unique_ptr<Database> db = Database::opret_fil(sti);
    try {
        byg_skema_og_grunddata(*db);
    } catch (...) {
        // The connection is closed before the file is removed, then the original exception is
        // rethrown.
        db.reset();
        QFile::remove(sti);
        throw;
    }
    return db;
}

} // namespace korvo::db
