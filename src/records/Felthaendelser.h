// What a record window's fields do with keys, double-clicks and right-clicks, decided without the
// window: whether a field is locked, when the locked message shows, which menu a right-click
// offers with which items on, what a positive-number field accepts, which addresses "Vis i
// browser" opens. The window asks and acts on the answer.
#pragma once

#include "meta/Felttype.h"

#include <QString>
#include <Qt>

#include <optional>

namespace korvo::records {

class Postvindue;
struct Feltvisning;

// A field of window v is locked for the user: rights 0, or a record the user has not locked for
// editing (templates: one the user does not own).
bool felt_laast(const Postvindue &v);

struct Besked
{
    QString titel;
    QString tekst;
};
Besked laasebesked(int rettigheder);

// Whether a key changes a field's text (typing, deleting, pasting, Enter). Moving the caret,
// selecting and copying are not edits, so they never bring up the locked message.
bool er_redigeringstast(int tast, Qt::KeyboardModifiers modifikatorer, const QString &tekst);

// A positive whole number written with digits only (blanks around it allowed): its value, or
// nothing for anything else (signs, letters, other scripts' digits, 0, too large).
std::optional<qint64> positivt_tal(const QString &tekst);

// The right-click menu of a field: the element-list menu for event and element lists, the edit
// menu for every other text field.
struct Feltmenu
{
    bool listemenu = false;
    bool klip = false; // "&Klip", "Sle&t" and "Sæt &ind": only where the user may type
    bool kopier = true; // "K&opiér" also in locked and read-only fields
    bool dispositioner = false; // "Indsæt &dispositionspunkt", "Indsæt fra &liste"
    bool find_nummer = false; // "Find et gyldigt nummer"
};
Feltmenu feltmenu(const Feltvisning &f, bool laast);

// "Vis i browser" opens web and mail addresses only; everything else (files, scripts) is refused.
bool maa_vises_i_browser(const QString &adresse);

// Remembers where the locked message was last shown by Ctrl+D, so holding the key down does not
// repeat it for the same field.
class Laasebeskeder
{
public:
    // True when the message is to be shown now for field felt of table tabel.
    bool skal_vises(int tabel, int felt);
    void glem() { m_sted.reset(); }

private:
    std::optional<std::pair<int, int>> m_sted;
};

} // namespace korvo::records
