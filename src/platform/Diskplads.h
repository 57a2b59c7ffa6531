// Free space on the drive that holds a path.
#pragma once

#include <QString>

namespace korvo::platform {

struct Diskplads
{
    QString rod; // the mount point that holds the path
    qint64 ledig = -1; // bytes available to this user, -1 when unknown
    qint64 total = -1;
};

Diskplads diskplads(const QString &sti);

} // namespace korvo::platform
