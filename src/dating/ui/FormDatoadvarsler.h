// "Bekræftelse af dateringer": the user's date warnings, opened from the main window's menu item
// "Dato-advarsler".
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::dating {

class FormDatoadvarsler : public QDialog
{
    Q_OBJECT

public:
    // The help topic of the menu item that opens the window.
    static constexpr const char *hjaelpeemne = "Indstillinger.dato-advarsler";

    FormDatoadvarsler(db::Database &db, qint64 bruger, platform::Meddelelser &meddelelser, QWidget *parent = nullptr);

private:
    void opdater();
    void ok();

    db::Database &m_db;
    qint64 m_bruger;
    platform::Meddelelser &m_meddelelser;
    double m_gemt_fortid = 0;

    QCheckBox *m_fremtid;
    QCheckBox *m_fortid;
    QLabel *m_aar_etiket;
    QLineEdit *m_aar;
    QPushButton *m_ok;
};

} // namespace korvo::dating
