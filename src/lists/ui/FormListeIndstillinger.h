// "Dispositionslister": the archive's lists, with commands to create, edit, delete and view them,
// the occurrence report and the two text clean-ups.
#pragma once

#include "lists/Dispositionslister.h"
#include "lists/ui/Listemiljoe.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::lists {

class FormListeIndstillinger : public QDialog
{
    Q_OBJECT

public:
    explicit FormListeIndstillinger(const Listemiljoe &m, QWidget *parent = nullptr);

private:
    void fyld();
    void vis_raekke(QTreeWidgetItem *r, const Liste &l);
    std::optional<Liste> valgt_liste(); // nullopt, and the row removed, when it is gone
    void opdater_knapper();
    void ny();
    void ret();
    void slet();
    void vis();
    void forekomster();
    void tomme();
    void dobbelte();

    const Listemiljoe &m_m;
    QTreeWidget *m_lister;
    QPushButton *m_ret;
    QPushButton *m_slet;
    QPushButton *m_vis;
    QPushButton *m_forekomster;
    QPushButton *m_tomme;
    QPushButton *m_dobbelte;
};

} // namespace korvo::lists
