/*
 * Maps rights levels 0–3 to names and answers permission questions by comparing the level with
 * fixed thresholds per action or access level.
 */
#include "session/Rettigheder.h"

namespace korvo::session {

QString rettighedsnavn(int niveau)
{
    switch (niveau) {
    case 0: return QStringLiteral("Gæst");
    case 1: return QStringLiteral("Medarbejder");
    case 2: return QStringLiteral("Betroet medarbejder");
    case 3: return QStringLiteral("Systemadministrator");
    default: return {};
    }
}

bool maa(int r, Handling h)
{
    switch (h) {
    case Handling::AendrePoster:
    case Handling::BrugeSoegeresultat:
    case Handling::OpretListeposter:
    case Handling::Laase: return r >= 1;
    case Handling::RetListeposter:
    case Handling::MenuerForBetroede: return r >= 2;
    case Handling::Brugerregister:
    case Handling::Webindstillinger:
    case Handling::SletTommeDispositionspunkter:
    case Handling::Nummerseriestyring: return r >= 3;
    }
    // Reached only for a value outside the enumeration, which is refused.
    return false;
}

bool maa_se_begivenhed(int r, int adgang)
{
    // Levels at or below 0 count as guest: a guest sees only access 0, staff see 0–2, and trusted
    // staff and above see all.
    if (r <= 0)
        return adgang == 0;
    if (r == 1)
        return adgang < 3;
    return true;
}

bool maa_se_fil(int r, int adgang)
{
    // For files, guests see access 0–1, staff see 0–3, and higher levels see all.
    if (r <= 0)
        return adgang < 2;
    if (r == 1)
        return adgang < 4;
    return true;
}

bool maa_laase_op(int r, int egen_bruger, int laaser, int laaserens_rettigheder)
{
    // When laaser is 0, any level from 1 up may unlock. Otherwise an administrator may, and
    // trusted staff only when the locker is below level 2, so level 2 may lift a level-1 lock but
    // not a level-2 one.
    if (laaser == 0)
        return r >= 1;
    // Whoever took a lock may lift it, whatever his rights are now.
    if (laaser == egen_bruger)
        return true;
    if (r >= 3)
        return true;
    return r == 2 && laaserens_rettigheder < 2;
}

QString ingen_rettigheder_tekst(bool med_punktum)
{
    return QStringLiteral("Du har ikke rettigheder til at foretage ændringer")
        + (med_punktum ? QStringLiteral(".") : QString());
}

QString ingen_rettigheder_felt_tekst()
{
    return QStringLiteral("Du har ikke rettigheder til at foretage ændringer i Korvo.");
}

QString ingen_rettigheder_funktion_tekst()
{
    return QStringLiteral("Du har ikke rettigheder til at bruge denne funktion.");
}

} // namespace korvo::session
