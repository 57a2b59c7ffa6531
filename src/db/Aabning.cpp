/*
 * Opens a Korvo database file through a fixed sequence of checks, reporting every refusal through
 * Meddelelser and returning nullopt. In order, aabn_database lets the user pick a file if none
 * exists and resolves links. It then inspects the SQLite header, judges free disk space and takes
 * the lock file exclusively or shared. After opening, it checks for the brugeroplysninger table
 * and compares the stored KorvoVersion with the program's. A read-only database returns at that
 * point. Otherwise the web folder is refreshed. Only under exclusive access are temporary tables
 * dropped, the database upgraded and compacted, and the lock then lowered to shared unless the
 * environment asks to stay exclusive.
 */
#include "db/Aabning.h"

#include "db/Opgraderinger.h"
#include "db/SqlTekst.h"
#include "platform/IniFil.h"
#include "platform/Logfil.h"
#include "platform/Meddelelser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvo::db {

namespace {

// Title given to every error box shown while opening.
const QString TitelFejl = QStringLiteral("Fejl i Module1.åbn_database");

// The nine files the web folder gets from the program's "konfiguration" folder.
const char *const webfiler[] = {"korvo.css", "korvo_hjaelp.html", "svar.asp",      "default.asp", "skjult.html",
                                "input.asp", "parsning.inc",      "resultat.html", "udskriv.html"};

// The environment's callbacks are optional; an unset status or vis_adgang is simply skipped.
void status(AabningsMiljoe &m, const QString &tekst)
{
    if (m.status)
        m.status(tekst);
}

void vis_adgang(AabningsMiljoe &m, Adgang a)
{
    if (m.vis_adgang)
        m.vis_adgang(a);
}

// Settings shared by all users live in rows with Bruger = 0. If a type has several rows, the
// lowest Autonr wins.
QString indstilling(Database &db, const QString &type)
{
    return felt_tekst(db.vaerdi(
        QStringLiteral(
            "SELECT Indstilling FROM brugeroplysninger WHERE Type = ?1 AND Bruger = 0 ORDER BY Autonr LIMIT 1"),
        {type}));
}

// Tells a missing row apart from a row whose value is empty, which indstilling alone cannot do.
bool har_indstilling(Database &db, const QString &type)
{
    return db.vaerdi(QStringLiteral("SELECT 1 FROM brugeroplysninger WHERE Type = ?1 AND Bruger = 0"), {type})
        .isValid();
}

void saet_indstilling(Database &db, const QString &type, const QString &vaerdi)
{
    // Update first, then insert only when no row was changed, inside one transaction so that a
    // type never ends up with a second row from this path.
    db.transaktion([&] {
        db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?2 WHERE Type = ?1 AND Bruger = 0"),
                  {type, vaerdi});
        if (db.aendrede_raekker() == 0)
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, 0, ?2)"),
                      {type, vaerdi});
    });
}

// Flushes a file or a directory to disk. If the path cannot be opened, nothing is flushed and no
// error is raised.
void fsync_sti(const QString &sti)
{
    const int fd = ::open(QFile::encodeName(sti).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The web folder sits beside the database. The [Web] Opdater value in the ini decides whether the
// files are copied from the program's konfiguration folder; without an ini the value is 0.
void webmappe(AabningsMiljoe &m, Database &db, const QString &databasesti)
{
    const QString web = QFileInfo(databasesti).absolutePath() + QStringLiteral("/web/");
    const QString konfig = m.programmappe + QStringLiteral("/konfiguration/");
    double opdater = m.ini ? m.ini->laes_tal(QStringLiteral("Web"), QStringLiteral("Opdater")) : 0;
    if (!QFileInfo::exists(web)) {
        QDir().mkpath(web);
        if (QFileInfo(konfig).isDir())
            opdater = 1;
    }
    // Only the value 2 leads to copying.
    if (opdater != 2)
        return;
    for (const char *navn : webfiler) {
        const QString fra = konfig + QString::fromUtf8(navn);
        const QString til = web + QString::fromUtf8(navn);
        if (!QFileInfo::exists(fra))
            continue;
        // QFile::copy does not overwrite an existing file, so the old copy is removed first. Files
        // missing from konfiguration are skipped and leave any existing copy alone.
        QFile::remove(til);
        QFile::copy(fra, til);
    }
    QFile css(konfig + QStringLiteral("korvo.css"));
    if (css.open(QIODevice::ReadOnly))
        saet_indstilling(db, QStringLiteral("Rapportlayout"), QString::fromUtf8(css.readAll()));
    // Set back to 1 after copying, so the copy happens once for each request of 2.
    if (m.ini)
        m.ini->skriv(QStringLiteral("Web"), QStringLiteral("Opdater"), QStringLiteral("1"));
}

void drop_midlertidige(Database &db)
{
    QStringList navne;
    // The ESCAPE clause makes the underscore literal, so only tables whose names start with x_ or
    // i_ match, not any name whose second letter is an underscore.
    Saetning s(db,
               QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                              "(name LIKE 'x\\_%' ESCAPE '\\' OR name LIKE 'i\\_%' ESCAPE '\\')"));
    while (s.trin())
        navne << s.vaerdi(0).toString();
    for (const QString &n : navne) {
        // Names are spliced into the DROP statement, so only those passing er_identifikator are
        // dropped, and then quoted.
        if (er_identifikator(n))
            db.udfoer(QStringLiteral("DROP TABLE IF EXISTS ") + citer_navn(n));
    }
}

// access() alone says yes to root for every file; a file without any of the bits is taken at
// its word, as an editor takes a write-protected file.
bool har_adgang(const QString &sti, int hvad, mode_t bits)
{
    const QByteArray navn = QFile::encodeName(sti);
    struct stat st = {};
    // All three tests must pass. For example, root on a file with mode 0000 gets a yes from
    // access(), but no read bit is set, so the answer is no.
    return ::access(navn.constData(), hvad) == 0 && ::stat(navn.constData(), &st) == 0 && (st.st_mode & bits) != 0;
}

quint32 stort_endian(const unsigned char *p, int n)
{
    // Reads n bytes as a big-endian number. The bytes 0x10 0x00 give 4096.
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

QString ugyldig_versionstekst(const QString &sti, const QString &tekst)
{
    return QStringLiteral("Databasen %1 har versionen \"%2\", som ikke er et versionsnummer. Korvo kan derfor ikke "
                          "vide, om databasen skal opgraderes, og åbner den ikke. Ret rækken KorvoVersion i "
                          "brugeroplysninger til databasens version (for eksempel 2.1.0), og prøv igen.")
        .arg(QDir::toNativeSeparators(sti), tekst);
}

} // namespace

// The checks run from cheapest to deepest, and the first failure decides the error: no read
// access, zero length, no SQLite header, then a size that does not fit the header.
Filtilstand undersoeg_fil(const QString &sti)
{
    Filtilstand t;
    const QFileInfo fi(sti);
    if (!har_adgang(sti, R_OK, S_IRUSR | S_IRGRP | S_IROTH)) {
        t.fejl = Filfejl::IkkeLaesbar;
        return t;
    }
    const qint64 stoerrelse = fi.size();
    if (stoerrelse == 0) {
        t.fejl = Filfejl::Tom;
        return t;
    }
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly)) {
        t.fejl = Filfejl::IkkeLaesbar;
        return t;
    }
    const QByteArray hoved = f.read(100);
    // The SQLite header is the first 100 bytes, and it starts with the 16-byte magic string
    // including its terminating NUL.
    if (hoved.size() < 100 || !hoved.startsWith(QByteArray("SQLite format 3\0", 16))) {
        t.fejl = Filfejl::IkkeSqlite;
        return t;
    }
    const auto *h = reinterpret_cast<const unsigned char *>(hoved.constData());
    qint64 sidestoerrelse = stort_endian(h + 16, 2);
    // A stored page size of 1 stands for 65536, which does not fit in the two header bytes.
    if (sidestoerrelse == 1)
        sidestoerrelse = 65536;
    const qint64 sider = stort_endian(h + 28, 4);
    // The page count in the header is only valid while its stamp matches the change counter.
    const bool antal_gyldigt = sider > 0 && stort_endian(h + 24, 4) == stort_endian(h + 92, 4);
    // With a page size of 4096 and a valid count of 10 pages, a file of 36864 bytes is reported as
    // Afkortet. A file of 40000 bytes fails because it is not a whole number of pages.
    if (sidestoerrelse < 512 || stoerrelse % sidestoerrelse != 0
        || (antal_gyldigt && stoerrelse < sider * sidestoerrelse)) {
        t.fejl = Filfejl::Afkortet;
        return t;
    }
    const QString mappe = fi.absolutePath();
    // Writing also needs a writable and enterable folder, since SQLite creates its journal beside
    // the database. Either failure opens the database read-only instead of refusing it.
    t.skrivebeskyttet = !har_adgang(sti, W_OK, S_IWUSR | S_IWGRP | S_IWOTH)
        || !har_adgang(mappe, W_OK | X_OK, S_IWUSR | S_IWGRP | S_IWOTH);
    return t;
}

QString filfejltekst(Filfejl fejl, const QString &sti)
{
    const QString navn = QDir::toNativeSeparators(sti);
    switch (fejl) {
    // Filfejl::Ingen yields an empty string.
    case Filfejl::Ingen: break;
    case Filfejl::Tom:
        return QStringLiteral("Databasen %1 er tom (0 byte), så der er ingen data i den. Den kan være blevet "
                              "afbrudt under en kopiering. Læg den seneste sikkerhedskopi af databasen på plads, "
                              "eller vælg en anden database.")
            .arg(navn);
    case Filfejl::IkkeLaesbar:
        return QStringLiteral("Databasen %1 kan ikke læses, fordi du ikke har adgang til filen. Bed den, der har "
                              "ansvaret for databasen, om læse- og skriveadgang til filen og mappen.")
            .arg(navn);
    case Filfejl::IkkeSqlite:
        return QStringLiteral("Filen %1 er ikke en Korvo-database. Kontrollér at det er den rigtige fil, eller "
                              "vælg en anden database.")
            .arg(navn);
    case Filfejl::Afkortet:
        return QStringLiteral("Databasen %1 er beskadiget: filen er kortere, end den skal være, og er "
                              "sandsynligvis ikke blevet kopieret helt. Læg den seneste sikkerhedskopi af "
                              "databasen på plads.")
            .arg(navn);
    }
    return {};
}

QString skrivebeskyttettekst(const QString &sti)
{
    return QStringLiteral("Databasen %1 er skrivebeskyttet eller ligger i en mappe, du ikke må skrive i. Korvo "
                          "åbner den derfor kun til læsning: du kan se og søge, men ikke gemme ændringer, og "
                          "databasen bliver hverken opgraderet eller komprimeret. Bed den, der har ansvaret for "
                          "databasen, om skriveadgang, hvis du skal registrere.")
        .arg(QDir::toNativeSeparators(sti));
}

QString adgangstekst(Adgang a)
{
    return QStringLiteral("Database-adgang: ")
        + (a == Adgang::Udelt ? QStringLiteral("Udelt") : QStringLiteral("Delt"));
}

// With a 400 MB database, less than 100 MB free stops the opening, 100 to 399 MB gives a warning,
// and 400 MB or more is fine. A negative ledig means the free space is unknown.
Pladsvurdering vurder_plads(qint64 stoerrelse, qint64 ledig)
{
    if (ledig < 0)
        return Pladsvurdering::Ok; // unknown: nothing to judge by
    if (double(ledig) < double(stoerrelse) / 4.0)
        return Pladsvurdering::Stop;
    if (ledig < stoerrelse)
        return Pladsvurdering::Advarsel;
    return Pladsvurdering::Ok;
}

QString megabytes(qint64 bytes)
{
    // Rounds to the nearest whole MB, so 1572864 bytes (1.5 MB) shows as 2. The Danish locale
    // groups thousands with a period, as in 1.024.
    const qint64 mb = qint64(std::llround(double(bytes) / 1048576.0));
    return QLocale(QLocale::Danish, QLocale::Denmark).toString(mb);
}

QString plads_stoptekst(qint64 stoerrelse, qint64 ledig, const QString &rod)
{
    return QStringLiteral("Der er kun ") + megabytes(ledig) + QStringLiteral(" MB ledig plads på ") + rod
        + QStringLiteral(" - det er for lidt til at Korvo kan køre uden risiko for pludselig at løbe tør for plads.")
        + QStringLiteral("\n\n") + QStringLiteral("Frigør mindst ") + megabytes(stoerrelse) + QStringLiteral(" MB på ")
        + rod + QStringLiteral(" - eller flyt databasen til et andet drev med bedre plads.");
}

QString plads_advarselstekst(qint64 stoerrelse, const QString &rod)
{
    return QStringLiteral(
               "For at sikre at Korvo kan køre problemfrit, skal der være mindst lige så meget ledig plads "
               "på det drev, hvor databasen ligger, som databasen fylder. Det er der ikke nu, så det er ikke "
               "muligt at komprimere databasen.")
        + QStringLiteral("\n\n") + QStringLiteral("Du bør snarest frigøre mindst ") + megabytes(stoerrelse)
        + QStringLiteral(" MB på ") + rod
        + QStringLiteral(" - eller flytte databasen til et andet drev med bedre plads.");
}

QString versionsfejltekst(const Version &database, const Version &program)
{
    // Only the major numbers appear, as this text is used only when they differ.
    return QStringLiteral(
               "Du prøver at åbne en database, der er beregnet til brug med version %1 af Korvo, med version %2.")
        .arg(database.major)
        .arg(program.major);
}

bool begivenhedsindeksering_afventer(const platform::IniFil &ini, const platform::Logfil *log)
{
    // A non-empty [Begivenheder] Index entry means an event indexing is pending. Its value is
    // logged when a log is given.
    const QString tabeller = ini.laes(QStringLiteral("Begivenheder"), QStringLiteral("Index"));
    if (!tabeller.isEmpty() && log)
        log->skriv(QStringLiteral("Korvo.ini beder om en indeksering af begivenheder ([Begivenheder] Index=%1).")
                       .arg(tabeller));
    return !tabeller.isEmpty();
}

void komprimer_fil(const QString &given_sti)
{
    // Through a link the rename would put a separate file in the link's place.
    const QString sti = QFileInfo(given_sti).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist.
    if (sti.isEmpty())
        throw KorvoFejl(KorvoFejl::FilFindesIkke, QStringLiteral("Databasen %1 findes ikke").arg(given_sti));
    const QString ny = sti + QStringLiteral(".ny");
    // VACUUM INTO refuses an existing non-empty target, so a leftover .ny file from an earlier
    // attempt is removed.
    QFile::remove(ny);
    {
        // Each database sits in its own block so that its handle is closed before the next step
        // reads or replaces the file.
        auto db = Database::aabn(sti);
        db->udfoer(QStringLiteral("VACUUM INTO ?1"), {ny});
    }
    {
        auto kontrol = Database::aabn(ny);
        const QString svar = kontrol->vaerdi(QStringLiteral("PRAGMA integrity_check")).toString();
        if (svar != QLatin1String("ok")) {
            // The check's handle is closed before the broken copy is deleted, and the original is
            // left untouched.
            kontrol.reset();
            QFile::remove(ny);
            throw KorvoFejl(KorvoFejl::SkemaFejl,
                            QStringLiteral("Den komprimerede database er ikke hel: %1").arg(svar));
        }
    }
    // Same permissions as the original, on disk before the rename, then an atomic swap.
    struct stat st = {};
    if (::stat(QFile::encodeName(sti).constData(), &st) == 0)
        ::chmod(QFile::encodeName(ny).constData(), st.st_mode & 07777);
    // The new file is flushed before the rename, and the folder is flushed after it so that the
    // rename itself survives a crash. The .ny file is in the same folder, so rename swaps the
    // files in one step.
    fsync_sti(ny);
    if (::rename(QFile::encodeName(ny).constData(), QFile::encodeName(sti).constData()) != 0)
        throw KorvoFejl(75, QStringLiteral("Den komprimerede database kunne ikke erstatte %1").arg(sti));
    fsync_sti(QFileInfo(sti).absolutePath());
}

void bestil_komprimering(Database &db)
{
    const qint64 laengde = QFileInfo(db.sti()).size();
    // Stores half the current size plus one, so the next opening's growth test fires. A 1000-byte
    // file stores 501, and 1000 exceeds 1.25 × 501 ≈ 626.
    saet_indstilling(db, QStringLiteral("komprimeret"), QString::number(laengde / 2 + 1));
}

std::optional<AabenDatabase> aabn_database(QString sti, AabningsMiljoe &m)
{
    Q_ASSERT(m.meddelelser);
    platform::Meddelelser &med = *m.meddelelser;
    bool valgt = false;

    // 1: a missing file lets the user choose another; the same when it cannot be opened as a path.
    status(m, QStringLiteral("Åbner databasen"));
    // Repeats until the path names an existing regular file. An empty answer from vaelg_database,
    // or no chooser at all, ends the opening. valgt records that the user picked the file, so it
    // is written to the ini later.
    while (sti.isEmpty() || !QFileInfo(sti).isFile()) {
        const QString ny = m.vaelg_database ? m.vaelg_database() : QString();
        if (ny.isEmpty())
            return std::nullopt;
        sti = QFileInfo(ny).absoluteFilePath();
        valgt = true;
    }
    // The name the user knows goes into Korvo.ini; everything else works on the file itself, so a
    // link and its target share one lock file and compaction replaces the target, not the link.
    const QString valgt_sti = sti;
    sti = QFileInfo(sti).canonicalFilePath();

    try {
        // Before anything is written: a file SQLite would misread, or one we may not write.
        const Filtilstand tilstand = undersoeg_fil(sti);
        if (tilstand.fejl != Filfejl::Ingen) {
            med.fejl(filfejltekst(tilstand.fejl, sti), TitelFejl);
            return std::nullopt;
        }

        status(m, QStringLiteral("Tjekker basens størrelse"));
        const qint64 stoerrelse = QFileInfo(sti).size();

        status(m, QStringLiteral("Tjekker ledig plads på drevet"));
        // diskplads is called without a null check, so the environment must provide it.
        const platform::Diskplads plads = m.diskplads(sti);
        bool plads_til_komprimering = true;
        switch (vurder_plads(stoerrelse, plads.ledig)) {
        case Pladsvurdering::Stop:
            med.advarsel(plads_stoptekst(stoerrelse, plads.ledig, plads.rod));
            return std::nullopt;
        case Pladsvurdering::Advarsel:
            med.advarsel(plads_advarselstekst(stoerrelse, plads.rod));
            plads_til_komprimering = false;
            break;
        case Pladsvurdering::Ok: break;
        }

        status(m, QStringLiteral("Åbner workspace"));
        status(m, QStringLiteral("Åbner eksklusivt"));
        AabenDatabase a;
        a.sti = sti;
        a.skrivebeskyttet = tilstand.skrivebeskyttet;
        // kun_eksklusiv asks for maintenance (upgrade and compaction), which a read-only database
        // can never allow.
        if (a.skrivebeskyttet && m.kun_eksklusiv) {
            med.fejl(QStringLiteral("Databasen %1 er skrivebeskyttet eller ligger i en mappe, du ikke må skrive i, "
                                    "så den kan hverken opgraderes eller komprimeres. Giv skriveadgang til filen og "
                                    "mappen, og prøv igen.")
                         .arg(QDir::toNativeSeparators(sti)),
                     TitelFejl);
            return std::nullopt;
        }
        a.laas = std::make_unique<platform::Laasefil>(platform::Laasefil::sti_for(sti), sti);
        // A read-only file never tries for the exclusive lock and goes straight to shared access.
        if (!a.skrivebeskyttet && a.laas->proev_eksklusiv()) {
            a.adgang = Adgang::Udelt;
        } else {
            if (m.kun_eksklusiv && a.laas->kun_laesning()) {
                med.fejl(QStringLiteral("Låsefilen %1 er skrivebeskyttet, så databasen kan hverken opgraderes eller "
                                        "komprimeres. Giv skriveadgang til låsefilen, og prøv igen.")
                             .arg(QDir::toNativeSeparators(platform::Laasefil::sti_for(sti))),
                         TitelFejl);
                return std::nullopt;
            }
            if (m.kun_eksklusiv) {
                med.fejl(QStringLiteral("Databasen %1 er åben i et andet program. Den kan kun opgraderes og "
                                        "komprimeres, når ingen andre bruger den.")
                             .arg(QDir::toNativeSeparators(sti)),
                         TitelFejl);
                return std::nullopt;
            }
            bool delt = false;
            // If the lock file cannot be made and the database is writable, the error is rethrown
            // to the outer catch. For a read-only database the lock is dropped and the opening
            // goes on as shared.
            try {
                delt = a.laas->delt();
            } catch (const KorvoFejl &) {
                // No lock file and no right to make one: nobody can write the file from here.
                if (!a.skrivebeskyttet)
                    throw;
                a.laas.reset();
                delt = true;
            }
            // delt() returning false means another program holds the file for updating or
            // compaction.
            if (!delt) {
                med.fejl(
                    QStringLiteral("Databasen er optaget af et andet program, der opdaterer eller komprimerer den. "
                                   "Prøv igen om lidt."),
                    TitelFejl);
                return std::nullopt;
            }
            a.adgang = Adgang::Delt;
        }
        a.db = a.skrivebeskyttet ? Database::aabn_til_laesning(sti) : Database::aabn(sti);
        // A valid SQLite file without brugeroplysninger is reported in the same way as a file that
        // is not a Korvo database.
        if (!a.db->tabel_findes(QStringLiteral("brugeroplysninger"))) {
            med.fejl(filfejltekst(Filfejl::IkkeSqlite, sti), TitelFejl);
            return std::nullopt;
        }
        vis_adgang(m, a.adgang);

        // Version check.
        const Version program = programmets_version();
        bool skal_opgradere = false;
        Version database = program;
        // A database without a version row is stamped with the program's version when it is
        // writable, and is not upgraded.
        if (!har_indstilling(*a.db, QStringLiteral("KorvoVersion"))) {
            // A database without a version is taken to be this program's own.
            if (!a.skrivebeskyttet)
                saet_indstilling(*a.db, QStringLiteral("KorvoVersion"), program.tekst());
        } else {
            const QString tekst = indstilling(*a.db, QStringLiteral("KorvoVersion"));
            const std::optional<Version> gemt = Version::fra_tekst(tekst);
            if (!gemt) {
                med.fejl(ugyldig_versionstekst(sti, tekst), TitelFejl);
                return std::nullopt;
            }
            database = *gemt;
            // A different major version is always refused. An older minor version means an
            // upgrade, and a newer one is refused only in maintenance mode.
            if (database.major != program.major) {
                med.fejl(versionsfejltekst(database, program), QStringLiteral("Programmet afsluttes"));
                return std::nullopt;
            }
            skal_opgradere = database < program;
            if (program < database && m.kun_eksklusiv) {
                med.fejl(QStringLiteral("Databasen %1 er på version %2, som er nyere end dette programs version %3. "
                                        "Den er ikke ændret; brug en nyere version af Korvo til at vedligeholde den.")
                             .arg(QDir::toNativeSeparators(sti), database.tekst(), program.tekst()),
                         TitelFejl);
                return std::nullopt;
            }
        }
        // A read-only database returns here without a web folder refresh, temporary table cleanup,
        // upgrade or compaction.
        if (a.skrivebeskyttet) {
            if (skal_opgradere) {
                med.fejl(QStringLiteral("Databasen %1 er skrivebeskyttet, men den skal opgraderes fra version %2 til "
                                        "%3, før denne version af Korvo kan bruge den. Bed den, der har ansvaret for "
                                        "databasen, om skriveadgang til filen og mappen, og start Korvo igen.")
                             .arg(QDir::toNativeSeparators(sti), database.tekst(), program.tekst()),
                         TitelFejl);
                return std::nullopt;
            }
            med.advarsel(skrivebeskyttettekst(sti));
            if (valgt && m.ini) {
                status(m, QStringLiteral("Skriver ini"));
                m.ini->skriv(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn"), valgt_sti);
            }
            return a;
        }

        if (valgt && m.ini) {
            status(m, QStringLiteral("Skriver ini"));
            m.ini->skriv(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn"), valgt_sti);
        }

        // The web folder is refreshed for shared access as well as exclusive.
        webmappe(m, *a.db, sti);

        // Cleanup, upgrade and compaction need the exclusive lock, since other programs may use
        // the database under shared access.
        if (a.adgang == Adgang::Udelt) {
            drop_midlertidige(*a.db);
            if (skal_opgradere) {
                Opgraderingsmiljoe om;
                om.webmappe = QFileInfo(sti).absolutePath() + QStringLiteral("/web/");
                om.konfigurationsmappe = m.programmappe + QStringLiteral("/konfiguration/");
                om.status = m.status;
                om.arbejdskopi_stoerrelse = m.arbejdskopi_stoerrelse;
                om.byg_begivenhedsindeks = m.byg_begivenhedsindeks;
                const Opgraderingsresultat r = opgrader(*a.db, database, om);
                a.opgraderet = r.stemplet;
                if (m.log) {
                    for (const QString &b : r.bemaerkninger)
                        m.log->skriv(QStringLiteral("Opgradering: ") + b);
                }
                if (!r.fejl.isEmpty()) {
                    if (m.log) {
                        for (const QString &f : r.fejl)
                            m.log->skriv(QStringLiteral("Opgradering: ") + f);
                    }
                    // The box shows at most the first ten errors; all of them go to the log.
                    med.advarsel(
                        QStringLiteral("Opdateringen af databasen til version %1 mødte %2 fejl, som er skrevet i "
                                       "Korvo.log:\n\n%3")
                            .arg(program.tekst())
                            .arg(r.fejl.size())
                            .arg(r.fejl.mid(0, 10).join(QLatin1Char('\n'))));
                }
            }

            // Compaction check.
            const QString gemt_str = indstilling(*a.db, QStringLiteral("komprimeret"));
            const qint64 nu = QFileInfo(sti).size();
            // Compaction is due when no size has been recorded, or when the file has grown past
            // 1.25 times the recorded size. A recorded 800 MB file becomes due above 1000 MB.
            const bool due = !har_indstilling(*a.db, QStringLiteral("komprimeret"))
                || double(nu) > 1.25 * platform::ledende_tal(gemt_str);
            const platform::Diskplads plads_nu = m.diskplads(sti);
            // Besides the space judged at the start, the free space now must be at least the
            // file's size, unless it is unknown.
            if (due && plads_til_komprimering && (plads_nu.ledig < 0 || plads_nu.ledig >= nu)) {
                status(m, QStringLiteral("Komprimerer databasen"));
                // The handle is closed because komprimer_fil replaces the file under it. After
                // reopening, the new size becomes the base for the next growth test.
                a.db.reset();
                komprimer_fil(sti);
                a.db = Database::aabn(sti);
                saet_indstilling(*a.db, QStringLiteral("komprimeret"), QString::number(QFileInfo(sti).size()));
                a.komprimeret = true;
                status(m, QStringLiteral("Åbner databasen"));
            }

            // Unless an indexing is pending or maintenance was asked for, the database is closed,
            // the lock is lowered to shared and the database reopened, so that other programs can
            // open it too.
            if (!m.indeksering_afventer && !m.kun_eksklusiv) {
                a.db.reset();
                a.laas->delt();
                a.db = Database::aabn(sti);
                a.adgang = Adgang::Delt;
                vis_adgang(m, a.adgang);
            }
        }
        return a;
    } catch (const KorvoFejl &f) {
        med.fejl(f.tekst(), TitelFejl);
        return std::nullopt;
    }
}

} // namespace korvo::db
