#include "db/DanskSortering.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

namespace korvo::db {

namespace {

// Decodes one code point; invalid bytes are taken one by one as their own value, so the
// comparison stays total and deterministic on bad data.
char32_t naeste_tegn(std::string_view s, size_t &i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int laengde = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        laengde = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        laengde = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        laengde = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return b0;
    }
    if (i + laengde > s.size()) {
        ++i;
        return b0;
    }
    for (int k = 1; k < laengde; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += laengde;
    return cp;
}

char32_t fold_store_bogstaver(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

struct Vaegt
{
    char32_t primaer; // what decides the order
    char32_t sekundaer; // breaks ties: accents
};

// Primary weights leave room after 'z' for æ, ø, å (z*4+1..3); everything else is its folded
// code point times four, so non-letters keep their natural order around the letters.
Vaegt vaegt(char32_t c)
{
    c = fold_store_bogstaver(c);
    if (c < 0x80)
        return {c * 4, 0};
    constexpr char32_t z = U'z' * 4;
    switch (c) {
    case U'æ': return {z + 1, 0};
    case U'ä': return {z + 1, 1};
    case U'ø': return {z + 2, 0};
    case U'ö': return {z + 2, 1};
    case U'å': return {z + 3, 0};
    case U'ü': return {U'y' * 4, c};
    default: break;
    }
    // Letters with a decomposition sort with their base letter (é with e).
    const QString d = QChar::decomposition(c);
    if (!d.isEmpty()) {
        const char32_t basis = fold_store_bogstaver(d.at(0).unicode());
        if (basis < 0x80 && ((basis >= 'a' && basis <= 'z')))
            return {basis * 4, c};
    }
    return {c * 4, 0};
}

} // namespace

int sammenlign_dansk(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    int tiebreak = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {
            // ASCII fast path.
            const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (la != lb)
                return la < lb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const Vaegt va = vaegt(naeste_tegn(a, i));
        const Vaegt vb = vaegt(naeste_tegn(b, j));
        if (va.primaer != vb.primaer)
            return va.primaer < vb.primaer ? -1 : 1;
        if (tiebreak == 0 && va.sekundaer != vb.sekundaer)
            tiebreak = va.sekundaer < vb.sekundaer ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return tiebreak;
}

int sammenlign_dansk(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return sammenlign_dansk(std::string_view(ua.constData(), size_t(ua.size())),
                            std::string_view(ub.constData(), size_t(ub.size())));
}

namespace {

// '_' in a folded pattern: above every code point, so no text character equals it.
constexpr char32_t EtVilkaarligt = 0xFFFFFFFF;

thread_local std::uint64_t t_moenstre_lavet = 0;

// The folded form of the two-byte range, where the Danish letters live, looked up per character.
std::array<char32_t, 0x800> lav_foldetabel()
{
    std::array<char32_t, 0x800> t {};
    for (char32_t c = 0; c < t.size(); ++c)
        t[c] = fold_store_bogstaver(c);
    return t;
}

const std::array<char32_t, 0x800> Foldet = lav_foldetabel();

char32_t fold_ascii(unsigned char c)
{
    return unsigned(c - 'A') < 26u ? char32_t(c + 32) : char32_t(c);
}

// The next character folded; a line break of any kind (CR LF, CR, LF) is one LF.
char32_t naeste_foldede(std::string_view s, size_t &i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        if (b == '\r') {
            if (i < s.size() && s[i] == '\n')
                ++i;
            return U'\n';
        }
        return fold_ascii(b);
    }
    const char32_t c = naeste_tegn(s, i);
    return c < Foldet.size() ? Foldet[c] : fold_store_bogstaver(c);
}

// An all-ASCII text without CR is matched in place; others are decoded into a buffer first.
struct AsciiTekst
{
    const unsigned char *p;
    char32_t operator[](size_t i) const { return fold_ascii(p[i]); }
};

struct FoldetTekst
{
    const char32_t *p;
    char32_t operator[](size_t i) const { return p[i]; }
};

} // namespace

LikeMoenster::LikeMoenster(std::string_view moenster, char32_t escape)
    : m_escape(escape)
{
    ++t_moenstre_lavet;
    m_tegn.reserve(moenster.size());
    m_stykker.push_back({0, 0});
    for (size_t i = 0; i < moenster.size();) {
        size_t naeste = i;
        const char32_t c = naeste_tegn(moenster, naeste);
        if (escape != 0 && c == escape) {
            if (naeste >= moenster.size()) {
                m_ugyldig = true;
                return;
            }
            i = naeste;
            m_tegn.push_back(naeste_foldede(moenster, i));
        } else if (c == U'%') {
            i = naeste;
            m_stykker.push_back({std::uint32_t(m_tegn.size()), 0});
            continue;
        } else if (c == U'_') {
            i = naeste;
            m_tegn.push_back(EtVilkaarligt);
        } else {
            m_tegn.push_back(naeste_foldede(moenster, i));
        }
        ++m_stykker.back().laengde;
    }
}

bool LikeMoenster::passer(std::string_view tekst) const
{
    if (m_ugyldig)
        return false;
    const auto *b = reinterpret_cast<const unsigned char *>(tekst.data());
    const size_t n = tekst.size();
    size_t i = 0;
    while (i < n && b[i] < 0x80 && b[i] != '\r')
        ++i;
    if (i == n)
        return passer_i(AsciiTekst {b}, n);
    // Never more characters than bytes; the buffer only grows, so rows after the longest one
    // allocate nothing.
    if (m_tekst.size() < n)
        m_tekst.resize(n);
    char32_t *ud = m_tekst.data();
    size_t k = 0;
    for (size_t j = 0; j < i; ++j)
        ud[k++] = fold_ascii(b[j]);
    while (i < n)
        ud[k++] = naeste_foldede(tekst, i);
    return passer_i(FoldetTekst {ud}, k);
}

// The pieces between the '%' have fixed lengths: the first must stand at the start, the last at
// the end, and each one between at its leftmost place after the one before, which leaves the
// most room for the rest. No choice is ever taken back.
template<class Tekst> bool LikeMoenster::passer_i(const Tekst &t, size_t n) const
{
    const char32_t *m = m_tegn.data();
    auto passer_ved = [&](const Stykke &s, size_t pos) {
        for (std::uint32_t k = 0; k < s.laengde; ++k) {
            const char32_t p = m[s.start + k];
            if (p != EtVilkaarligt && p != t[pos + k])
                return false;
        }
        return true;
    };
    const Stykke &foerste = m_stykker.front();
    if (m_stykker.size() == 1)
        return n == foerste.laengde && passer_ved(foerste, 0);
    const Stykke &sidste = m_stykker.back();
    if (size_t(foerste.laengde) + sidste.laengde > n)
        return false;
    const size_t slut = n - sidste.laengde;
    if (!passer_ved(foerste, 0) || !passer_ved(sidste, slut))
        return false;
    size_t pos = foerste.laengde;
    for (size_t j = 1; j + 1 < m_stykker.size(); ++j) {
        const Stykke &s = m_stykker[j];
        if (s.laengde == 0)
            continue;
        const char32_t c0 = m[s.start];
        for (;; ++pos) {
            if (pos + s.laengde > slut)
                return false;
            if ((c0 == EtVilkaarligt || t[pos] == c0) && passer_ved(s, pos))
                break;
        }
        pos += s.laengde;
    }
    return true;
}

bool like_dansk(std::string_view moenster, std::string_view tekst, char32_t escape)
{
    return LikeMoenster(moenster, escape).passer(tekst);
}

std::uint64_t like_moenstre_lavet()
{
    return t_moenstre_lavet;
}

QString jokertegn_til_like(const QString &brugertekst)
{
    QString ud;
    ud.reserve(brugertekst.size() + 4);
    for (const QChar c : brugertekst) {
        switch (c.unicode()) {
        case '*': ud += QLatin1Char('%'); break;
        case '?': ud += QLatin1Char('_'); break;
        case '%':
        case '_':
        case '\\':
            ud += QLatin1Char('\\');
            ud += c;
            break;
        default: ud += c;
        }
    }
    return ud;
}

QString like_bogstaveligt(const QString &tekst)
{
    QString ud;
    ud.reserve(tekst.size() + 4);
    for (const QChar c : tekst) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            ud += QLatin1Char('\\');
        ud += c;
    }
    return ud;
}

} // namespace korvo::db
