// The Danish words archivists date by: decades ("1920'erne"), centuries ("1800-tallet"), parts
// of them ("midten af 1800-tallet"), seasons ("sommeren 1944"), parts of a year or month
// ("primo 1944", "ultimo maj 1944"), and open sides ("før 1900", "efter 1900"). Each is a
// period of plain DateNumbers; the canonical text of those values is the word again.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace korvo::dating {

struct Ordperiode
{
    double dato1 = 0;
    bool usik1 = false;
    double dato2 = 0;
    bool usik2 = false;
};

// The period a whole text names by one of the words, or nothing. "før" and "efter" are read by
// the parser, which knows how to read the date after them.
std::optional<Ordperiode> fortolk_periodeord(QStringView tekst);

// The word text of a period when its values are one of the word periods, else empty.
QString periodeord(double dato1, bool usik1, double dato2, bool usik2);

} // namespace korvo::dating
