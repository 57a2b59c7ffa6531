#include "app/ui/Standardknapper.h"

#include <cstring>

namespace korvo::app {

QString Standardknapper::translate(const char *kontekst, const char *kilde, const char *, int) const
{
    // The button texts of the toolkit's dialogs come from its platform theme (the GNOME theme
    // has its own, with accelerators).
    if (!kontekst || !kilde
        || (std::strcmp(kontekst, "QPlatformTheme") != 0 && std::strcmp(kontekst, "QGnomeTheme") != 0))
        return {};
    struct Tekst
    {
        const char *kilde;
        const char *dansk;
    };
    static const Tekst Tekster[] = {
        {"OK", "OK"}, {"Cancel", "Annullér"}, {"Yes", "Ja"}, {"No", "Nej"}, {"Retry", "Forsøg igen"}, {"Close", "Luk"},
    };
    const bool genvej = kilde[0] == '&';
    const char *uden = genvej ? kilde + 1 : kilde;
    for (const Tekst &t : Tekster)
        if (std::strcmp(uden, t.kilde) == 0)
            return (genvej ? QStringLiteral("&") : QString()) + QString::fromUtf8(t.dansk);
    return {};
}

} // namespace korvo::app
