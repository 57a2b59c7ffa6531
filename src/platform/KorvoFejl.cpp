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
    // SQLITE_BUSY = 5, SQLITE_LOCKED = 6, with or without extended bits.
    const int primaer = m_nummer & 0xff;
    return m_nummer < 256 * 256 && (primaer == 5 || primaer == 6) && m_nummer < 3000;
}

} // namespace korvo
