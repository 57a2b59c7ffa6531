// The texts of datings: the canonical text of a period, the text of one point, and the Danish
// month names the parser and the windows share.
#pragma once

#include <QString>
#include <QStringView>

namespace korvo::dating {

// 1 to 12; anything else gives the empty text.
QString maanedsnavn(int maaned);
QString maanedsforkortelse(int maaned);
// The month (1-12) of a name or abbreviation, case ignored; 0 when it is neither.
int maaned_af_navn(QStringView ord);

// The canonical text of a period, the one stored in perioder.tekst and read back by the
// parser: "15. april 1923", "Ca. 1900 - 1950", "april - juni 1923", "1923 - Uafsluttet".
QString periodetekst(double dato1, bool usik1, double dato2, bool usik2);

// The text of one point: "Ca. 15. april 1923 kl 14:30", "?" for an unknown uncertain point,
// "Uafsluttet" for the open end.
QString punkttekst(double dato, bool usikker);

} // namespace korvo::dating
