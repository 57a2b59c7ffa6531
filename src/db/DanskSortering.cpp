#include "db/DanskSortering.h"

#include <QChar>
#include <QString>

#include <climits>
#include <cstdint>
#include <vector>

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

struct Moenstertegn
{
    enum Art { Tegn, EtVilkaarligt, Vilkaarligt } art;
    char32_t tegn;
};

} // namespace

bool like_dansk(std::string_view moenster, std::string_view tekst, char32_t escape)
{
    // Greedy matching with one remembered '%': time grows with pattern × text at worst, never
    // exponentially, whatever a user types.
    std::vector<Moenstertegn> m;
    for (size_t i = 0; i < moenster.size();) {
        char32_t c = naeste_tegn(moenster, i);
        if (escape != 0 && c == escape) {
            if (i >= moenster.size())
                return false;
            m.push_back({Moenstertegn::Tegn, fold_store_bogstaver(naeste_tegn(moenster, i))});
        } else if (c == U'%') {
            if (m.empty() || m.back().art != Moenstertegn::Vilkaarligt)
                m.push_back({Moenstertegn::Vilkaarligt, 0});
        } else if (c == U'_') {
            m.push_back({Moenstertegn::EtVilkaarligt, 0});
        } else {
            m.push_back({Moenstertegn::Tegn, fold_store_bogstaver(c)});
        }
    }
    std::vector<char32_t> t;
    t.reserve(tekst.size());
    for (size_t i = 0; i < tekst.size();)
        t.push_back(fold_store_bogstaver(naeste_tegn(tekst, i)));

    size_t pi = 0, ti = 0;
    size_t stjerne = SIZE_MAX, stjerne_t = 0;
    while (ti < t.size()) {
        if (pi < m.size() && m[pi].art == Moenstertegn::Vilkaarligt) {
            stjerne = pi++;
            stjerne_t = ti;
        } else if (pi < m.size() && (m[pi].art == Moenstertegn::EtVilkaarligt || m[pi].tegn == t[ti])) {
            ++pi;
            ++ti;
        } else if (stjerne != SIZE_MAX) {
            pi = stjerne + 1;
            ti = ++stjerne_t;
        } else {
            return false;
        }
    }
    while (pi < m.size() && m[pi].art == Moenstertegn::Vilkaarligt)
        ++pi;
    return pi == m.size();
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

} // namespace korvo::db
