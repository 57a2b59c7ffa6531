/*
 * Holds a reader's rights level and a web-export flag, and answers visibility questions through
 * the session rules; during a web export the guest level replaces the reader's level.
 */
#include "elements/Adgangsregel.h"

#include "session/Rettigheder.h"

namespace korvo::elements {

Adgangsregel::Adgangsregel(int rettigheder, bool webeksport)
    : m_rettigheder(rettigheder)
    , m_webeksport(webeksport)
{
}

Adgangsregel Adgangsregel::alt()
{
    return Adgangsregel(int(session::Rettighed::Systemadministrator));
}

int Adgangsregel::rettigheder() const
{
    // Both visibility checks go through here, so a web export sees exactly what a guest sees.
    return m_webeksport ? int(session::Rettighed::Gaest) : m_rettigheder;
}

bool Adgangsregel::maa_se_begivenhed(int adgang) const
{
    return session::maa_se_begivenhed(rettigheder(), adgang);
}

bool Adgangsregel::maa_se_fil(int adgang) const
{
    return session::maa_se_fil(rettigheder(), adgang);
}

} // namespace korvo::elements
