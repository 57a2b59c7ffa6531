/*
 * Parses and formats three-part version numbers, and gives the program's own version from the
 * KORVO_VERSION build constant.
 */
#include "db/Version.h"

#include <QStringList>

namespace korvo::db {

std::optional<Version> Version::fra_tekst(const QString &tekst)
{
    QString t = tekst.trimmed();
    // The prefix is 7 characters, so " Aktuel.2.1.56 " is trimmed and stripped to 2.1.56 and
    // parses as {2, 1, 56}.
    if (t.startsWith(QLatin1String("Aktuel."), Qt::CaseInsensitive))
        t = t.mid(7);
    const QStringList dele = t.split(QLatin1Char('.'));
    if (dele.size() != 3)
        return std::nullopt;
    Version v;
    bool ok1 = false, ok2 = false, ok3 = false;
    v.major = dele.at(0).toInt(&ok1);
    v.minor = dele.at(1).toInt(&ok2);
    v.revision = dele.at(2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || v.major < 0 || v.minor < 0 || v.revision < 0)
        return std::nullopt;
    return v;
}

QString Version::tekst() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

Version programmets_version()
{
    // The optional is dereferenced directly, so KORVO_VERSION must be in the form fra_tekst
    // accepts.
    return *Version::fra_tekst(QStringLiteral(KORVO_VERSION));
}

} // namespace korvo::db
