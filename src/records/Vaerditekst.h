// How a stored column value becomes the text a record window compares and shows, and the bold
// labels of memo texts.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace korvo::records {

// Numbers give their digits ("0" when empty), yes/no "1"/"0", dates "d. mmmm yyyy hh:mm:ss"
// without a trailing " 00:00:00" ("Udateret" for the zero date), any other text as it is, cut
// at the first NUL.
enum class Kolonneart { Tal, JaNej, Dato, Tekst };
QString vaerditekst(const QVariant &vaerdi, Kolonneart art);

// The bold stretches of a memo text: per line, from its start to and including the first colon
// when that colon lies within the first 34 characters and the stretch holds at most 3 blanks.
struct Fedt
{
    int start;
    int laengde;
};
QList<Fedt> fede_etiketter(const QString &tekst);

// Line breaks made alike, so an untouched memo never looks changed.
QString normaliser_linjeskift(QString tekst);

} // namespace korvo::records
