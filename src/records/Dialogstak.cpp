/*
 * Keeps a stack of open dialogs. Opening one turns off what was on top, which is the main window
 * for the first dialog. Closing one turns the new top back on and then runs the pending follow-up.
 */
#include "records/Dialogstak.h"

namespace korvo::records {

void Dialogstak::aabnet(void *dialog)
{
    if (m_stak.isEmpty()) {
        if (hovedvindue_aktiv)
            hovedvindue_aktiv(false);
    } else if (dialog_aktiv) {
        dialog_aktiv(m_stak.last(), false);
    }
    m_stak.append(dialog);
}

void Dialogstak::lukket(void *dialog)
{
    // The topmost entry for this dialog is removed. A dialog that is not on the stack is ignored,
    // so a second close changes nothing and leaves the pending code in place.
    const qsizetype i = m_stak.lastIndexOf(dialog);
    if (i < 0)
        return;
    m_stak.remove(i);
    if (m_stak.isEmpty()) {
        if (hovedvindue_aktiv)
            hovedvindue_aktiv(true);
    } else if (dialog_aktiv) {
        dialog_aktiv(m_stak.last(), true);
    }
    // The follow-up runs once, and a failing one never runs again.
    const int kode = m_afventende;
    m_afventende = 0;
    if (kode != 0) {
        const auto it = m_opfoelgninger.constFind(kode);
        if (it != m_opfoelgninger.cend() && *it)
            (*it)();
    }
}

} // namespace korvo::records
