// The record-link chooser: main tables, their groups, records and the events the user may see.
// OK is possible once a record or an event is selected.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::db {
class Database;
}

namespace korvo::records {

class FormPostvalg : public QDialog
{
    Q_OBJECT

public:
    FormPostvalg(db::Database &db, int rettigheder, QWidget *parent = nullptr);
    int valgt_tabel() const { return m_tabel; }
    qint64 valgt_post() const { return m_post; }

private:
    void udvid(QTreeWidgetItem *punkt);

    db::Database &m_db;
    int m_rettigheder;
    QTreeWidget *m_trae;
    QDialogButtonBox *m_knapper;
    int m_tabel = 0;
    qint64 m_post = 0;
};

} // namespace korvo::records
