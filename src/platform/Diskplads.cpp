/*
 * Finds the volume that holds a path, using the parent folder when the path doesn't exist, and
 * reads its mount point and its free and total bytes. An invalid volume leaves the -1 defaults.
 */
#include "platform/Diskplads.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace korvo::platform {

Diskplads diskplads(const QString &sti)
{
    QFileInfo fi(sti);
    const QStorageInfo s(fi.exists() ? fi.absoluteFilePath() : fi.absolutePath());
    Diskplads d;
    if (!s.isValid())
        return d;
    d.rod = s.rootPath();
    d.ledig = s.bytesAvailable();
    d.total = s.bytesTotal();
    return d;
}

} // namespace korvo::platform
