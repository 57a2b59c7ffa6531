// The series register ("Nummerserier") and its create/edit dialog. Opened from the menu it only
// shows and maintains the series; opened from a number element it hands back the chosen series.
#pragma once

#include "numbering/Nummerserier.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::numbering {

class FormNummerserieOpret : public QDialog
{
    Q_OBJECT

public:
    // serie nullptr: a new series.
    FormNummerserieOpret(db::Database &db, platform::Meddelelser &med, const Nummerserie *serie,
                         QWidget *parent = nullptr);
    qint64 gemt() const { return m_gemt; }

private:
    void kode_rettet(const QString &tekst);
    void ok();

    db::Database &m_db;
    platform::Meddelelser &m_med;
    qint64 m_nr = 0;
    qint64 m_gemt = 0;
    QLineEdit *m_kode;
    QLineEdit *m_beskrivelse;
    QCheckBox *m_unik;
};

class FormNummerserier : public QDialog
{
    Q_OBJECT

public:
    FormNummerserier(db::Database &db, Seriecache &cache, platform::Meddelelser &med, int rettigheder,
                     int bekraeftelser, qint64 forvalgt = 0, QWidget *parent = nullptr);
    // The series chosen with OK (0 when none), and its code.
    qint64 valgt() const { return m_valgt; }
    QString valgt_kode() const;

private:
    void fyld(qint64 vaelg);
    qint64 markeret() const;
    void opret_eller_ret(bool ny);
    void slet();

    db::Database &m_db;
    Seriecache &m_cache;
    platform::Meddelelser &m_med;
    int m_bekraeftelser;
    qint64 m_valgt = 0;
    QTreeWidget *m_liste;
    int m_sortkolonne = -1; // series order until a header is clicked
    Qt::SortOrder m_orden = Qt::AscendingOrder;
};

} // namespace korvo::numbering
