// "Tilføj ny kategori" / "Ret kategori" with its code proposal, and "Indstilling af
// kategorisystemer", the user's choice of shown systems and codes.
#pragma once

#include "registers/Kategorier.h"
#include "registers/Registerbruger.h"

#include <QDialog>

#include <tuple>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvo::registers {

class FormKategori : public QDialog
{
    Q_OBJECT

public:
    // over: the selected node (the parent of a new category); kategori: the edited row, 0 creates.
    FormKategori(db::Database &db, Registerbruger &bruger, qint64 over, qint64 kategori, QWidget *parent = nullptr);
    qint64 gemt() const { return m_gemt; }

private:
    void valg_skiftet();
    void ok();

    db::Database &m_db;
    Registerbruger &m_bruger;
    std::optional<Kategori> m_over;
    std::optional<Kategori> m_kategori;
    QComboBox *m_valg;
    QLineEdit *m_overkode;
    QLineEdit *m_overnavn;
    QLineEdit *m_kode;
    QLineEdit *m_navn;
    QPushButton *m_foreslaa;
    qint64 m_gemt = 0;
};

class FormKategoriindstillinger : public QDialog
{
    Q_OBJECT

public:
    FormKategoriindstillinger(db::Database &db, Registerbruger &bruger, Kategorisystemer &systemer,
                              QWidget *parent = nullptr);

private:
    void ok();

    db::Database &m_db;
    Registerbruger &m_bruger;
    Kategorisystemer &m_systemer;
    QList<std::tuple<int, QCheckBox *, QCheckBox *>> m_raekker;
};

} // namespace korvo::registers
