// DateNumbers: one point in time as a double, year + month/100 + day/10^4 + hour/10^6 +
// minute/10^8 + second/10^10. 0 is "no date", 1000000 the open end of an unfinished period.
#pragma once

#include <QDateTime>

namespace korvo::dating {

inline constexpr double ingen_dato = 0.0;
inline constexpr double uafsluttet = 1000000.0;

// Two DateNumbers closer than this are the same point. A second is 1e-10, so the window must
// stay well below that; it only absorbs the last-digit noise of values made by plain arithmetic.
inline constexpr double dato_tolerance = 1e-11;

// The pieces of a DateNumber. cifre is the count of fraction digits the decoding found
// (0, 2, 4 or 10): a month exists from 2, a day from 4, a time from 6.
struct DatoDele
{
    int aar = 0;
    int maaned = 0;
    int dag = 0;
    int time = 0;
    int minut = 0;
    int sekund = 0;
    int cifre = 0;

    bool har_maaned() const { return cifre >= 2; }
    bool har_dag() const { return cifre >= 4; }
    bool har_tid() const { return cifre >= 6; }
};

// The DateNumber of the pieces: the nearest double to the canonical decimal text, so the same
// date always gives the same bits. Pieces not given are 0; the fraction is added to the signed
// year (15 March 44 BCE is -43.9685).
double dato_tal(int aar, int maaned = 0, int dag = 0, int time = 0, int minut = 0, int sekund = 0);

// Decodes by the fraction digits, rounded to 10 places.
DatoDele del_dato_tal(double dato);

bool samme_dato_tal(double a, double b);

// 28 to 31. A negative (BCE) year n counts as |n| - 1 for the leap rule.
int dage_i_maaned(int maaned, int aar);

// The DateNumber of a moment, seconds included.
double dato_tal_for(const QDateTime &tidspunkt);
double dato_tal_nu();

} // namespace korvo::dating
