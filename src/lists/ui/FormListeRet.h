// The entry editor: a new entry under the chosen level's parent, or a changed text and last code.
#pragma once

#include "lists/Dispositionslister.h"
#include "lists/Listeposter.h"
#include "lists/ui/Listemiljoe.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace korvo::lists {

class FormListeRet : public QDialog
{
    Q_OBJECT

public:
    // valgt: the list's selected entry, -1 for none. ret: edit that entry instead of creating.
    FormListeRet(const Listemiljoe &m, const Liste &l, const Listeindhold &ind, int valgt, bool ret, bool automatisk,
                 QWidget *parent = nullptr);

    const Listepost &resultat() const { return m_resultat; }
    bool automatisk() const;

private:
    void vaelg_niveau(int k);
    void ok();

    const Listemiljoe &m_m;
    Liste m_liste;
    const Listeindhold &m_ind;
    int m_valgt;
    bool m_ret;
    QStringList m_foraelder;
    Listepost m_resultat;

    QLineEdit *m_over_nummer;
    QLineEdit *m_over_tekst;
    QRadioButton *m_niveau[4];
    QLineEdit *m_nummer;
    QLineEdit *m_tekst;
    QCheckBox *m_autonr;
};

} // namespace korvo::lists
