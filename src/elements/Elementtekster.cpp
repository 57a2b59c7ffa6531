/*
 * Builds the short texts of periods, categories, record references and file names from index data,
 * and decides whether a file element may be shown under an access rule.
 */
#include "elements/Elementtekster.h"

#include "elements/Elementarter.h"
#include "meta/Tabelnavne.h"

#include <algorithm>
#include <array>

namespace korvo::elements {

namespace {

// Indexed by a reference's relation 0, 1 or 2. Each label ends in a blank, so the table caption
// can follow directly.
constexpr std::array<const char *, 3> Henvisningstyper {"Se også ", "Overordnet ", "Underordnet "};

} // namespace

QString periodetekst(const Indekselement &e)
{
    if (!e.navn.isEmpty() && e.navn != e.periodetekst)
        return e.navn + QStringLiteral(" (") + e.periodetekst + QLatin1Char(')');
    return e.periodetekst;
}

QString kategoritekst(const Indekselement &e)
{
    // A code of "0" counts as no code: code 12 with name N reads "12  N", while code 0 reads just
    // "N".
    const bool kode = !e.kode.isEmpty() && e.kode != QStringLiteral("0");
    return kode ? e.kode + QStringLiteral("  ") + e.navn : e.navn;
}

QString henvisningsetiket(const Indekselement &e)
{
    // A relation outside 0 … 2 gives no label, only the lower-cased caption.
    const QString label = e.relation >= 0 && e.relation < qint64(Henvisningstyper.size())
        ? QString::fromUtf8(Henvisningstyper[std::size_t(e.relation)])
        : QString();
    return label + meta::tabelnavn(int(e.metode), meta::Navneform::Ental).toLower();
}

QString filnavn(const QString &sti)
{
    // Both separators are searched. With neither, i is -1 and the whole path comes back;
    // "a\b/c.jpg" gives "c.jpg".
    const qsizetype i = std::max(sti.lastIndexOf(QLatin1Char('\\')), sti.lastIndexOf(QLatin1Char('/')));
    return sti.mid(i + 1);
}

bool element_vises(const Indekselement &e, const Adgangsregel &regel)
{
    return e.art != Filhenvisning || regel.maa_se_fil(e.fil_adgang);
}

} // namespace korvo::elements
