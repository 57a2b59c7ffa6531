#include "app/ui/Main.h"

#include "app/ui/FormBrugere.h"
#include "app/ui/FormSplash.h"
#include "app/ui/MDIForm1.h"
#include "app/ui/MeddelelsesBokse.h"
#include "db/Aabning.h"
#include "db/Database.h"
#include "elements/Genindeksering.h"
#include "elements/Indekstekst.h"
#include "meta/Feltkatalog.h"
#include "platform/IniFil.h"
#include "platform/Logfil.h"
#include "records/ui/Postvinduer.h"
#include "session/Brugerindstillinger.h"
#include "session/Logind.h"
#include "session/SessionState.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QSysInfo>
#include <QTimer>

#include <csignal>

namespace korvo::app {

namespace {

// A terminate signal (log-out, shutdown) closes the main window the normal way, so logud and
// the last position are written.
volatile std::sig_atomic_t afslut_signal = 0;
void ved_signal(int)
{
    afslut_signal = 1;
}

const QString TitelMain = QStringLiteral("Fejl i Module1.Main. Programmet afsluttes");

// Back to where the user left off: the bookmark without description.
std::pair<int, qint64> sidste_position(session::SessionState &s)
{
    db::Saetning b(s.db(),
                   QStringLiteral("SELECT tabel, idnummer FROM bogmaerker WHERE bruger = ?1 AND beskrivelse IS NULL "
                                  "ORDER BY autonr DESC LIMIT 1"));
    b.bind(1, s.bruger);
    std::pair<int, qint64> p {-1, 0};
    if (b.trin())
        p = {int(b.heltal(0)), b.heltal(1)};
    b.nulstil();
    return p;
}

} // namespace

std::unique_ptr<QFileDialog> databasevaelger()
{
    auto d = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Vælg database"), QDir::homePath(),
                                           QStringLiteral("Korvo-databaser (*.korvo);;Alle filer (*)"));
    d->setFileMode(QFileDialog::ExistingFile);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    // Our own dialog, so the folder button can go; read-only takes "Ny mappe" out of the menu too.
    d->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    if (auto *ny_mappe = d->findChild<QWidget *>(QStringLiteral("newFolderButton")))
        ny_mappe->hide();
    return d;
}

int Main(const QStringList &argumenter)
{
    QCommandLineParser tolk;
    tolk.setApplicationDescription(QStringLiteral("Korvo - registrering for lokalarkiver og museer"));
    tolk.addHelpOption();
    tolk.addVersionOption();
    tolk.addOption({QStringLiteral("database"),
                    QStringLiteral("Databasen der skal åbnes (i stedet for den i Korvo.ini)."), QStringLiteral("FIL")});
    tolk.addOption({QStringLiteral("ini"), QStringLiteral("Indstillingsfilen Korvo.ini."), QStringLiteral("FIL")});
    tolk.process(argumenter);

    session::SessionState s;
    MeddelelsesBokse meddelelser;

    // 1: the log-in window with its status line.
    FormSplash splash(QStringLiteral(KORVO_VERSION), meddelelser);
    splash.show();
    splash.raise();
    meddelelser.saet_foraelder(&splash);
    QApplication::processEvents();

    try {
        // 2: paths.
        s.programmappe = QCoreApplication::applicationDirPath();
        const QString ini_valg = tolk.value(QStringLiteral("ini"));
        s.inimappe = platform::ini_mappe(s.programmappe, ini_valg);
        s.ini = std::make_unique<platform::IniFil>(ini_valg.isEmpty() ? s.inimappe + QStringLiteral("/Korvo.ini")
                                                                      : QFileInfo(ini_valg).absoluteFilePath());
        s.log = std::make_unique<platform::Logfil>(s.inimappe + QStringLiteral("/Korvo.log"));

        // 3–5: system information and the metadata.
        splash.vent(QStringLiteral("Indlæser variable"));
        s.maskine = QSysInfo::machineHostName();
        meta::feltvariable();

        // 6: læs_ini.
        s.databasesti = tolk.isSet(QStringLiteral("database"))
            ? QFileInfo(tolk.value(QStringLiteral("database"))).absoluteFilePath()
            : s.ini->laes(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn"));
        s.sidste_login = int(s.ini->laes_tal(QStringLiteral("Login"), QStringLiteral("SidsteLogin")));

        // 7: open the database.
        db::AabningsMiljoe m;
        m.meddelelser = &meddelelser;
        m.ini = s.ini.get();
        m.log = s.log.get();
        m.programmappe = s.programmappe;
        m.status = [&](const QString &t) { splash.vent(t); };
        m.vis_adgang = [&](db::Adgang a) { splash.saet_adgang(db::adgangstekst(a)); };
        m.vaelg_database = [&] {
            splash.hide();
            const std::unique_ptr<QFileDialog> vaelger = databasevaelger();
            const QString valgt = vaelger->exec() == QDialog::Accepted && !vaelger->selectedFiles().isEmpty()
                ? vaelger->selectedFiles().constFirst()
                : QString();
            splash.show();
            return valgt;
        };
        m.indeksering_afventer = db::begivenhedsindeksering_afventer(*s.ini, s.log.get());
        m.byg_begivenhedsindeks = elements::indekser_alt;
        std::optional<db::AabenDatabase> aaben = db::aabn_database(s.databasesti, m);
        if (!aaben)
            return 1;
        s.database = std::move(*aaben);
        s.databasesti = s.database.sti;

        // 8–10: the title (the user names are read after log-in).
        splash.vent(QString());
        s.programtitel = session::laes_programtitel(s.db());
        splash.saet_titel(s.programtitel);

        // 11–12: log-in.
        splash.brugerregister = [&] {
            try {
                if (!session::brugerregister_foer_logind(s.db()))
                    return; // an administrator with a password exists: the register opens only after log-in
                s.brugernavne = session::laes_brugernavne(s.db());
            } catch (const KorvoFejl &f) {
                meddelelser.fejl(f.tekst(), QStringLiteral("Fejl i FormSplash.Form_KeyDown"));
                return;
            }
            // The register opens to make a first administrator; the program stops when it closes.
            FormBrugere f(s.db(), meddelelser, 0, s.brugernavne, &splash);
            f.exec();
            splash.close();
        };
        session::Logind logind(s.db());
        s.bruger = splash.log_ind(logind, session::logindliste(s.db()), s.sidste_login);
        if (s.bruger <= 0 || splash.stop_anmodet())
            return 0;
        s.brugernavne = session::laes_brugernavne(s.db());

        // 13–14: logon row, SidsteLogin, the user's row.
        // A read-only database keeps no log-on row.
        if (!s.database.skrivebeskyttet)
            s.logonnr = session::registrer_logon(s.db(), s.bruger, s.maskine, QDateTime::currentDateTime());
        s.ini->skriv(QStringLiteral("Login"), QStringLiteral("SidsteLogin"), QString::number(s.bruger));
        s.rettigheder
            = s.db().vaerdi(QStringLiteral("SELECT rettigheder FROM brugere WHERE autonr = ?1"), {s.bruger}).toInt();

        // 15: the record windows' font.
        if (!QFontDatabase::families().contains(QStringLiteral("Verdana"), Qt::CaseInsensitive))
            s.skrifttype = QStringLiteral("arial");

        // 16: the user's settings. (The search plan's scratch tables come with the search.)
        session::Indstillingsmiljoe im;
        im.databasesti = s.databasesti;
        im.log = s.log.get();
        s.indstillinger = session::brugerindstillinger(s.db(), s.bruger, im);
        s.organisering = s.indstillinger.organisering;

        // 17–20: register caches, templates, record caches and disposition lists open here as
        // their modules join the program.

        // 21–22: the main window with the record windows in the user's organisation and layout.
        splash.vent(QStringLiteral("Tegner vinduer"));
        MDIForm1 hoved(s, meddelelser);
        // The way out, whatever closes the window: logud and the last position.
        hoved.ved_afslutning = [&] {
            if (s.database.skrivebeskyttet)
                return;
            try {
                const auto [tabel, nr]
                    = hoved.postvinduer() ? hoved.postvinduer()->sidste_position() : std::pair<int, qint64> {-1, 0};
                session::registrer_logud(s.db(), s.logonnr, s.bruger, tabel, nr, QDateTime::currentDateTime());
            } catch (const KorvoFejl &f) {
                meddelelser.fejl(f.tekst(), QStringLiteral("Fejl i MDIForm1.MDIForm_Unload"));
            }
        };
        meddelelser.saet_foraelder(&hoved);
        splash.close();
        hoved.show();
        std::signal(SIGTERM, ved_signal);
        std::signal(SIGINT, ved_signal);
        QTimer signalur;
        QObject::connect(&signalur, &QTimer::timeout, &hoved, [&] {
            // Once per signal: the timer keeps running under the save question closing asks.
            if (afslut_signal) {
                afslut_signal = 0;
                hoved.close();
            }
        });
        signalur.start(200);
        hoved.start();

        // 24: the last position.
        const auto [tabel, nr] = sidste_position(s);
        hoved.gaa_til(tabel, nr);

        // 25: a pending event indexing ends the run once it is done.
        if (!s.database.skrivebeskyttet
            && elements::koer_afventende_indeksering(s.db(), *s.ini, [&](const QString &t) { hoved.vent(t); })) {
            meddelelser.information(elements::indeksering_afsluttet_tekst());
            hoved.close();
            return 0;
        }
        return QApplication::exec();
    } catch (const KorvoFejl &f) {
        QMessageBox::critical(nullptr, TitelMain, f.tekst());
        return 1;
    }
}

} // namespace korvo::app
