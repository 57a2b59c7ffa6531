// The user register: the users down the left, the chosen user's name, initials, remarks and
// rights on the right. New, save, delete (with the choice of who takes over the user's records)
// and password reset; every refusal comes from app/Brugerregister.
#pragma once

#include "app/Brugerregister.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::app {

class FormBrugere : public QDialog
{
public:
    // bruger: the logged-in user, 0 before log-in. brugernavne follows every change.
    FormBrugere(db::Database &db, platform::Meddelelser &med, int bruger, QHash<int, QString> &brugernavne,
                QWidget *parent = nullptr);
    // After a change of the logged-in user's own row: the rights to apply at once (-1 when none).
    int egne_rettigheder() const { return m_egne_rettigheder; }

private:
    void fyld(int vaelg);
    void vis(int raekke);
    bool gem_hvis_aendret();
    void gem();
    void ny();
    void slet();
    void nulstil();
    void opdater_titel();
    Brugerraekke fra_felter() const;

    db::Database &m_db;
    platform::Meddelelser &m_med;
    int m_bruger;
    QHash<int, QString> &m_navne;
    QList<Brugerraekke> m_brugere;
    int m_vist = -1; // row of m_brugere shown
    bool m_fylder = false;
    int m_egne_rettigheder = -1;
    QListWidget *m_liste;
    QLineEdit *m_navn;
    QLineEdit *m_initialer;
    QPlainTextEdit *m_bemaerkninger;
    QComboBox *m_rettigheder;
    QPushButton *m_nulstil;
};

// "Slet bruger": who takes over the user's records. True when the user was deleted.
bool slet_bruger_dialog(db::Database &db, platform::Meddelelser &med, int handlende, int nr,
                        QHash<int, QString> &brugernavne, QWidget *parent);

} // namespace korvo::app
