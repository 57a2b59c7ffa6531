// The table view's rows: one row per record of a record window's selection, one column per
// window field. Rows are read by key a page at a time from a clone of the window's record set
// and kept for the pages in view, so a large selection scrolls without being loaded whole. The
// current record's row shows the window's fields as typed, with their colours.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

namespace korvo::db {
class Database;
class Recordset;
} // namespace korvo::db

namespace korvo::records {

class Postvindue;
struct Feltvisning;

// The cell text of a list field: "3 begivenheder", empty for none.
QString antalstekst(int antal, const QString &overskrift);

// Column widths of a table view as the user left them (pixels, one per column); empty for none.
QList<int> gemte_kolonnebredder(db::Database &db, int bruger, int tabel);
void gem_kolonnebredder(db::Database &db, int bruger, int tabel, const QList<int> &bredder);

class Tabelmodel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int Sidestoerrelse = 64;

    explicit Tabelmodel(Postvindue &kontrol, QObject *parent = nullptr);
    ~Tabelmodel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit of the current record's row goes to its field as typing would.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The field number of a column, and back (-1 when none).
    int felt(int kolonne) const;
    int kolonne(int felt) const;
    // The autonr of the record in a row; 0 when none (deleted meanwhile).
    qint64 noegle(int raekke) const;
    // The user chose row r: the window moves to its record as its save button would with that
    // record to find. False when the window stayed where it was (the save question cancelled);
    // then it still finds its own record afterwards.
    bool vaelg_raekke(int raekke);
    // The row of the window's current record; -1 when none.
    int aktuel_raekke() const;
    // Whether column c holds a field of the record (as against a list of elements).
    bool datakolonne(int kolonne) const;
    // The columns' weights for the standard widths: whole numbers 1, everything else 2.
    int vaegt(int kolonne) const;
    // Pages read from the database since the model was made (for tests and benchmarks).
    int laeste_sider() const { return m_laeste_sider; }

private:
    struct Side
    {
        std::vector<QStringList> raekker;
    };
    void genlaes();
    void post_vist();
    void felt_aendret(int nr);
    const Side &side(int nr) const;
    void glem_raekke(int raekke);

    Postvindue &m_kontrol;
    std::vector<int> m_felter; // field number of each column
    std::unique_ptr<db::Recordset> m_klon;
    int m_antal = 0;
    mutable QHash<int, Side> m_sider;
    mutable int m_laeste_sider = 0;
    int m_aktuel = -1;
};

} // namespace korvo::records
