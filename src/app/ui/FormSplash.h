// The log-in window: version, title, access mode and the status line during start-up, then the
// list of users, the password and "Log ind".
#pragma once

#include "session/Logind.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::app {

class FormSplash : public QDialog
{
    Q_OBJECT

public:
    FormSplash(const QString &version, platform::Meddelelser &meddelelser, QWidget *parent = nullptr);

    // The status line; lets pending window events run.
    void vent(const QString &tekst);
    void saet_titel(const QString &titel);
    void saet_adgang(const QString &tekst);
    // Shows the user list and waits for a log-in; returns the user number, or 0 when the program
    // is to stop (Esc, four wrong passwords).
    int log_ind(session::Logind &logind, const QList<session::Logindbruger> &brugere, int sidste);

    // Esc or closing the window asks the program to stop.
    bool stop_anmodet() const { return m_stop; }

    // Ctrl+M before log-in: decided by the caller (whether the register may open).
    std::function<void()> brugerregister;

Q_SIGNALS:
    void afbrudt();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void log_ind_klik();

    platform::Meddelelser *m_meddelelser;
    QLabel *m_titel;
    QLabel *m_adgang;
    QLabel *m_status;
    QLabel *m_navnLabel;
    QLabel *m_kodeordLabel;
    QComboBox *m_navne;
    QLineEdit *m_kodeord;
    QPushButton *m_logInd;
    session::Logind *m_logind = nullptr;
    int m_resultat = 0;
    bool m_venter = false;
    bool m_stop = false;
};

} // namespace korvo::app
