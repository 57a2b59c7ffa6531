/*
 * Sorts the typed text of a year field into Automatisk, a year, a warned year or a refusal.
 */
#include "dating/Aarstalsfelt.h"

namespace korvo::dating {

Aarstalsudfald tjek_aarstalsfelt(const QString &tekst, int dette_aar)
{
    const QString t = tekst.trimmed();
    if (t == u"Automatisk")
        return {Aarstalsudfald::Art::Automatisk, 0};
    // Digits only: "1975", not "1975,5", " 19 75" or "-1975".
    bool kun_cifre = !t.isEmpty() && t.size() <= 9;
    for (const QChar c : t)
        kun_cifre = kun_cifre && c >= u'0' && c <= u'9';
    if (!kun_cifre)
        return {Aarstalsudfald::Art::Afvist, 0};
    const int aar = t.toInt();
    // 1949 or dette_aar + 1 warns; 1950 and dette_aar itself do not.
    const bool advarsel = aar > dette_aar || aar < 1950;
    return {advarsel ? Aarstalsudfald::Art::Advarsel : Aarstalsudfald::Art::Aar, aar};
}

} // namespace korvo::dating
