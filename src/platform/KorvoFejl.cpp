#include "platform/KorvoFejl.h"

namespace korvo {

KorvoFejl::KorvoFejl(int nummer, QString beskrivelse)
    : m_nummer(nummer)
    , m_beskrivelse(std::move(beskrivelse))
    , m_what(tekst().toStdString())
{
}

QString KorvoFejl::tekst() const
{
    return QString::number(m_nummer) + QStringLiteral("  ") + m_beskrivelse;
}

bool KorvoFejl::erLaast() const noexcept
{
    // SQLITE_BUSY and SQLITE_LOCKED; errors from SQLite carry its primary code.
    return m_nummer == 5 || m_nummer == 6;
}

} // namespace korvo
