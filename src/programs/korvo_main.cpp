#include "app/ui/Korvoikon.h"
#include "app/ui/Main.h"
#include "app/ui/Standardknapper.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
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
    // Asked before the toolkit's translation: "Annullér", "Forsøg igen".
    korvo::app::Standardknapper knapper;
    QApplication::installTranslator(&knapper);
    QApplication::setWindowIcon(korvo::app::korvoikon());

    return korvo::app::Main(QApplication::arguments());
}
