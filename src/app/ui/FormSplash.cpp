/*
 * Start-up status window and log-in window in one dialog that stays on top. During start-up, vent
 * and saet_adgang write to labels and let pending events run. log_ind then shows the hidden name,
 * password and button controls and runs a local event loop until afbrudt is emitted. The button
 * handler asks the Logind object: success ends the loop with the user number, and an Afslut answer
 * ends it with 0. Esc and closing also end it with 0 and set the stop flag, and the log-in
 * controls are hidden again before log_ind returns.
 */
#include "app/ui/FormSplash.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::app {

FormSplash::FormSplash(const QString &version, platform::Meddelelser &meddelelser, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_meddelelser(&meddelelser)
    , m_titel(new QLabel(this))
    , m_adgang(new QLabel(this))
    , m_status(new QLabel(QStringLiteral("Starter Korvo"), this))
    , m_navnLabel(new QLabel(QStringLiteral("Navn"), this))
    , m_kodeordLabel(new QLabel(QStringLiteral("Kodeord"), this))
    , m_navne(new QComboBox(this))
    , m_kodeord(new QLineEdit(this))
    , m_logInd(new QPushButton(QStringLiteral("Log ind"), this))
{
    setObjectName(QStringLiteral("FormSplash"));
    setWindowTitle(QStringLiteral("Korvo"));
    auto *produkt = new QLabel(QStringLiteral("Korvo"), this);
    QFont f = produkt->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    produkt->setFont(f);
    auto *versionLabel = new QLabel(QStringLiteral("Version ") + version, this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    auto *linje = new QLabel(QStringLiteral("Registrering for lokalarkiver og museer"), this);
    auto *regLabel = new QLabel(QStringLiteral("Registreret bruger:"), this);
    m_titel->setObjectName(QStringLiteral("titelLabel"));
    m_adgang->setObjectName(QStringLiteral("adgangLabel"));
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_navne->setObjectName(QStringLiteral("navneListe"));
    m_kodeord->setObjectName(QStringLiteral("kodeordFelt"));
    m_kodeord->setEchoMode(QLineEdit::Password);
    m_logInd->setObjectName(QStringLiteral("logIndKnap"));
    m_logInd->setDefault(true);

    auto *lag = new QVBoxLayout(this);
    lag->addWidget(produkt);
    lag->addWidget(versionLabel);
    lag->addWidget(linje);
    lag->addSpacing(8);
    lag->addWidget(regLabel);
    lag->addWidget(m_titel);
    lag->addWidget(m_adgang);
    auto *form = new QFormLayout;
    form->addRow(m_navnLabel, m_navne);
    form->addRow(m_kodeordLabel, m_kodeord);
    lag->addLayout(form);
    lag->addWidget(m_logInd, 0, Qt::AlignRight);
    lag->addWidget(m_status);
    // The log-in controls stay hidden during start-up; log_ind shows them and hides them again
    // when it returns.
    for (QWidget *w :
         {static_cast<QWidget *>(m_navnLabel), static_cast<QWidget *>(m_kodeordLabel), static_cast<QWidget *>(m_navne),
          static_cast<QWidget *>(m_kodeord), static_cast<QWidget *>(m_logInd)})
        w->hide();
    regLabel->setObjectName(QStringLiteral("registreretLabel"));
    setMinimumWidth(420);

    connect(m_logInd, &QPushButton::clicked, this, &FormSplash::log_ind_klik);
}

void FormSplash::vent(const QString &tekst)
{
    m_status->setText(tekst);
    // Lets the new text paint while the caller keeps the thread busy with start-up work.
    QApplication::processEvents();
}

void FormSplash::saet_titel(const QString &titel)
{
    m_titel->setText(titel);
}

void FormSplash::saet_adgang(const QString &tekst)
{
    m_adgang->setText(tekst);
    QApplication::processEvents();
}

int FormSplash::log_ind(session::Logind &logind, const QList<session::Logindbruger> &brugere, int sidste)
{
    // Kept for log_ind_klik, which does nothing while this is still null.
    m_logind = &logind;
    // Starts at 0, the stop answer; only a successful log-in replaces it.
    m_resultat = 0;
    m_navne->clear();
    for (const session::Logindbruger &b : brugere)
        m_navne->addItem(b.navn, b.nr);
    // findData gives -1 when sidste is not among the users, which leaves no name selected.
    m_navne->setCurrentIndex(m_navne->findData(sidste));
    m_status->clear();
    for (QWidget *w :
         {static_cast<QWidget *>(m_navnLabel), static_cast<QWidget *>(m_kodeordLabel), static_cast<QWidget *>(m_navne),
          static_cast<QWidget *>(m_kodeord), static_cast<QWidget *>(m_logInd)})
        w->show();
    // With a preselected user the cursor goes straight to the password field; otherwise the user
    // picks a name first.
    if (m_navne->currentIndex() >= 0)
        m_kodeord->setFocus();
    else
        m_navne->setFocus();
    m_venter = true;
    // Blocks here while the window keeps handling input; afbrudt, from a log-in, an Afslut answer,
    // Esc or a close, quits the loop.
    QEventLoop loekke;
    connect(this, &FormSplash::afbrudt, &loekke, &QEventLoop::quit);
    loekke.exec();
    m_venter = false;
    for (QWidget *w :
         {static_cast<QWidget *>(m_navnLabel), static_cast<QWidget *>(m_kodeordLabel), static_cast<QWidget *>(m_navne),
          static_cast<QWidget *>(m_kodeord), static_cast<QWidget *>(m_logInd)})
        w->hide();
    return m_resultat;
}

void FormSplash::log_ind_klik()
{
    if (!m_logind)
        return;
    // 0 is sent when no name is selected.
    const int nr = m_navne->currentIndex() >= 0 ? m_navne->currentData().toInt() : 0;
    session::Logind::Svar svar;
    try {
        svar = m_logind->log_ind(nr, m_kodeord->text());
    } catch (const KorvoFejl &f) {
        // A busy database or a failed password hash: say so and let the user try again.
        m_meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormSplash.Command1_Click"));
        return;
    }
    // Only LoggetInd and Afslut emit afbrudt; the other answers leave the loop running for another
    // try.
    switch (svar.udfald) {
    case session::Logind::Udfald::LoggetInd:
        m_resultat = nr;
        Q_EMIT afbrudt();
        return;
    // Returns 0 like Esc but leaves the stop flag unset, so stop_anmodet stays false.
    case session::Logind::Udfald::Afslut:
        m_meddelelser->fejl(svar.besked);
        m_resultat = 0;
        Q_EMIT afbrudt();
        return;
    case session::Logind::Udfald::ForkertKodeord:
        m_meddelelser->fejl(svar.besked);
        // The selected wrong password is replaced by whatever is typed next.
        m_kodeord->selectAll();
        m_kodeord->setFocus();
        return;
    case session::Logind::Udfald::IngenValgt:
    case session::Logind::Udfald::AngivKodeord:
        m_meddelelser->information(svar.besked);
        m_kodeord->setFocus();
        return;
    }
}

void FormSplash::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc ends the program while the log-in window is up.
        m_resultat = 0;
        m_stop = true;
        Q_EMIT afbrudt();
        return;
    }
    // Ctrl+M calls the caller's hook if one is set; otherwise the key is swallowed.
    if (e->key() == Qt::Key_M && (e->modifiers() & Qt::ControlModifier)) {
        if (brugerregister)
            brugerregister();
        return;
    }
    // Other keys, Enter on the default "Log ind" button among them, go to QDialog; Esc never gets
    // there, so QDialog's own reject on Esc does not run.
    QDialog::keyPressEvent(e);
}

void FormSplash::closeEvent(QCloseEvent *e)
{
    // Closing acts like Esc, and the event is accepted so the window does close.
    m_resultat = 0;
    m_stop = true;
    Q_EMIT afbrudt();
    e->accept();
}

} // namespace korvo::app
