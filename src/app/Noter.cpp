/*
 * Keeps the notes pad as one UTF-8 HTML file: a missing or unreadable file reads as empty text,
 * and a failed save throws KorvoFejl 75.
 */
#include "app/Noter.h"

#include "platform/KorvoFejl.h"

#include <QFile>
#include <QSaveFile>

namespace korvo::app {

QString notesti(const QString &inimappe)
{
    return inimappe + QStringLiteral("/noter.html");
}

QString laes_noter(const QString &sti)
{
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void gem_noter(const QString &sti, const QString &html)
{
    QSaveFile f(sti);
    // QSaveFile writes to a temporary file, and only commit() puts it in place, so a failed write
    // or commit leaves the old notes as they were.
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit())
        throw KorvoFejl(75, QStringLiteral("Notesblokken kunne ikke gemmes i %1: %2").arg(sti, f.errorString()));
}

} // namespace korvo::app
