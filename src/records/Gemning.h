// Saving a record window's edits: the question before leaving an edited record and the writing
// of its changed fields in one transaction. The change log, clash handling and numbering rules
// join here with the save routine of the tracking module.
#pragma once

#include <QString>

namespace korvo::records {

class Postvindue;

// The save question; true when navigation may go on (saved or discarded), false on cancel.
bool tjek_aendringer(Postvindue &v);
// Writes the changed data fields. Answers the record's autonr, -1 when nothing was saved by
// choice, 0 when the save failed or was refused.
qint64 gem_post(Postvindue &v, bool tving = false);

// The lock button: lock or unlock the current record by the rules, after the user's yes.
void laasning(Postvindue &v);

} // namespace korvo::records
