// The list definition window: a new list (its own entry table, or one shared with an existing
// list) or a list's new point and level names.
#pragma once

#include "lists/Dispositionslister.h"
#include "lists/ui/Listemiljoe.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace korvo::lists {

class FormOpretListe : public QDialog
{
    Q_OBJECT

public:
    // rettes: the list to edit; nullopt to create one.
    FormOpretListe(const Listemiljoe &m, std::optional<Liste> rettes, QWidget *parent = nullptr);

    const Liste &resultat() const { return m_resultat; }

private:
    void knyt_valgt(int i);
    void opdater_felter();
    void ok();

    const Listemiljoe &m_m;
    std::optional<Liste> m_rettes;
    Liste m_resultat;

    QCheckBox *m_knyt;
    QComboBox *m_knyt_til;
    QLineEdit *m_punkt;
    QLineEdit *m_felt[4];
    QLabel *m_etiket[4];
};

} // namespace korvo::lists
