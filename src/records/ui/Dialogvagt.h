// Puts a dialog on the dialog stack for as long as it lives (shown with exec()).
#pragma once

#include "records/Dialogstak.h"

namespace korvo::records {

class Dialogvagt
{
public:
    Dialogvagt(Dialogstak *stak, void *dialog)
        : m_stak(stak)
        , m_dialog(dialog)
    {
        if (m_stak)
            m_stak->aabnet(m_dialog);
    }
    ~Dialogvagt()
    {
        if (m_stak)
            m_stak->lukket(m_dialog);
    }
    Dialogvagt(const Dialogvagt &) = delete;
    Dialogvagt &operator=(const Dialogvagt &) = delete;

private:
    Dialogstak *m_stak;
    void *m_dialog;
};

} // namespace korvo::records
