// Program and database versions: major.minor.revision, as kept in the "KorvoVersion" setting.
#pragma once

#include <QString>

#include <compare>
#include <optional>

namespace korvo::db {

struct Version
{
    int major = 0;
    int minor = 0;
    int revision = 0;

    // "2.1.56"; a leading "Aktuel." is ignored. nullopt for anything else.
    static std::optional<Version> fra_tekst(const QString &tekst);
    QString tekst() const;
    auto operator<=>(const Version &) const = default;
};

// The version this program writes and upgrades to.
Version programmets_version();

} // namespace korvo::db
