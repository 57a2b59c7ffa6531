#include "platform/Laasefil.h"

#include "platform/KorvoFejl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvo::platform {

QString Laasefil::sti_for(const QString &databasesti)
{
    return databasesti + QStringLiteral(".laas");
}

Laasefil::Laasefil(QString sti, QString databasesti)
    : m_sti(std::move(sti))
    , m_databasesti(std::move(databasesti))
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
    const QByteArray sti = QFile::encodeName(m_sti);
    m_fd = ::open(sti.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const int fejl = errno; // the retry's "no such file" must not hide why the first open failed
    const bool ingen_adgang = m_fd < 0 && (fejl == EACCES || fejl == EROFS);
    if (ingen_adgang) {
        // A folder we may only read: an existing lock file still takes our shared lock.
        m_fd = ::open(sti.constData(), O_RDONLY | O_CLOEXEC);
        m_kun_laesning = m_fd >= 0;
    }
    if (m_fd < 0 && ingen_adgang)
        throw KorvoFejl(70,
                        QStringLiteral("Låsefilen %1 kan ikke oprettes, fordi du ikke må skrive i mappen. Bed den, "
                                       "der har ansvaret for databasen, om skriveadgang til mappen.")
                            .arg(QDir::toNativeSeparators(m_sti)));
    if (m_fd < 0)
        throw KorvoFejl(70,
                        QStringLiteral("Låsefilen %1 kan ikke åbnes: %2")
                            .arg(QDir::toNativeSeparators(m_sti), QString::fromLocal8Bit(std::strerror(fejl))));
    if (!m_kun_laesning)
        tag_databasens_rettigheder();
}

void Laasefil::tag_databasens_rettigheder()
{
    // As SQLite does for its journal: the creator's umask must not shut out the other users.
    struct stat db = {}, laas = {};
    if (m_databasesti.isEmpty() || ::stat(QFile::encodeName(m_databasesti).constData(), &db) != 0
        || ::fstat(m_fd, &laas) != 0)
        return;
    // Only root may give the file away; a user may still hand it to a group they are in.
    if (laas.st_uid != db.st_uid || laas.st_gid != db.st_gid)
        (void)!::fchown(m_fd, ::geteuid() == 0 ? db.st_uid : uid_t(-1), db.st_gid);
    const mode_t rw = db.st_mode & 0666;
    if ((laas.st_mode & 07777) != rw)
        (void)::fchmod(m_fd, rw); // not ours to change when another user made it: theirs is as good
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
    if (m_kun_laesning)
        return false;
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
