// The year fields of the record windows: "Automatisk" (the current year is put in when the
// record is saved) or a year typed by hand. A year outside 1950 … this year is allowed but
// coloured as a warning; anything else is refused and the field goes back to its stored value.
#pragma once

#include <QString>

namespace korvo::dating {

inline const QString AarstalsfeltAfvist = QStringLiteral(
    "Du må ikke skrive andet end årstal her - eller vælge Automatisk for altid at få indsat det aktuelle årstal. "
    "Feltet rettes nu tilbage til den oprindelige værdi.");

struct Aarstalsudfald
{
    enum class Art {
        Automatisk,
        Aar, // a plausible year
        Advarsel, // a year later than this one or before 1950: orange
        Afvist, // not a year: show AarstalsfeltAfvist and put the stored value back
    };
    Art art = Art::Afvist;
    int aar = 0;
};

Aarstalsudfald tjek_aarstalsfelt(const QString &tekst, int dette_aar);

} // namespace korvo::dating
