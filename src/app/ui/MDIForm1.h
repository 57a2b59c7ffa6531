// The main window: a multiple-document frame that holds the record windows.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace korvo::app {

class MDIForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit MDIForm1(const QString &titel, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdi; }
    // Idle caption: "Korvo  -  " + the program title.
    void saet_titel(const QString &titel);

private:
    QMdiArea *m_mdi;
};

} // namespace korvo::app
