// Handing a file to programs outside Korvo ("Åbn med", the external viewer) and describing it
// ("Egenskaber"). A program is always started with the path as one argument of its own, never
// through a shell, so no file name can become a command.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvo::files {

struct Programkald
{
    QString program;
    QStringList argumenter;
    QString mappe; // the working folder: the file's own
};

// The file opened by a program the user chose.
Programkald aabn_med(const QString &program, const QString &fil);

struct Egenskab
{
    QString navn;
    QString vaerdi;
};

// Name, folder, size, type, dates and write protection of a file, in Danish; empty when the
// file does not exist.
QList<Egenskab> filegenskaber(const QString &fil);

} // namespace korvo::files
