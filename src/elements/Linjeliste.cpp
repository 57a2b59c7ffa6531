/*
 * Implements the 1-based line list: lines are appended in field order, and each lookup maps line
 * number nr to list index nr - 1 and uses 0 for "no line".
 */
#include "elements/Linjeliste.h"

#include "elements/Elementarter.h"
#include "platform/KorvoFejl.h"

namespace korvo::elements {

int Linjeliste::tilfoej(const Linje &l)
{
    m_linjer.append(l);
    return antal();
}

void Linjeliste::ryd()
{
    m_linjer.clear();
    m_valgt = 0;
}

const Linje &Linjeliste::linje(int nr) const
{
    if (nr < 1 || nr > antal())
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Linje %1 findes ikke i listen").arg(nr));
    return m_linjer.at(nr - 1);
}

int Linjeliste::linje_ved(int position) const
{
    int fundet = 0;
    for (int i = 0; i < antal(); ++i) {
        const Linje &l = m_linjer.at(i);
        if (!l.synlig)
            continue;
        if (l.start > position)
            break;
        fundet = i + 1;
    }
    return fundet;
}

int Linjeliste::find(int art, qint64 autonr) const
{
    for (int i = 0; i < antal(); ++i) {
        if (m_linjer.at(i).art == art && m_linjer.at(i).autonr == autonr)
            return i + 1;
    }
    return 0;
}

int Linjeliste::begivenhed_for(int nr) const
{
    if (nr < 1 || nr > antal() || !er_begivenhedselement(m_linjer.at(nr - 1).art))
        return 0;
    // Walks upward from the line above nr; index i - 1 is line i, so the first heading met is the
    // nearest one above.
    for (int i = nr - 1; i >= 1; --i) {
        if (m_linjer.at(i - 1).art == Begivenhed)
            return i;
    }
    return 0;
}

} // namespace korvo::elements
