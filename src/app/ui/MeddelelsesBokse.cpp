/*
 * Each Meddelelser request becomes a modal QMessageBox over the widget given to the constructor or
 * to saet_foraelder, so the box opens over whichever window owns it at that moment. The question
 * variants turn the pressed button back into a bool or a Svar.
 */
#include "app/ui/MeddelelsesBokse.h"

#include <QMessageBox>

namespace korvo::app {

namespace {

QString titel_eller_korvo(const QString &titel)
{
    // An empty title falls back to the program name, so every box has a caption.
    return titel.isEmpty() ? QStringLiteral("Korvo") : titel;
}

} // namespace

MeddelelsesBokse::MeddelelsesBokse(QWidget *foraelder)
    : m_foraelder(foraelder)
{
}

void MeddelelsesBokse::vis(Art art, const QString &tekst, const QString &titel)
{
    const QString t = titel_eller_korvo(titel);
    switch (art) {
    case Art::Information: QMessageBox::information(m_foraelder, t, tekst); break;
    case Art::Advarsel: QMessageBox::warning(m_foraelder, t, tekst); break;
    case Art::Fejl: QMessageBox::critical(m_foraelder, t, tekst); break;
    }
}

bool MeddelelsesBokse::spoerg(const QString &tekst, const QString &titel)
{
    // Yes is the default button, so Enter answers yes; any result other than Yes returns false.
    return QMessageBox::question(m_foraelder, titel_eller_korvo(titel), tekst, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
        == QMessageBox::Yes;
}

platform::Meddelelser::Svar MeddelelsesBokse::spoerg_med_annuller(const QString &tekst, const QString &titel)
{
    switch (QMessageBox::question(m_foraelder, titel_eller_korvo(titel), tekst,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes: return Svar::Ja;
    case QMessageBox::No: return Svar::Nej;
    // Cancel, and any result that is neither Yes nor No, becomes Annuller.
    default: return Svar::Annuller;
    }
}

bool MeddelelsesBokse::spoerg_forsoeg_igen(const QString &tekst, const QString &titel)
{
    // Retry is the default; only Retry returns true.
    return QMessageBox::warning(m_foraelder, titel_eller_korvo(titel), tekst, QMessageBox::Retry | QMessageBox::Cancel,
                                QMessageBox::Retry)
        == QMessageBox::Retry;
}

} // namespace korvo::app
