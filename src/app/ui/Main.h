// The program's start-up and close-down: log-in window, Korvo.ini, opening the database, log-in,
// the user's settings, the main window, and on the way out logud and the last position.
#pragma once

#include <QStringList>

#include <memory>

class QFileDialog;

namespace korvo::app {

// The "Vælg database" chooser: picks an existing file and offers no new folder.
std::unique_ptr<QFileDialog> databasevaelger();

// Runs the program; returns its exit code. A QApplication must exist.
int Main(const QStringList &argumenter);

} // namespace korvo::app
