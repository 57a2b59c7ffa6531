#include "app/ui/MDIForm1.h"
#include "db/Database.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStatusBar>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvo"));
    QApplication::setApplicationVersion(QStringLiteral(KORVO_VERSION));
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));

    // Danish texts on the standard buttons of message boxes and dialogs.
    QTranslator qt_dansk;
    if (qt_dansk.load(QLocale(QLocale::Danish), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_dansk);

    QCommandLineParser tolk;
    tolk.setApplicationDescription(QStringLiteral("Korvo - registrering for lokalarkiver og museer"));
    tolk.addHelpOption();
    tolk.addVersionOption();
    tolk.addOption({QStringLiteral("database"), QStringLiteral("Databasen der skal åbnes."), QStringLiteral("FIL")});
    tolk.addOption({QStringLiteral("ini"), QStringLiteral("Indstillingsfilen Korvo.ini."), QStringLiteral("FIL")});
    tolk.process(app);

    std::unique_ptr<korvo::db::Database> db;
    QString titel;
    if (tolk.isSet(QStringLiteral("database"))) {
        try {
            db = korvo::db::Database::aabn(tolk.value(QStringLiteral("database")));
            titel = QFileInfo(db->sti()).completeBaseName();
        } catch (const korvo::KorvoFejl &f) {
            QMessageBox::critical(nullptr, QStringLiteral("Fejl i Module1.Main. Programmet afsluttes"), f.tekst());
            return 1;
        }
    }

    korvo::app::MDIForm1 vindue(titel);
    if (db)
        vindue.statusBar()->showMessage(QStringLiteral("Database: ") + QDir::toNativeSeparators(db->sti()));
    vindue.show();
    return QApplication::exec();
}
