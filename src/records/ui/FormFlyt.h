// "Flyt materiale": choose the unlocked journal a material record moves to.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QTreeWidget;

namespace korvo::db {
class Database;
}

namespace korvo::records {

class FormFlyt : public QDialog
{
    Q_OBJECT

public:
    FormFlyt(db::Database &db, QWidget *parent = nullptr);
    // The chosen journal's autonr, 0 when none.
    qint64 valgt_journal() const;

private:
    db::Database &m_db;
    QTreeWidget *m_trae;
    QDialogButtonBox *m_knapper;
};

} // namespace korvo::records
