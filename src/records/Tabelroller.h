// Roles the table view reads besides the text: a cell's colour and a choice list's entries.
#pragma once

#include <Qt>

namespace korvo::records {

enum Tabelrolle {
    FarveRolle = Qt::UserRole + 1, // 0xRRGGBB of a changed or invalid field; none when white
    ValgRolle, // a choice field's entries: lists of {text, data}
    ValgtRolle, // the chosen entry's data in the current row
    MemoRolle, // true for a field of several lines
};

} // namespace korvo::records
