/*
 * Runs the two event repairs and turns the order repair's counts into the Danish sentence the user
 * reads. Both entry points check first that the rights allow changing records and throw before the
 * database is touched. The order repair's counts come back as an elements::Reparation, which
 * raekkefoelge_resultat joins into one sentence.
 */
#include "app/Begivenhedsreparation.h"

#include "elements/Indekstekst.h"
#include "platform/KorvoFejl.h"
#include "session/Rettigheder.h"

#include <QStringList>

namespace korvo::app {

namespace {

// Throws KorvoFejl with UgyldigHandling when the rights do not include AendrePoster, so a repair
// without that right stops before any read or write.
void kraev_rettigheder(int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, session::ingen_rettigheder_funktion_tekst());
}

// Picks the singular only for exactly one: antal(1, "adresse", "adresser") gives "1 adresse", and
// antal(3, ...) gives "3 adresser".
QString antal(int n, const char *ental, const char *flertal)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? ental : flertal);
}

} // namespace

QString raekkefoelge_resultat(const elements::Reparation &r)
{
    QStringList rettet;
    if (r.begivenheder > 0)
        rettet << antal(r.begivenheder, "begivenhed", "begivenheder");
    if (r.elementer > 0)
        rettet << antal(r.elementer, "element", "elementer");
    if (r.tilknytninger > 0)
        rettet << antal(r.tilknytninger, "samlingstilknytning", "samlingstilknytninger");
    if (r.adresser > 0)
        rettet << antal(r.adresser, "adresse", "adresser");
    if (rettet.isEmpty())
        return QStringLiteral("Rækkefølgen i begivenhederne var i orden. Intet er ændret.");
    // The last part is taken off and joined with "og" after the others are joined with commas. For
    // the parts "2 begivenheder", "1 element" and "4 adresser" this gives "2 begivenheder, 1
    // element og 4 adresser". A single part stands alone.
    QString liste = rettet.takeLast();
    if (!rettet.isEmpty())
        liste = rettet.join(QStringLiteral(", ")) + QStringLiteral(" og ") + liste;
    return QStringLiteral("Rækkefølgen i begivenhederne er repareret. Nyt nummer fik: ") + liste + QLatin1Char('.');
}

QString reparer_raekkefoelge(db::Database &db, int rettigheder, const elements::Statuslinje &status)
{
    kraev_rettigheder(rettigheder);
    // The rights are checked here and then passed on to elements::reparer_raekkefoelge as well.
    return raekkefoelge_resultat(elements::reparer_raekkefoelge(db, rettigheder, status));
}

QString reparer_indeksering(db::Database &db, int rettigheder, const elements::Statuslinje &status)
{
    kraev_rettigheder(rettigheder);
    // The message is fixed. Nothing returned by indekser_tabeller goes into it.
    elements::indekser_tabeller(db, {0, 1, 2, 4, 5}, status);
    return QStringLiteral("Alle begivenheder er nu indekseret, så det er muligt at søge i dem med fritekstsøgning.");
}

} // namespace korvo::app
