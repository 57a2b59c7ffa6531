// Where the used numbers of a record window's number field come from, for the free-number finder.
#pragma once

#include "numbering/Ledigenumre.h"

#include <optional>

namespace korvo::records {
class Postvindue;
struct Feltvisning;
} // namespace korvo::records

namespace korvo::numbering {

struct Nummerfelt
{
    Nummerkilde kilde;
    QVariantList inden_for;
    qint64 gemt = 0; // the record's own stored number, which stays free for it
    qint64 start = 1; // the number typed, where the search begins
};

// Journal year and number, running number, collection number; nothing for other fields.
std::optional<Nummerfelt> nummerfelt(records::Postvindue &v, const records::Feltvisning &f);

} // namespace korvo::numbering
