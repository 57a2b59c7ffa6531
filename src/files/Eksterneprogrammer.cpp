#include "files/Eksterneprogrammer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

namespace korvo::files {

Programkald aabn_med(const QString &program, const QString &fil)
{
    const QFileInfo fi(fil);
    return {program, {fi.absoluteFilePath()}, fi.absolutePath()};
}

std::optional<Programkald> udskriv(const QString &fil, const std::function<QString(const QString &)> &find_program)
{
    const QString lp = find_program ? find_program(QStringLiteral("lp")) : QString();
    if (lp.isEmpty())
        return std::nullopt;
    const QFileInfo fi(fil);
    // "--" ends the options: a file named like an option is still a file.
    return Programkald {lp, {QStringLiteral("--"), fi.absoluteFilePath()}, fi.absolutePath()};
}

QList<Egenskab> filegenskaber(const QString &fil)
{
    const QFileInfo fi(fil);
    if (!fi.exists())
        return {};
    const QLocale dansk(QLocale::Danish, QLocale::Denmark);
    const auto tid = [&](const QDateTime &d) {
        return d.isValid() ? dansk.toString(d, QStringLiteral("d. MMMM yyyy HH:mm:ss")) : QStringLiteral("Ukendt");
    };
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
