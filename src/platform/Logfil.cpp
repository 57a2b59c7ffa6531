/*
 * Appends time-stamped lines to a log file, opening and closing the file on every call.
 */
#include "platform/Logfil.h"

#include <QDateTime>
#include <QFile>

namespace korvo::platform {

Logfil::Logfil(QString sti)
    : m_sti(std::move(sti))
{
}

void Logfil::skriv(const QString &tekst) const
{
    QFile f(m_sti);
    // When the file cannot be opened the line is dropped without a word.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString linje = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QStringLiteral("  ") + tekst + QLatin1Char('\n');
    f.write(linje.toUtf8());
}

} // namespace korvo::platform
