// The dating language: free Danish text such as "15. april 1923", "ca. 1900 - 1950",
// "april - juni 1923" or "1923 - uafsluttet" read into the four values of a period. Pure: no
// database, no window; finding the period row is the caller's next step.
#pragma once

#include <QString>
#include <QStringView>

namespace korvo::dating {

struct Fortolkning
{
    enum class Art {
        Tom, // nothing to read: the advanced dialog takes over
        Dato, // a dating; dato1 <= dato2 unless a side is unknown
        IkkeDato, // not a date: look for a named period called navnesoeg
    };

    Art art = Art::Tom;
    double dato1 = 0;
    double dato2 = 0;
    bool usik1 = false;
    bool usik2 = false;
    QString tekst; // Dato: the canonical text of the period
    QString navnesoeg; // IkkeDato: the text before its first "(", trimmed
};

Fortolkning fortolk_datotekst(QStringView tekst);

} // namespace korvo::dating
