/*
 * Builds a program call that passes the file's absolute path as its only argument, with the file's
 * folder as the working folder, and lists a file's properties as Danish label and value pairs
 * formatted in the Danish locale.
 */
#include "files/Eksterneprogrammer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

namespace korvo::files {

Programkald aabn_med(const QString &program, const QString &fil)
{
    const QFileInfo fi(fil);
    // The absolute path is used because the call may run from another working folder.
    return {program, {fi.absoluteFilePath()}, fi.absolutePath()};
}

QList<Egenskab> filegenskaber(const QString &fil)
{
    const QFileInfo fi(fil);
    if (!fi.exists())
        return {};
    const QLocale dansk(QLocale::Danish, QLocale::Denmark);
    const auto tid = [&](const QDateTime &d) {
        // A date the filesystem cannot give, such as a missing creation time, shows as "Ukendt".
        return d.isValid() ? dansk.toString(d, QStringLiteral("d. MMMM yyyy HH:mm:ss")) : QStringLiteral("Ukendt");
    };
    // "Skrivebeskyttet" is derived from isWritable, so it reflects whether the current user can
    // write the file.
    return {
        {QStringLiteral("Navn"), fi.fileName()},
        {QStringLiteral("Mappe"), fi.absolutePath()},
        {QStringLiteral("Størrelse"), dansk.toString(fi.size()) + QStringLiteral(" byte")},
        {QStringLiteral("Type"), QMimeDatabase().mimeTypeForFile(fi).comment()},
        {QStringLiteral("Oprettet"), tid(fi.birthTime())},
        {QStringLiteral("Ændret"), tid(fi.lastModified())},
        {QStringLiteral("Skrivebeskyttet"), fi.isWritable() ? QStringLiteral("Nej") : QStringLiteral("Ja")},
    };
}

} // namespace korvo::files
