/*
 * Builds the local help page address and decides when the help window moves to a topic.
 */
#include "app/Hjaelp.h"

namespace korvo::app {

QString hjaelpefil(const QString &programmappe)
{
    return programmappe + QStringLiteral("/hjælp/Korvo hjælp.html");
}

QUrl hjaelpeadresse(const QString &programmappe, const QString &emne)
{
    QUrl u = QUrl::fromLocalFile(hjaelpefil(programmappe));
    // An empty topic gives the page without an anchor.
    if (!emne.isEmpty())
        u.setFragment(emne);
    return u;
}

bool Hjaelpestyring::nyt_emne(const QString &emne)
{
    if (emne == m_sidste)
        return false;
    m_sidste = emne;
    return true;
}

bool Hjaelpestyring::skal_vise(const QString &emne, bool hjaelpevindue_synligt, bool bedt_om)
{
    // nyt_emne runs before the bedt_om test, so a topic the user asked for is also remembered as
    // the last one.
    const bool nyt = nyt_emne(emne);
    if (bedt_om)
        return true;
    return nyt && m_foelger_med && hjaelpevindue_synligt;
}

} // namespace korvo::app
