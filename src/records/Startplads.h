// Where a record window starts before a layout places it: three to a row in table order, the
// rows spread over the workspace so that the last row ends at its bottom edge.
#pragma once

#include <QRect>
#include <QSize>

namespace korvo::records {

// The window of table tabel, of size vindue (frame included), in a workspace of size omraade.
// A window larger than the workspace is shrunk to it; it never starts outside.
QRect startplads(int tabel, QSize vindue, QSize omraade);

} // namespace korvo::records
