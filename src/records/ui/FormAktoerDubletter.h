// "Slå aktører sammen": tick a set of duplicates among all actors, then keep one of them; the
// others' references move to it and they are deleted. Step 2 shows what each one takes along.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::records {

class FormAktoerDubletter : public QDialog
{
    Q_OBJECT

public:
    FormAktoerDubletter(db::Database &db, int bruger, int rettigheder, platform::Meddelelser *meddelelser,
                        QWidget *parent = nullptr);

    // After a merge the record windows read actors again.
    bool sammenlagt() const { return m_sammenlagt; }

private:
    void laes();
    void naeste();
    void udfoer();
    void til_trin1(bool nulstil);

    db::Database &m_db;
    int m_bruger;
    int m_rettigheder;
    platform::Meddelelser *m_med;
    int m_trin = 1;
    bool m_sammenlagt = false;
    QLabel *m_label;
    QStackedWidget *m_stak;
    QTreeWidget *m_alle;
    QTreeWidget *m_valgte;
    QPushButton *m_naeste;
    QPushButton *m_tilbage;
    QPushButton *m_nulstil;
    QPushButton *m_luk;
};

} // namespace korvo::records
