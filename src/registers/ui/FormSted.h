// "Opret sted" / "Ret sted": name, alternative name, level, locality type and remark of one place;
// and "Visning af steder", the user's choice of which administrative division to show.
#pragma once

#include "registers/Registerbruger.h"
#include "registers/Steder.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace korvo::registers {

class FormSted : public QDialog
{
    Q_OBJECT

public:
    // over: the parent of a new place (0 for none: only a new continent is offered); sted: the
    // edited place (0 creates); type: the locality type preselected (a group node's type).
    FormSted(db::Database &db, Registerbruger &bruger, qint64 over, qint64 sted, qint64 type,
             QWidget *parent = nullptr);
    qint64 gemt() const { return m_gemt; }

private:
    void valg_skiftet();
    void niveau_skiftet();
    void fyld_typer(qint64 valgt);
    void ny_type();
    void ok();

    db::Database &m_db;
    Registerbruger &m_bruger;
    std::optional<Sted> m_over;
    std::optional<Sted> m_sted;
    QComboBox *m_valg;
    QLineEdit *m_navn;
    QLineEdit *m_alt_navn;
    QComboBox *m_niveau;
    QComboBox *m_type;
    QToolButton *m_plus;
    QPlainTextEdit *m_bemaerkninger;
    qint64 m_gemt = 0;
};

class FormStedvisning : public QDialog
{
    Q_OBJECT

public:
    FormStedvisning(db::Database &db, Registerbruger &bruger, QWidget *parent = nullptr);
    bool aendret() const { return m_aendret; }

private:
    db::Database &m_db;
    Registerbruger &m_bruger;
    QListWidget *m_liste;
    bool m_aendret = false;
};

} // namespace korvo::registers
