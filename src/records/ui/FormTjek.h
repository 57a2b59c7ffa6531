// The clash dialog: the fields another user changed while this user edited the record, with
// the three versions of each and a choice of which to store.
#pragma once

#include "records/Postvindue.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace korvo::records {

class Dialogstak;

class FormTjek : public QDialog
{
    Q_OBJECT

public:
    FormTjek(const QString &titel, QList<Sammenstoedsfelt> &felter, QWidget *parent = nullptr);

private:
    void vis(int raekke);

    QList<Sammenstoedsfelt> &m_felter;
    QListWidget *m_liste;
    QPlainTextEdit *m_foer;
    QPlainTextEdit *m_mine;
    QPlainTextEdit *m_nu;
    QRadioButton *m_brug_mine;
    QRadioButton *m_brug_nu;
};

// Shows the clash dialog modally; true when the user pressed OK, false on Esc or close, which
// sends the save back to the window with nothing written.
bool vaelg_versioner(const QString &titel, QList<Sammenstoedsfelt> &felter, QWidget *parent, Dialogstak *dialoger);

} // namespace korvo::records
