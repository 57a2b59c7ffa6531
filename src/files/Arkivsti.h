// Paths inside the archive folder, file kinds by extension, and the content fingerprint. Every
// path the program writes or reads in the archive is made by arkivsti, so a stored name can never
// point outside the archive.
#pragma once

#include <QString>

namespace korvo::files {

// filer.filtype: shown directly, converted first, any other file.
enum Filtype : int { Vises = 1, Konverteres = 2, Anden = 3 };

// The kind of a file by its extension ("jpg", ".JPG" and "foto.jpg" alike).
Filtype filtype(const QString &navn);

// The extension of a file name in lower case without the dot; "" when there is none.
QString endelse(const QString &navn);

// Whether a file with this extension may be stored in the archive.
bool tilladt_endelse(const QString &endelse);

// The absolute path of relativ ("12/12345.jpg") under the archive root, or "" when relativ is
// empty or absolute, holds ".." or "." or a backslash or a NUL, has an empty component, ends in
// an extension that is not allowed, or lies (through a symbolic link) outside the root.
QString arkivsti(const QString &rod, const QString &relativ);

// The archive-relative names of file n: the work copy with extension ext and the icon.
QString arbejdskopinavn(qint64 n, const QString &ext);
QString ikonnavn(qint64 n);

// SHA-256 of the file's content as lower-case hex; "" when it cannot be read.
QString fingeraftryk(const QString &sti);

} // namespace korvo::files
