// Editing the text of a criterion box from outside the typing: choosing and unchoosing entries
// of a list box's value list, and the tokens for a line break and a tab.
#pragma once

#include <QString>

namespace korvo::search {

// True when the entry stands in the text as a whole term between "or"s (case ignored), so
// "Fri" is not taken for chosen by "Fri - kun thumbnails".
bool er_valgt(const QString &tekst, const QString &punkt);
// The text with the entry added after " or " (just the entry in an empty box); unchanged when
// the entry is chosen already.
QString vaelg_punkt(const QString &tekst, const QString &punkt);
// The text without the entry and one "or" next to it, the others still joined by " or ".
QString fravaelg_punkt(const QString &tekst, const QString &punkt);

// The token that a key inserts in a criterion box: "<TNL>" for Enter and "<TAB>" for Tab
// pressed with Ctrl alone; empty for any other key.
QString token_for_tast(int tastkode, bool ctrl, bool shift, bool alt);

struct Boksredigering
{
    QString tekst;
    int markoer = 0; // where the caret stands afterwards
};

// Replaces the selection (start, laengde; clamped to the text) with the token.
Boksredigering indsaet_token(const QString &tekst, int start, int laengde, const QString &token);

} // namespace korvo::search
