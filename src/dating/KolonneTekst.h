// The text of a stored column value as the table view and the record displays show it.
#pragma once

#include "db/Skema.h"

#include <QString>
#include <QVariant>

namespace korvo::dating {

// Numbers as numbers ("0" when empty), yes/no as "0" or "1", a date-time as
// "15. april 1923 14:30:00" ("Udateret" for the empty date, no " 00:00:00" at midnight), and
// anything else as its text.
QString kolonne_tekst(const QVariant &vaerdi, db::KolonneType type);

} // namespace korvo::dating
