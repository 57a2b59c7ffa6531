// Danish text comparison as the archive's registers expect it: case-insensitive, a–z before
// æ, ø, å; accents only break ties. Registered as the collation DANSK and used by like().
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvo::db {

// Bumped whenever the order changes, so indexes built with an older order can be rebuilt.
inline constexpr int DanskSorteringVersion = 1;

// <0, 0, >0 like strcmp; both sides UTF-8.
int sammenlign_dansk(std::string_view a, std::string_view b);
int sammenlign_dansk(const QString &a, const QString &b);

// A LIKE pattern made ready once and then tried against many texts, as like() does for every row
// of a statement: case-insensitive over Unicode, '%' any run, '_' one character, the escape
// character (0 = none) makes the next character literal. Any line break (LF, CR LF, CR) matches
// any other, and counts as one character. Pattern and text are UTF-8. Matching time grows with
// pattern × text at worst, never exponentially, whatever a user types.
class LikeMoenster
{
public:
    LikeMoenster(std::string_view moenster, char32_t escape);

    bool passer(std::string_view tekst) const;
    char32_t escape() const { return m_escape; }

private:
    struct Stykke
    {
        std::uint32_t start; // in m_tegn
        std::uint32_t laengde;
    };

    template<class Tekst> bool passer_i(const Tekst &t, std::size_t n) const;

    char32_t m_escape;
    bool m_ugyldig = false; // ends in the escape character: matches nothing
    std::vector<char32_t> m_tegn; // folded; '_' as a mark no character has
    std::vector<Stykke> m_stykker; // the pattern split at '%': one more than there are '%'
    mutable std::vector<char32_t> m_tekst; // a non-ASCII text, decoded and folded: kept between rows
};

// One pattern, one text (a LikeMoenster made and used once).
bool like_dansk(std::string_view moenster, std::string_view tekst, char32_t escape);

// How many LikeMoenster this thread has made: like() makes one per statement, not per row.
std::uint64_t like_moenstre_lavet();

// A user's search text with * and ? turned into a LIKE pattern for "LIKE ? ESCAPE '\'":
// literal %, _ and \ are escaped.
QString jokertegn_til_like(const QString &brugertekst);

// A text as a pattern for "LIKE ? ESCAPE '\'" that matches only itself (case ignored): every
// %, _ and \ escaped.
QString like_bogstaveligt(const QString &tekst);

} // namespace korvo::db
