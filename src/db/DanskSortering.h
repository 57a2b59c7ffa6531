// Danish text comparison as the archive's registers expect it: case-insensitive, a–z before
// æ, ø, å; accents only break ties. Registered as the collation DANSK and used by like().
#pragma once

#include <QString>
#include <string_view>

namespace korvo::db {

// Bumped whenever the order changes, so indexes built with an older order can be rebuilt.
inline constexpr int DanskSorteringVersion = 1;

// <0, 0, >0 like strcmp; both sides UTF-8.
int sammenlign_dansk(std::string_view a, std::string_view b);
int sammenlign_dansk(const QString &a, const QString &b);

// Case-insensitive LIKE over Unicode: '%' any run, '_' one character, escape character (0 = none)
// makes the next character literal. Pattern and text are UTF-8.
bool like_dansk(std::string_view moenster, std::string_view tekst, char32_t escape);

// A user's search text with * and ? turned into a LIKE pattern for "LIKE ? ESCAPE '\'":
// literal %, _ and \ are escaped.
QString jokertegn_til_like(const QString &brugertekst);

} // namespace korvo::db
