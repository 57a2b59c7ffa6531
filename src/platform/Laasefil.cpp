#include "platform/Laasefil.h"

#include "platform/KorvoFejl.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvo::platform {

QString Laasefil::sti_for(const QString &databasesti)
{
    return databasesti + QStringLiteral(".laas");
}

Laasefil::Laasefil(QString sti)
    : m_sti(std::move(sti))
{
}

Laasefil::~Laasefil()
{
    slip();
    if (m_fd >= 0)
        ::close(m_fd);
}

void Laasefil::aabn_fil()
{
    if (m_fd >= 0)
        return;
    m_fd = ::open(m_sti.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw KorvoFejl(
            70,
            QStringLiteral("Låsefilen %1 kan ikke åbnes: %2").arg(m_sti, QString::fromLocal8Bit(std::strerror(errno))));
}

bool Laasefil::laas(short type, bool vent)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
#ifdef F_OFD_SETLK
    const int cmd = vent ? F_OFD_SETLKW : F_OFD_SETLK;
#else
    const int cmd = vent ? F_SETLKW : F_SETLK;
#endif
    while (::fcntl(m_fd, cmd, &fl) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        throw KorvoFejl(
            70,
            QStringLiteral("Låsefilen %1 kan ikke låses: %2").arg(m_sti, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

bool Laasefil::proev_eksklusiv()
{
    aabn_fil();
    if (!laas(F_WRLCK, false))
        return false;
    m_tilstand = Tilstand::Eksklusiv;
    return true;
}

bool Laasefil::delt(int maks_ms)
{
    aabn_fil();
    // Polled rather than blocking, so a program stuck in its exclusive phase cannot hang us.
    QElapsedTimer ur;
    ur.start();
    while (!laas(F_RDLCK, false)) {
        if (ur.elapsed() >= maks_ms)
            return false;
        QThread::msleep(50);
    }
    m_tilstand = Tilstand::Delt;
    return true;
}

void Laasefil::slip()
{
    if (m_fd >= 0 && m_tilstand != Tilstand::Ingen)
        laas(F_UNLCK, false);
    m_tilstand = Tilstand::Ingen;
}

} // namespace korvo::platform
