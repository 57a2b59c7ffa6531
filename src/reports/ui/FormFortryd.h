// The undo view "Fortryd tidligere handlinger": the change log and the deletion log of one table
// (or all) side by side, newest first, each action with the text before and right after it; a
// chosen change, or every change of its record after it, can be put back.
#pragma once

#include "reports/Fortrydelse.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::reports::ui {

class FormFortryd : public QWidget
{
    Q_OBJECT

public:
    struct Miljoe
    {
        db::Database *db = nullptr;
        platform::Meddelelser *meddelelser = nullptr;
        int bruger = 0;
        int rettigheder = 0;
        QHash<int, QString> brugernavne;
        // After a restore: the record windows show the record as stored.
        std::function<void(int tabel, qint64 post)> post_aendret;
    };

    explicit FormFortryd(Miljoe m, QWidget *parent = nullptr);

    // Reads the log again for the chosen table.
    void indlaes();
    QTreeWidget *liste() const { return m_liste; }

    void fortryd_valgte();
    void fortryd_herefter();

private:
    void valgt_aendret();
    const Fortrydraekke *valgt() const;
    void efter_fortrydelse(const Fortrydraekke &r, const Fortrydresultat &res);

    Miljoe m_m;
    QHash<int, QString> m_logopslag;
    QList<Fortrydraekke> m_raekker;
    QComboBox *m_tabel;
    QTreeWidget *m_liste;
    QLabel *m_efter;
    QPushButton *m_fortryd;
    QPushButton *m_herefter;
};

} // namespace korvo::reports::ui
