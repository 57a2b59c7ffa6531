/*
 * Derives what a field shows for a period and loads periods into the current dating. saet_ny
 * builds an unstored period with autonr 0 and gives it the canonical text periodetekst makes from
 * its four values.
 */
#include "dating/Periode.h"

#include "dating/DatoFormat.h"

namespace korvo::dating {

QString visningstekst(const Periode &p)
{
    if (!p.navngiven)
        return p.tekst;
    if (p.tekst.isEmpty())
        return p.navn;
    return p.navn + QStringLiteral(" (") + p.tekst + QLatin1Char(')');
}

void AktuelDatering::ryd()
{
    *this = AktuelDatering {};
}

void AktuelDatering::indlaes(const Periode &p)
{
    periode = p;
    visningstekst = dating::visningstekst(p);
}

void AktuelDatering::saet_ny(double dato1, bool usik1, double dato2, bool usik2)
{
    Periode p;
    p.dato1 = dato1;
    p.dato2 = dato2;
    p.usik1 = usik1;
    p.usik2 = usik2;
    p.tekst = periodetekst(dato1, usik1, dato2, usik2);
    indlaes(p);
}

} // namespace korvo::dating
