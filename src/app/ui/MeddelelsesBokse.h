// Meddelelser shown as message boxes with Danish buttons.
#pragma once

#include "platform/Meddelelser.h"

class QWidget;

namespace korvo::app {

// The owning widget can be changed at run time, so the same object serves the log-in window first
// and the main window later.
class MeddelelsesBokse : public platform::Meddelelser
{
public:
    explicit MeddelelsesBokse(QWidget *foraelder = nullptr);
    // Not owned; boxes opened after this call use f as their parent.
    void saet_foraelder(QWidget *f) { m_foraelder = f; }
    void vis(Art art, const QString &tekst, const QString &titel) override;
    bool spoerg(const QString &tekst, const QString &titel) override;
    Svar spoerg_med_annuller(const QString &tekst, const QString &titel) override;
    bool spoerg_forsoeg_igen(const QString &tekst, const QString &titel) override;

private:
    // nullptr until set, and boxes then open without a parent.
    QWidget *m_foraelder;
};

} // namespace korvo::app
