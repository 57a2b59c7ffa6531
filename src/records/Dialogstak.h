// Dialogs in front of the record windows: while any is open the main window's menus and the
// record windows are off; dialogs stack, and when one closes, the follow-up it asked for (its
// pending-action code) runs. The menus come back only when the last dialog has closed.
#pragma once

#include <QHash>
#include <QList>

#include <functional>

namespace korvo::records {

class Dialogstak
{
public:
    // Called with false when the first dialog opens and with true when the last one closes.
    std::function<void(bool aktiv)> hovedvindue_aktiv;
    // Called with false for the dialog below a new one, and with true when it is on top again.
    std::function<void(void *dialog, bool aktiv)> dialog_aktiv;

    void aabnet(void *dialog);
    void lukket(void *dialog);
    int antal() const { return int(m_stak.size()); }
    void *oeverst() const { return m_stak.isEmpty() ? nullptr : m_stak.last(); }

    // The follow-up a dialog leaves for when it has closed.
    void saet_afventende(int kode) { m_afventende = kode; }
    void ved_kode(int kode, std::function<void()> opfoelgning) { m_opfoelgninger.insert(kode, std::move(opfoelgning)); }

private:
    QList<void *> m_stak;
    int m_afventende = 0;
    QHash<int, std::function<void()>> m_opfoelgninger;
};

} // namespace korvo::records
