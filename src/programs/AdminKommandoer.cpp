/*
 * Runs the korvo-admin command line. koer checks the command and its argument count, then hands
 * off to tjek, opgrader, eksporter, importer, or the new-database and demo builders, and turns a
 * KorvoFejl into exit code 2 with its description on the error stream. Usage errors go through
 * brug, which prints the help and returns 2. Konsolmeddelelser lets the normal database opening
 * talk to the console and notes whether it showed anything but information, which opgrader turns
 * into exit code 1. importer reuses opgrader as its upgrade step.
 */
#include "programs/AdminKommandoer.h"

#include "db/Aabning.h"
#include "db/Database.h"
#include "db/NyDatabase.h"
#include "db/Overfoersel.h"
#include "db/Skema.h"
#include "demo/DemoArkiv.h"
#include "elements/Indekstekst.h"
#include "platform/Logfil.h"
#include "platform/Meddelelser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

namespace korvo::admin {

namespace {

// Printed to the output stream for a help request and to the error stream after every usage error.
const char *hjaelp
    = "Brug: korvo-admin KOMMANDO FIL [TILVALG]\n"
      "\n"
      "Vedligeholdelse af en Korvo-database.\n"
      "\n"
      "Kommandoer:\n"
      "  ny FIL                        Opret en ny, tom database. En eksisterende fil overskrives aldrig.\n"
      "  tjek FIL                      Kontrollér filens integritet og skema. Skriver \"OK\" og slutter med 0,\n"
      "                                eller skriver fejlene og slutter med 1.\n"
      "  opgrader FIL                  Åbn databasen alene: ryd op, opgradér den til programmets version og\n"
      "                                komprimér den, når den er vokset. Nægter, mens andre har den åben.\n"
      "  demo FIL [--materiale N]      Opret en ny database med et dansk demo-arkiv (standard: 300\n"
      "                                materialeposter). Samme N giver samme fil.\n"
      "  eksporter FIL MAPPE [--json]  Skriv hver tabel i databasen til MAPPE som CSV (RFC 4180, UTF-8,\n"
      "                                overskriftslinje) eller med --json som JSON-linjer, og skemaets\n"
      "                                version i korvo-eksport.json. MAPPE skal være ny eller tom.\n"
      "  importer KILDE NY.korvo       Opret NY.korvo ud fra arkivets gamle Jet-fil (.mdb, læst med mdbtools)\n"
      "                                eller en mappe med én CSV-fil pr. tabel (fra mdb-export eller\n"
      "                                korvo-admin eksporter), og opgradér den til programmets version.\n"
      "                                Skriver en rapport pr. tabel. En eksisterende fil overskrives aldrig.\n"
      "  --help                        Vis denne hjælp.\n"
      "\n"
      "Slutkoder: 0 i orden, 1 fejl fundet ved tjek eller afviste rækker ved import, 2 forkert brug eller\n"
      "filfejl.\n";

// Writes the reason, a blank line and the help text to the error stream; returns 2 so callers can
// return its result directly.
int brug(QTextStream &fejl, const QString &besked)
{
    fejl << besked << "\n\n" << QString::fromUtf8(hjaelp);
    fejl.flush();
    return 2;
}

// Collects each integrity_check row that is not "ok", then the schema faults from tjek_skema;
// prints OK and returns 0 when there are none, else prints each finding and returns 1.
int tjek(const QString &sti, QTextStream &ud)
{
    auto db = db::Database::aabn(sti);
    QStringList fund;
    db::Saetning s(*db, QStringLiteral("PRAGMA integrity_check"));
    while (s.trin()) {
        const QString linje = s.vaerdi(0).toString();
        if (linje != QLatin1String("ok"))
            fund << QStringLiteral("Integritet: ") + linje;
    }
    fund << db::tjek_skema(*db);
    if (fund.isEmpty()) {
        ud << "OK\n";
        ud.flush();
        return 0;
    }
    for (const QString &f : fund)
        ud << f << '\n';
    ud.flush();
    return 1;
}

// Messages of the opening written to the console; questions are answered No.
class Konsolmeddelelser : public platform::Meddelelser
{
public:
    Konsolmeddelelser(QTextStream &ud, QTextStream &fejl)
        : m_ud(ud)
        , m_fejl(fejl)
    {
    }
    // Information goes to the output stream, warnings and errors to the error stream; anything but
    // information sets m_fejl_vist.
    void vis(Art art, const QString &tekst, const QString &titel) override
    {
        QTextStream &s = art == Art::Information ? m_ud : m_fejl;
        if (!titel.isEmpty())
            s << titel << ": ";
        s << tekst << '\n';
        s.flush();
        if (art != Art::Information)
            m_fejl_vist = true;
    }
    // Every question is shown as a warning and answered No, so it also sets m_fejl_vist; the
    // inherited Yes/No/Cancel and Retry questions therefore come out as cancel and no retry.
    bool spoerg(const QString &tekst, const QString &titel) override
    {
        vis(Art::Advarsel, tekst, titel);
        return false;
    }
    bool m_fejl_vist = false;

private:
    QTextStream &m_ud;
    QTextStream &m_fejl;
};

int opgrader(const QString &sti, QTextStream &ud, QTextStream &fejl)
{
    // A missing file is refused here with code 2, before any opening is tried.
    if (!QFileInfo(sti).isFile()) {
        fejl << "Fejl: Databasen " << sti << " findes ikke\n";
        fejl.flush();
        return 2;
    }
    Konsolmeddelelser med(ud, fejl);
    db::AabningsMiljoe m;
    m.meddelelser = &med;
    // Asks the opening for sole use of the database; as the help text says, the command refuses
    // while others have it open.
    m.kun_eksklusiv = true;
    m.byg_begivenhedsindeks = elements::indekser_alt;
    // Status texts become lines on the output stream; empty ones are skipped.
    m.status = [&](const QString &t) {
        if (!t.isEmpty()) {
            ud << t << '\n';
            ud.flush();
        }
    };
    // applicationDirPath needs an application object; when koer runs without one, the program
    // folder is left empty.
    const QString programmappe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    m.programmappe = programmappe;
    platform::Logfil log(QFileInfo(sti).absolutePath() + QStringLiteral("/Korvo.log"));
    m.log = &log;
    std::optional<db::AabenDatabase> a = db::aabn_database(QFileInfo(sti).absoluteFilePath(), m);
    // An opening that returns nothing ends the command with 2; what it had to say has already
    // reached the console through Konsolmeddelelser.
    if (!a)
        return 2;
    // The version the file carries now, not the one the upgrade aimed at: a failed stamp shows.
    const QString version
        = a->db
              ->vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion' "
                                      "AND Bruger = 0 ORDER BY Autonr LIMIT 1"))
              .toString();
    ud << "Databasen er på version " << version << (a->opgraderet ? " (opgraderet)" : "")
       << (a->komprimeret ? " og komprimeret" : "") << ".\n";
    ud.flush();
    // An upgrade that went through but showed a warning, error or question still exits with 1.
    return med.m_fejl_vist ? 1 : 0;
}

// One line per table: the name and a colon, left-aligned in 26 characters by the negative field
// width, then the read, written and refused counts, followed by each reason indented four spaces.
void skriv_rapport(const QList<db::Tabelrapport> &rapport, QTextStream &ud)
{
    for (const db::Tabelrapport &r : rapport) {
        ud << QStringLiteral("%1 læst %2, skrevet %3, afvist %4\n")
                  .arg(r.tabel + QLatin1Char(':'), -26)
                  .arg(r.laest)
                  .arg(r.skrevet)
                  .arg(r.afvist);
        for (const QString &a : r.aarsager)
            ud << "    " << a << '\n';
    }
    ud.flush();
}

db::Overfoerselsmiljoe overfoerselsmiljoe(QTextStream &fejl)
{
    db::Overfoerselsmiljoe m;
    // Progress goes to the error stream so the output stream holds only the report; the lambda
    // keeps a reference to that stream, which must outlive the returned environment.
    m.fremdrift = [&fejl](const QString &t) {
        fejl << t << '\n';
        fejl.flush();
    };
    return m;
}

int eksporter(const QStringList &argumenter, QTextStream &ud, QTextStream &fejl)
{
    // --json may stand anywhere after the command. Example: eksporter a.korvo --json ud leaves
    // rest as a.korvo and ud with json true; any count other than two is a usage error.
    QStringList rest = argumenter.mid(1);
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.size() != 2)
        return brug(fejl, QStringLiteral("eksporter skal have en databasefil og en mappe."));
    QElapsedTimer ur;
    ur.start();
    const QList<db::Tabelrapport> r
        = db::eksporter(rest.at(0), rest.at(1), json ? db::Eksportformat::JsonLinjer : db::Eksportformat::Csv,
                        overfoerselsmiljoe(fejl));
    skriv_rapport(r, ud);
    qint64 raekker = 0;
    for (const db::Tabelrapport &t : r)
        raekker += t.skrevet;
    // Elapsed time in seconds with one decimal: 2340 ms prints 2.3.
    ud << "Eksporteret " << r.size() << " tabeller med " << raekker << " rækker til " << rest.at(1) << " ("
       << QString::number(ur.elapsed() / 1000.0, 'f', 1) << " s).\n";
    ud.flush();
    return 0;
}

int importer(const QStringList &argumenter, QTextStream &ud, QTextStream &fejl)
{
    // The arguments are the command, the source and the new file; the new file is made absolute
    // before the import.
    if (argumenter.size() != 3)
        return brug(fejl, QStringLiteral("importer skal have en kilde og en ny databasefil."));
    const QString ny = QFileInfo(argumenter.at(2)).absoluteFilePath();
    db::Overfoerselsmiljoe m = overfoerselsmiljoe(fejl);
    // The normal opening with its upgrade steps, as korvo-admin opgrader runs it.
    // A step that failed (1) is a failed import too, not only a refused opening (2).
    m.aabn_og_opgrader = [&](const QString &sti) { return opgrader(sti, fejl, fejl) == 0; };
    m.byg_begivenhedsindeks = elements::indekser_alt;
    QElapsedTimer ur;
    ur.start();
    const db::Importresultat r = db::importer(argumenter.at(1), ny, m);
    skriv_rapport(r.tabeller, ud);
    qint64 afvist = 0, skrevet = 0;
    for (const db::Tabelrapport &t : r.tabeller) {
        afvist += t.afvist;
        skrevet += t.skrevet;
    }
    for (const QString &f : r.skemafejl)
        ud << "Skema: " << f << '\n';
    ud << "Databasen " << argumenter.at(2) << " er oprettet med " << skrevet << " rækker ("
       << QString::number(ur.elapsed() / 1000.0, 'f', 1) << " s)";
    if (afvist)
        ud << "; " << afvist << " rækker blev afvist (se ovenfor)";
    ud << ".\n";
    ud.flush();
    // Exits 1 when any row was refused or the schema check found faults, else 0.
    return afvist || !r.skemafejl.isEmpty() ? 1 : 0;
}

} // namespace

// Checks run in order: no arguments, a help request in any of three spellings (printed to the
// output stream, exit 0), a missing file name, then the command itself.
int koer(const QStringList &argumenter, QTextStream &ud, QTextStream &fejl)
{
    if (argumenter.isEmpty())
        return brug(fejl, QStringLiteral("Der mangler en kommando."));
    const QString kommando = argumenter.at(0);
    if (kommando == QLatin1String("--help") || kommando == QLatin1String("-h") || kommando == QLatin1String("hjælp")) {
        ud << QString::fromUtf8(hjaelp);
        ud.flush();
        return 0;
    }
    // Every command but help needs a file name, so an unknown command given alone is reported as
    // lacking a file name, not as unknown.
    if (argumenter.size() < 2)
        return brug(fejl, QStringLiteral("Kommandoen %1 skal have et filnavn.").arg(kommando));
    const QString sti = argumenter.at(1);

    try {
        if (kommando == QLatin1String("ny")) {
            if (argumenter.size() > 2)
                return brug(fejl, QStringLiteral("For mange argumenter til ny."));
            db::opret_ny_database(sti);
            ud << "Databasen " << sti << " er oprettet.\n";
            ud.flush();
            return 0;
        }
        if (kommando == QLatin1String("tjek")) {
            if (argumenter.size() > 2)
                return brug(fejl, QStringLiteral("For mange argumenter til tjek."));
            return tjek(sti, ud);
        }
        if (kommando == QLatin1String("opgrader")) {
            if (argumenter.size() > 2)
                return brug(fejl, QStringLiteral("For mange argumenter til opgrader."));
            return opgrader(sti, ud, fejl);
        }
        if (kommando == QLatin1String("eksporter"))
            return eksporter(argumenter, ud, fejl);
        if (kommando == QLatin1String("importer"))
            return importer(argumenter, ud, fejl);
        if (kommando == QLatin1String("demo")) {
            demo::DemoIndstillinger ind;
            // Options are read from the third argument on. A --materiale with no value after it
            // falls to the unknown-option branch; a value that is not a whole number or lies
            // outside 0 to 10,000,000 is a usage error.
            for (int i = 2; i < argumenter.size(); ++i) {
                if (argumenter.at(i) == QLatin1String("--materiale") && i + 1 < argumenter.size()) {
                    bool ok = false;
                    ind.materiale = argumenter.at(++i).toInt(&ok);
                    if (!ok || ind.materiale < 0 || ind.materiale > 10'000'000)
                        return brug(fejl, QStringLiteral("--materiale skal være et tal mellem 0 og 10000000."));
                } else {
                    return brug(fejl, QStringLiteral("Ukendt tilvalg: %1").arg(argumenter.at(i)));
                }
            }
            QElapsedTimer ur;
            ur.start();
            int sidst = -1;
            demo::lav_demo_database(sti, ind, [&](int pct) {
                // A progress line is written only when the tens digit changes: after 37, a call
                // with 41 prints "41 %" and a later 45 prints nothing.
                if (pct / 10 != sidst / 10) {
                    fejl << "  " << pct << " %\n";
                    fejl.flush();
                }
                sidst = pct;
            });
            ud << "Demo-arkivet " << sti << " er oprettet med " << ind.materiale << " materialeposter ("
               << QString::number(ur.elapsed() / 1000.0, 'f', 1) << " s).\n";
            ud.flush();
            return 0;
        }
    } catch (const KorvoFejl &f) {
        fejl << "Fejl: " << f.beskrivelse() << '\n';
        fejl.flush();
        return 2;
    }
    return brug(fejl, QStringLiteral("Ukendt kommando: %1").arg(kommando));
}

} // namespace korvo::admin
