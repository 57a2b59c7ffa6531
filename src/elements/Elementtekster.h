// The pieces of an element's text that the index text and the rendering share, so a dating, a
// category or a record reference reads the same in the search text as on the screen.
#pragma once

#include "elements/Adgangsregel.h"
#include "elements/Indekstekst.h"

#include <QString>

namespace korvo::elements {

// "<navn> (<tekst>)" for a named period whose name differs from its text, else the text.
QString periodetekst(const Indekselement &e);
// The category's name, after its code and two blanks when its system shows codes.
QString kategoritekst(const Indekselement &e);
// A record reference's type label and the referenced table's singular caption, lower-cased:
// "Overordnet journal".
QString henvisningsetiket(const Indekselement &e);
// The part of a path after its last folder separator.
QString filnavn(const QString &sti);
// Whether a file element shows under the rule (any other element does): the reader's file rule,
// which in a web export publishes levels 0 and 1.
bool element_vises(const Indekselement &e, const Adgangsregel &regel);

} // namespace korvo::elements
