// The register windows the event editor opens from its choosers and plus buttons. The registers
// lie above the records, so the program hands an implementation in.
#pragma once

#include "records/Postvindue.h"

#include <optional>

class QWidget;

namespace korvo::records {

class Registervinduer
{
public:
    virtual ~Registervinduer() = default;
    // Choose a place (kind -4) or a category (-5): opens on the current key, or searches the
    // typed text. The chosen key and text, or nullopt when cancelled.
    virtual std::optional<Valgmulighed> vaelg(QWidget *parent, int art, qint64 noegle, const QString &tekst) = 0;
    // The lookup window on an area; the entry selected at "OK", or nullopt when cancelled.
    virtual std::optional<qint64> rediger_opslag(QWidget *parent, int omraade, qint64 aktuel) = 0;
    // The unit editor for a new unit (0) of the measure type gruppe, or an existing one; the stored
    // unit, or nullopt.
    virtual std::optional<qint64> rediger_enhed(QWidget *parent, qint64 enhed, int gruppe) = 0;
};

} // namespace korvo::records
