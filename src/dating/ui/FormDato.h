// "Datering": a dating entered box by box, with the named periods kept beside it. The window
// only shows the dialog's core (Datodialog) and hands it every key, paste and drop.
#pragma once

#include "dating/Datodialog.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::dating {

class FormDato : public QDialog
{
    Q_OBJECT

public:
    FormDato(db::Database &db, platform::Meddelelser &meddelelser, const Periode &start, QWidget *parent = nullptr);

    // The dating chosen with OK.
    Periode resultat() const { return m_resultat; }
    Datodialog &kerne() { return m_kerne; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void vis();
    void fyld_navngivne();
    void ok();
    void spoerg_navn(const QString &titel, const QString &spoergsmaal, const QString &forslag,
                     const std::function<QString(const QString &)> &gem);

    Datodialog m_kerne;
    platform::Meddelelser &m_med;
    std::array<QLineEdit *, 12> m_bokse {};
    std::array<QCheckBox *, 2> m_cirka {};
    std::array<QLabel *, 2> m_koder {};
    QLabel *m_visning;
    QComboBox *m_navngivne;
    QPushButton *m_ny, *m_omdoeb, *m_ret, *m_slet, *m_ok;
    Periode m_resultat;
    bool m_viser = false;
};

} // namespace korvo::dating
