// "Materialetyper" / "Samlingstyper": the record types of one context as a tree with their
// letters; new types, renaming and deleting for system administrators. Also the unit editor.
#pragma once

#include "registers/Registerbruger.h"
#include "registers/Typer.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace korvo::registers {

class FormTyper : public QDialog
{
    Q_OBJECT

public:
    FormTyper(db::Database &db, Registerbruger &bruger, int tabel, qint64 aktuel = 0, QWidget *parent = nullptr);
    qint64 valgt() const;

private:
    void fyld(qint64 vaelg);
    void knapper();
    void rediger(bool ny);
    void slet();

    db::Database &m_db;
    Registerbruger &m_bruger;
    Typekontekst m_k;
    QTreeWidget *m_trae;
    QPushButton *m_ny;
    QPushButton *m_omdoeb;
    QPushButton *m_slet;
};

// "Opret ny måleenhed" / "Ret måleenheden …".
class FormEnhed : public QDialog
{
    Q_OBJECT

public:
    // gruppe: the measure type a new unit starts in.
    FormEnhed(db::Database &db, Registerbruger &bruger, qint64 enhed, QWidget *parent = nullptr, int gruppe = 0);
    // False for a system unit (the message was shown; do not open the editor).
    bool kan_redigeres() const { return m_kan; }
    qint64 gemt() const { return m_gemt; }

private:
    void ok();

    db::Database &m_db;
    Registerbruger &m_bruger;
    qint64 m_enhed;
    QLineEdit *m_navn;
    QComboBox *m_gruppe;
    QLineEdit *m_faktor;
    bool m_kan = true;
    qint64 m_gemt = 0;
};

} // namespace korvo::registers
