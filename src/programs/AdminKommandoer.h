// korvo-admin's commands: new database, check, demo archive. Kept out of main() so tests run them.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace korvo::admin {

// Exit codes: 0 fine, 1 the check found faults, 2 usage or file errors.
int koer(const QStringList &argumenter, QTextStream &ud, QTextStream &fejl);

} // namespace korvo::admin
