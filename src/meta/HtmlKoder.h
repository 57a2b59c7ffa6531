// What the HTML reports write characters and style tags with: the closing parts of the style
// tags and the entity table, indexed by Windows-1252 code as the reports always have been, with
// a conversion of any Unicode text through that table.
#pragma once

#include <QString>
#include <QStringView>

namespace korvo::meta {

enum class HtmlStil : int { Fed = 0, Kursiv = 1, Understreget = 2 };

// "B>", "I>", "U>": the report puts "<" or "</" in front.
QString html_stilslut(HtmlStil stil);
QString html_stilslut(int indeks);

// The entry for Windows-1252 code 0..255; empty: the character is written as it is.
QString html_entitet(int kode);

// Text as HTML: a character whose Windows-1252 code has an entry is replaced by it; every other
// character, inside Windows-1252 or not, is written unchanged. U+0080–U+009F count as the
// Windows-1252 code of the same number, as old text decoded as Latin-1 carries them.
QString til_html(QStringView tekst);

} // namespace korvo::meta
