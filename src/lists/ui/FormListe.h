// The list window: browse a disposition list as a tree or a table, find an entry as you type,
// create, edit and delete entries, and pick one to be written into a text field.
#pragma once

#include "lists/Dispositionslister.h"
#include "lists/Indsaettelse.h"
#include "lists/Listeposter.h"
#include "lists/ui/Listemiljoe.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::lists {

class FormListe : public QDialog
{
    Q_OBJECT

public:
    // kan_skrive false: opened for viewing ("OK" disabled, "Annullér" reads "Luk").
    FormListe(const Listemiljoe &m, const Liste &l, bool kan_skrive, QWidget *parent = nullptr);

    // The text picked by "OK", as runs.
    const QList<Tekststykke> &valgt_tekst() const { return m_tekst; }
    void done(int r) override;

private:
    void indlaes(qint64 vaelg_autonr = 0);
    void vis_som(int visning);
    void opdater_valg();
    void opdater_knapper();
    int valgt() const;
    void vaelg(int indeks);
    void soeg(const QString &tekst);
    void opret_eller_ret(bool ret);
    void slet();
    void ok();

    const Listemiljoe &m_m;
    Liste m_liste;
    bool m_kan_skrive;
    Listevisning m_visning;
    Listeindhold m_ind;
    QList<Tekststykke> m_tekst;
    QString m_soeg_foer;

    QTreeWidget *m_trae;
    QTreeWidget *m_liste_visning;
    QRadioButton *m_vis[2];
    QCheckBox *m_valg[5];
    QLineEdit *m_soeg;
    QPushButton *m_opret;
    QPushButton *m_ret;
    QPushButton *m_slet;
    QPushButton *m_ok;
    QPushButton *m_annuller;
};

} // namespace korvo::lists
