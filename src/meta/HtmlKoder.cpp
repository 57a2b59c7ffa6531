/*
 * Converts text to HTML text by replacing characters through a 256-slot table indexed by
 * Windows-1252 code. The table is built lazily from two sources: the special codes (ampersand,
 * angle brackets and some 128..159 punctuation) and the HTML 4 Latin-1 named entities for
 * 160..255. til_html maps each UTF-16 unit to a Windows-1252 code with windows1252_kode and swaps
 * it for the slot's text when that slot is not empty. html_entitet exposes a single slot, and
 * html_stilslut returns the tail of a closing bold, italic or underline tag.
 */
#include "meta/HtmlKoder.h"

#include <array>

namespace korvo::meta {

namespace {

// Holds only the part after "</". The index order is 0 = B, 1 = I, 2 = U, which html_stilslut
// relies on.
constexpr std::array<const char *, 3> Stilslut {"B>", "I>", "U>"};

// HTML 4's named entities for ISO 8859-1 160..255.
constexpr std::array<const char *, 96> Latin1Entiteter {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Pairs a Windows-1252 code with its replacement text. Some replacements are plain characters such
// as "'" or "--" rather than entities.
struct Saerkode
{
    int kode;
    const char *entitet;
};

// 153 gets its semicolon: without it "&trade" is not a complete entity.
constexpr Saerkode Saerkoder[] = {
    {38, "&amp;"}, {60, "&lt;"}, {62, "&gt;"},      {140, "&OElig;"}, {156, "&oelig;"}, {145, "'"},       {146, "'"},
    {147, "\""},   {148, "\""},  {149, "&middot;"}, {150, "\u2013"},  {151, "--"},      {153, "&trade;"},
};

// Unicode of Windows-1252 128..159 (0 where the code is undefined).
constexpr std::array<char16_t, 32> Cp1252Hoej {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Built on the first call and shared afterwards. Slots not filled stay as empty QStrings, which
// til_html treats as "copy the character unchanged". The special codes all lie below 160, so the
// Latin-1 loop never overwrites them. For example, i = 9 fills slot 169 with "&copy;".
const std::array<QString, 256> &entitetstabel()
{
    static const std::array<QString, 256> tabel = [] {
        std::array<QString, 256> t;
        for (const Saerkode &s : Saerkoder)
            t[static_cast<std::size_t>(s.kode)] = QString::fromUtf8(s.entitet);
        for (std::size_t i = 0; i < Latin1Entiteter.size(); ++i)
            t[160 + i] = QLatin1Char('&') + QLatin1String(Latin1Entiteter[i]) + QLatin1Char(';');
        return t;
    }();
    return tabel;
}

// Units below 256 count as their own code, so C1 control units 128..159 also land in the table's
// 128..159 slots. Higher units are searched in Cp1252Hoej, where a match at index i gives code 128
// + i. For example, U+2122 sits at index 25 and gives 153, which maps to "&trade;". U+0152 gives
// 140, which maps to "&OElig;". The zero entries can never match, because this branch only sees
// units of 256 and above. Unmatched units give -1.
int windows1252_kode(char16_t tegn)
{
    if (tegn < 256)
        return tegn;
    for (std::size_t i = 0; i < Cp1252Hoej.size(); ++i) {
        if (Cp1252Hoej[i] == tegn)
            return static_cast<int>(128 + i);
    }
    return -1;
}

} // namespace

QString html_stilslut(HtmlStil stil)
{
    return html_stilslut(static_cast<int>(stil));
}

// Any index outside 0..2 yields an empty string.
QString html_stilslut(int indeks)
{
    if (indeks < 0 || indeks >= static_cast<int>(Stilslut.size()))
        return {};
    return QLatin1String(Stilslut[static_cast<std::size_t>(indeks)]);
}

// Codes outside 0..255 yield an empty string, and so do codes in range that have no table entry.
QString html_entitet(int kode)
{
    if (kode < 0 || kode > 255)
        return {};
    return entitetstabel()[static_cast<std::size_t>(kode)];
}

// Reserves an eighth more than the input length for the growth entities cause. For example, "Æ&"
// becomes "&AElig;&amp;", since Æ is U+00C6, which is 198 and therefore Latin-1 slot 38.
QString til_html(QStringView tekst)
{
    const auto &tabel = entitetstabel();
    QString ud;
    ud.reserve(tekst.size() + tekst.size() / 8);
    for (const QChar c : tekst) {
        // Surrogate halves have no code and pass through in pairs.
        const int kode = windows1252_kode(c.unicode());
        // Characters with a code but no entry, such as ASCII letters or U+20AC (code 128), are
        // copied as they are.
        if (kode >= 0 && !tabel[static_cast<std::size_t>(kode)].isEmpty())
            ud += tabel[static_cast<std::size_t>(kode)];
        else
            ud += c;
    }
    return ud;
}

} // namespace korvo::meta
