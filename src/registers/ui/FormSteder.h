// "Steder": the place register as a tree, a search list and the chosen place; places are chosen
// for a field, created, edited, deleted or replaced here.
#pragma once

#include "registers/Registerbruger.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::db {
class Database;
}

namespace korvo::registers {

class FormSteder : public QDialog
{
    Q_OBJECT

public:
    FormSteder(db::Database &db, Registerbruger &bruger, QWidget *parent = nullptr);

    // Opens on a place (its key) or searches a typed text.
    void aabn(qint64 sted, const QString &tekst);
    qint64 valgt() const { return m_valgt; }
    QString valgt_navn() const;

    // For tests and the report's links.
    QTreeWidget *trae() const { return m_trae; }
    void vis_sted(qint64 sted); // shows the place and opens the tree along its chain

private:
    void vis_detaljer(qint64 sted);
    void byg_trae();
    void fyld(QTreeWidgetItem *knude);
    QTreeWidgetItem *find_knude(QTreeWidgetItem *under, qint64 sted) const;
    void knude_valgt(QTreeWidgetItem *knude);
    void soeg();
    void opdater_knapper();
    void opret();
    void ret();
    void slet();
    void visning();
    void ok();

    db::Database &m_db;
    Registerbruger &m_bruger;
    int m_bygget_med = -1;
    QTreeWidget *m_trae;
    QLabel *m_niveau;
    QLineEdit *m_find;
    QLabel *m_fundne_etiket;
    QListWidget *m_fundne;
    QTextBrowser *m_valgt_boks;
    QPushButton *m_opret;
    QPushButton *m_ret;
    QPushButton *m_slet;
    qint64 m_valgt = 0;
    qint64 m_erstattes = 0; // the place being replaced ("Ret til" mode), 0 otherwise
};

} // namespace korvo::registers
