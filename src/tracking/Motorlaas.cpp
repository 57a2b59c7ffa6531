/*
 * Wraps a database action in a retry loop for the busy-database error, asking the user between
 * attempts with the "Post låst" title and text built here.
 */
#include "tracking/Motorlaas.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

namespace korvo::tracking {

QString post_laast_titel(int forsoeg)
{
    QString titel = QStringLiteral("Post låst");
    // Attempt 1 gives "Post låst"; attempt 3 gives "Post låst  -  3. forsøg".
    if (forsoeg >= 2)
        titel += QStringLiteral("  -  ") + QString::number(forsoeg) + QStringLiteral(". forsøg");
    return titel;
}

QString post_laast_tekst()
{
    return QStringLiteral(
        "Posten er låst af en anden bruger, så dine ændringer kan ikke umiddelbart gemmes.\n"
        "Tryk Forsøg igen for at prøve at gemme ændringerne. Du kommer tilbage til denne dialogboks, hvis det "
        "mislykkes, og du kan blive ved med at forsøge, indtil den anden bruger bliver færdig med at redigere.\n"
        "Tryk Annullér for at smide dine ændringer væk og fortsætte arbejdet et andet sted i databasen.\n\n"
        "NB: Databasen låser ikke poster enkeltvis, men i større hukommelsesklodser. Derfor behøver det at være "
        "netop denne post, den anden bruger arbejder på - det kan også være en af \"naboerne\".");
}

bool med_genforsoeg(platform::Meddelelser *med, const std::function<void()> &handling)
{
    // The loop ends only by success, a cancel or a rethrow. The first failure is asked about as
    // attempt 1, the next as attempt 2.
    for (int forsoeg = 1;; ++forsoeg) {
        try {
            handling();
            return true;
        } catch (const KorvoFejl &f) {
            if (!f.erLaast() || !med)
                throw;
            // The transaction has rolled back: nothing is held while the user decides.
            if (!med->spoerg_forsoeg_igen(post_laast_tekst(), post_laast_titel(forsoeg)))
                return false;
        }
    }
}

} // namespace korvo::tracking
