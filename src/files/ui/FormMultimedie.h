// The user's picture settings and the run that makes existing work copies again at a new size.
#pragma once

#include "files/Multimedie.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::files::ui {

class FormMultimedie : public QDialog
{
    Q_OBJECT

public:
    FormMultimedie(db::Database &db, int bruger, int rettigheder, const QString &arkivmappe,
                   platform::Meddelelser &meddelelser, QWidget *parent = nullptr);

    // What was stored at OK.
    const Multimedieindstillinger &indstillinger() const { return m_ind; }
    // The archive folder, changed through its plus button ("" when never set).
    const QString &arkivmappe() const { return m_arkivmappe; }

    // The file and folder choosers; tests replace them.
    std::function<QString()> vaelg_viser;
    std::function<QString()> vaelg_mappe;

    void accept() override;

private:
    void ny_arkivmappe();
    void ny_viser();
    void ret_stoerrelser();

    db::Database &m_db;
    int m_bruger;
    int m_rettigheder;
    platform::Meddelelser &m_med;
    Multimedieindstillinger m_ind;
    QString m_arkivmappe;
    QLineEdit *m_mappe;
    QButtonGroup *m_baggrund;
    QLineEdit *m_max;
    QLineEdit *m_kvalitet;
    QComboBox *m_andre;
    QLineEdit *m_viser;
    QLineEdit *m_foer;
    QLineEdit *m_efter;
    QCheckBox *m_skjul;
};

class FormNyeArbejdskopier : public QDialog
{
    Q_OBJECT

public:
    FormNyeArbejdskopier(db::Database &db, const QString &arkivmappe, int side, int kvalitet, int rettigheder,
                         platform::Meddelelser &meddelelser, QWidget *parent = nullptr);

    // Makes the copies of the sizes chosen in the list; Escape stops it.
    void koer();
    bool arbejder() const { return m_arbejder; }
    int traade = 0; // workers (0: one per core)

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void fyld();

    db::Database &m_db;
    QString m_arkivmappe;
    int m_side;
    int m_kvalitet;
    int m_rettigheder;
    platform::Meddelelser &m_med;
    QListWidget *m_liste;
    QPushButton *m_start;
    QProgressBar *m_fremdrift;
    QLabel *m_status;
    bool m_arbejder = false;
    bool m_stop = false;
};

} // namespace korvo::files::ui
