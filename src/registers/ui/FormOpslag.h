// "Redigér opslag": the lookup entries of one application area in two trees, active and hidden;
// entries are moved, added and renamed in memory and written on "OK".
#pragma once

#include "registers/Opslag.h"
#include "registers/Registerbruger.h"

#include <QDialog>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::registers {

class FormOpslag : public QDialog
{
    Q_OBJECT

public:
    // omraade: the area to show (0: the first); aktuel: the entry to select.
    FormOpslag(db::Database &db, Registerbruger &bruger, int omraade = 0, qint64 aktuel = 0, QWidget *parent = nullptr);
    // After "OK": the selected active entry (with its stored number).
    qint64 valgt() const { return m_valgt; }
    int omraade() const;

private:
    void fyld(qint64 vaelg);
    void flyt(bool til_aktiv);
    void rediger(bool ny);
    void ok();

    db::Database &m_db;
    Registerbruger &m_bruger;
    Opslagsregister m_register;
    QComboBox *m_omraade;
    QTreeWidget *m_aktive;
    QTreeWidget *m_skjulte;
    qint64 m_valgt = 0;
};

} // namespace korvo::registers
