// "Opret samlinger ud fra aktører og knyt automatisk materiale til dem": the collection type,
// relation and web choice, the criteria list with its editing frame, the remarks options, and
// "Udfør", which runs opret_personsamlinger.
#pragma once

#include "records/Personsamlinger.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::records {

class FormPersonSamling : public QDialog
{
    Q_OBJECT

public:
    FormPersonSamling(db::Database &db, int bruger, int rettigheder, platform::Meddelelser *meddelelser,
                      QWidget *parent = nullptr);

    // The status line while "Udfør" runs.
    std::function<void(const QString &)> status;
    // The choices as they stand on screen.
    Personsamlingsvalg valg() const;
    // Opens the criterion frame for field felt (1 … 5), as the field menu does.
    void nyt_kriterium(int felt);
    void udfoer();

private:
    void vis_ramme(int felt);
    void rediger_kriterium();
    void ok_kriterium();

    db::Database &m_db;
    int m_bruger;
    int m_rettigheder;
    platform::Meddelelser *m_med;
    QComboBox *m_type;
    QComboBox *m_relation;
    QComboBox *m_internet;
    QTreeWidget *m_kriterier;
    QPushButton *m_plus;
    QPushButton *m_minus;
    QGroupBox *m_ramme;
    QRadioButton *m_skal;
    QRadioButton *m_maa_ikke;
    QPlainTextEdit *m_tekst;
    QListWidget *m_typer;
    QListWidget *m_roller;
    QPushButton *m_alle;
    QPushButton *m_ingen;
    QCheckBox *m_opret;
    QLineEdit *m_bemkrit;
    QLineEdit *m_link;
    QCheckBox *m_bem;
    int m_felt = 0; // the field of the criterion being edited
    int m_redigeret = -1; // the row being edited; -1: a new one
};

} // namespace korvo::records
