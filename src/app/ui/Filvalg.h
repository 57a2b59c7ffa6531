// The all-files window choosing a file for the event editor: lent to a dialog over the editor,
// standing on the asked-for file, and put back into its frame as it was.
#pragma once

#include "records/Postvindue.h"

#include <optional>

class QMdiSubWindow;
class QWidget;

namespace korvo::db {
class Database;
}
namespace korvo::files::ui {
class Filpanel;
}

namespace korvo::app {

// The first file (by number) whose description, original or work copy holds tekst, taken
// literally; 0 for none.
qint64 foerste_fil_med(db::Database &db, const QString &tekst, int rettigheder);

std::optional<records::Valgmulighed> vaelg_fil(db::Database &db, files::ui::Filpanel &panel, QMdiSubWindow *ramme,
                                               QWidget *editor, qint64 nr, const QString &tekst, int rettigheder);

} // namespace korvo::app
