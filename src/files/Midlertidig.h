// A file beside the archive under a unique temporary name, removed when it goes out of scope
// unless the name was handed on (placing a copy links or renames it, so removing is right then).
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <utility>

namespace korvo::files {

struct Midlertidig
{
    QString sti;
    Midlertidig() = default;
    Midlertidig(const Midlertidig &) = delete;
    Midlertidig &operator=(const Midlertidig &) = delete;
    Midlertidig(Midlertidig &&a) noexcept
        : sti(std::exchange(a.sti, {}))
    {
    }
    Midlertidig &operator=(Midlertidig &&a) noexcept
    {
        std::swap(sti, a.sti);
        return *this;
    }
    ~Midlertidig()
    {
        if (!sti.isEmpty())
            QFile::remove(sti);
    }
    explicit operator bool() const { return !sti.isEmpty(); }
};

// An empty file "<rod>/.ny-XXXXXX.<ext>"; empty when it cannot be made.
inline Midlertidig midlertidig(const QString &rod, const QString &ext)
{
    QTemporaryFile f(rod + QStringLiteral("/.ny-XXXXXX.") + ext);
    f.setAutoRemove(false);
    Midlertidig m;
    if (f.open())
        m.sti = f.fileName();
    return m;
}

} // namespace korvo::files
