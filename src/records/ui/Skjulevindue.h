// A child window of the main window that hides when the user closes it; its window-bar button
// shows it again. Record windows and tool windows alike live for the whole run.
#pragma once

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace korvo::records {

class Skjulevindue : public QMdiSubWindow
{
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        hide();
    }
};

} // namespace korvo::records
