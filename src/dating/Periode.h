// A row of perioder, and the current dating: the period that a dating field is being edited
// towards, which may not exist as a row yet.
#pragma once

#include <QString>

namespace korvo::dating {

struct Periode
{
    qint64 autonr = 0;
    QString navn;
    QString tekst;
    double dato1 = 0;
    double dato2 = 0;
    bool usik1 = false;
    bool usik2 = false;
    bool navngiven = false;
};

// What a field shows for the period: "<navn> (<tekst>)" for a named period, else the text.
QString visningstekst(const Periode &p);

struct AktuelDatering
{
    Periode periode; // autonr 0 while the period does not exist yet
    QString visningstekst;

    bool er_ny() const { return periode.autonr == 0; }
    void ryd();
    void indlaes(const Periode &p);
    // A period that is not stored yet, with the canonical text of its values.
    void saet_ny(double dato1, bool usik1, double dato2, bool usik2);
};

} // namespace korvo::dating
