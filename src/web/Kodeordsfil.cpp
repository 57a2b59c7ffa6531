/*
 * Keeps FTP passwords in one JSON object file, keyed by "user@server", outside the shared
 * database. Each read parses the whole file again. gem rewrites the whole object through a fresh
 * owner-only file that is then renamed over the old one. flyt_kodeord_ud uses both to move a
 * password still held in the settings row into the file.
 */
#include "web/Kodeordsfil.h"

#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "web/Webindstillinger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvo::web {

namespace {

QString noegle(const QString &server, const QString &bruger)
{
    // Both parts are trimmed, so " u " and "host:21" give the key "u@host:21" however the settings
    // were typed.
    return bruger.trimmed() + QLatin1Char('@') + server.trimmed();
}

QJsonObject laes_alle(const QString &sti)
{
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing or unreadable file, or content that is not a JSON object, gives an empty object,
    // so laes then returns an empty string.
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

Kodeordsfil::Kodeordsfil(QString sti)
    : m_sti(std::move(sti))
{
}

QString Kodeordsfil::laes(const QString &server, const QString &bruger) const
{
    return laes_alle(m_sti).value(noegle(server, bruger)).toString();
}

void Kodeordsfil::gem(const QString &server, const QString &bruger, const QString &kode)
{
    QJsonObject alle = laes_alle(m_sti);
    if (kode.isEmpty())
        alle.remove(noegle(server, bruger));
    else
        alle.insert(noegle(server, bruger), kode);
    const QByteArray data = QJsonDocument(alle).toJson(QJsonDocument::Compact);
    QDir().mkpath(QFileInfo(m_sti).absolutePath());
    // O_EXCL below fails when the name already exists, so a file left by an interrupted save is
    // removed first.
    const QByteArray ny = QFile::encodeName(m_sti + QStringLiteral(".ny"));
    ::unlink(ny.constData());
    // Created 0600 from the start, so the password is never readable by others, not even briefly.
    const int fd = ::open(ny.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool ok = fd >= 0;
    if (ok) {
        // A short write counts as a failure, and fsync puts the data on disk before the rename
        // makes it the live file.
        ok = ::write(fd, data.constData(), std::size_t(data.size())) == data.size() && ::fsync(fd) == 0;
        // close runs even after a failed write, so the descriptor is always released.
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok || ::rename(ny.constData(), QFile::encodeName(m_sti).constData()) != 0) {
        ::unlink(ny.constData());
        throw KorvoFejl(KorvoFejl::FilFindesIkke,
                        QStringLiteral("Adgangskoden til webserveren kunne ikke gemmes i %1. Kontrollér at "
                                       "mappen findes og at du må skrive i den, og prøv så igen.")
                            .arg(QDir::toNativeSeparators(m_sti)));
    }
}

bool flyt_kodeord_ud(db::Database &db, Kodeordsfil &fil, const QString &programtitel)
{
    QString kode;
    const Webindstillinger w = laes_webindstillinger(db, programtitel, &kode);
    if (kode.isEmpty())
        return false;
    // The file first: a failure there leaves the row as it was.
    if (fil.laes(w.server, w.bruger).isEmpty())
        fil.gem(w.server, w.bruger, kode);
    // The row is written back from w, whose password was split off into kode; an entry already in
    // the file is kept, not overwritten.
    gem_webindstillinger(db, w);
    return true;
}

} // namespace korvo::web
