// Where the notes pad keeps its text between runs: an HTML file in the folder the program may
// write to (beside Korvo.ini).
#pragma once

#include <QString>

namespace korvo::app {

QString notesti(const QString &inimappe); // inimappe + "/noter.html"
// The stored notes; empty when there are none yet.
QString laes_noter(const QString &sti);
// Replaces the file whole or not at all; throws KorvoFejl when it cannot be written.
void gem_noter(const QString &sti, const QString &html);

} // namespace korvo::app
