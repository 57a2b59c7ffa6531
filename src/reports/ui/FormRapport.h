// The dialog "Udskriv rapport": the report type, what to write about each record, and whether the
// current record or the whole search result. It returns the choices; the caller writes.
#pragma once

#include "reports/Rapportindstillinger.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace korvo::reports::ui {

class FormRapport : public QDialog
{
    Q_OBJECT

public:
    // typer: the report types offered (TableNumbers, their windows holding records).
    FormRapport(const QList<int> &typer, const Rapportvalg &valg, QWidget *parent = nullptr);

    Rapportvalg valg() const;

private:
    void opdater();

    QComboBox *m_type;
    QCheckBox *m_beskrivelse;
    QCheckBox *m_bemaerkninger;
    QCheckBox *m_navn;
    QCheckBox *m_typer;
    QCheckBox *m_internet;
    QCheckBox *m_samlinger;
    QCheckBox *m_begivenheder;
    QCheckBox *m_administrative;
    QCheckBox *m_billeder;
    QLabel *m_bredde_etiket;
    QComboBox *m_bredde;
    QCheckBox *m_log;
    QRadioButton *m_aktuel;
    QRadioButton *m_alle;
};

} // namespace korvo::reports::ui
