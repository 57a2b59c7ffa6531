// The category window: the shown category systems as a tree, a search list and the chosen
// category; categories are chosen for a field, created, edited and deleted here.
#pragma once

#include "registers/Kategorier.h"
#include "registers/Registerbruger.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::registers {

class FormKategorier : public QDialog
{
    Q_OBJECT

public:
    FormKategorier(db::Database &db, Registerbruger &bruger, QWidget *parent = nullptr);

    // Prepares the window on a category or a searched name. With every system hidden the settings
    // window opens first; false when the user cancelled it (the window is then not shown).
    bool aabn(qint64 kategori, const QString &tekst);
    qint64 valgt() const { return m_valgt; }
    QString valgt_tekst() const { return m_valgt_tekst; }
    QTreeWidget *trae() const { return m_trae; }
    void vis_kategori(qint64 kategori);

private:
    void byg_trae();
    void fyld(QTreeWidgetItem *knude);
    QTreeWidgetItem *find_knude(qint64 kategori);
    void knude_valgt(QTreeWidgetItem *knude);
    void soeg();
    bool indstillinger();
    void opret();
    void ret();
    void slet();
    void ok();

    db::Database &m_db;
    Registerbruger &m_bruger;
    Kategorisystemer m_systemer;
    QTreeWidget *m_trae;
    QLabel *m_system;
    QLineEdit *m_find;
    QLabel *m_fundne_etiket;
    QListWidget *m_fundne;
    QTextBrowser *m_valgt_boks;
    QPushButton *m_ret;
    QPushButton *m_slet;
    qint64 m_valgt = 0;
    QString m_valgt_tekst;
};

} // namespace korvo::registers
