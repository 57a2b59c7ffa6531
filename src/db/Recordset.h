// Cursors over a table or a query in the four kinds the program uses:
//  Tabel        whole table ordered by a chosen index, with seek;
//  Dynaset      keyset: the query runs once for its ordered keys, rows are read fresh by key;
//  Snapshot     rows held in memory, read-only;
//  FremadRettet one pass over a live statement.
// Only the forward-only kind keeps a statement running between calls, so a window that holds a
// record set never blocks other workstations' writes.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace korvo::db {

class Database;
class Saetning;

enum class RecordsetArt : int { Tabel = 1, Dynaset = 2, Snapshot = 4, FremadRettet = 8 };

// Points at one row of a record set and its clones: the key for keyset kinds, the row number
// for snapshots.
struct Bogmaerke
{
    qint64 vaerdi = -1;
    bool gyldig() const { return vaerdi >= 0; }
    bool operator==(const Bogmaerke &) const = default;
};

class Recordset
{
public:
    enum class Tilstand { Ingen, Rediger, Tilfoej };

    // kilde is a table name or a SELECT statement with ?-parameters.
    Recordset(Database &db, const QString &kilde, RecordsetArt art, const QVariantList &parametre = {});
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    RecordsetArt art() const { return m_art; }
    // The table that edits go to; empty for read-only sets.
    const QString &opdateringstabel() const { return m_tabel; }

    int antal() const;
    bool bof() const;
    bool eof() const;
    bool har_aktuel_post() const;
    // The current row was deleted (by this set or, seen on reading, by another workstation).
    bool aktuel_post_slettet() const { return m_aktuel_slettet; }

    void flyt_foerste();
    void flyt_sidste();
    void flyt_naeste();
    void flyt_forrige();

    // First row whose column equals the value (text compared the Danish way); moves there and
    // returns true, or returns false and leaves the position alone.
    bool find_foerste(const QString &kolonne, const QVariant &vaerdi);

    Bogmaerke bogmaerke() const;
    void gaa_til(const Bogmaerke &b);
    Bogmaerke sidst_aendret() const { return m_sidst_aendret; }

    int absolut_position() const;
    void saet_absolut_position(int position);
    double procent_position() const;
    void saet_procent_position(double procent);

    // Runs the query again and moves to the first row.
    void genindlaes();
    // A second cursor over the same rows, positioned where this one is.
    Recordset klon() const;

    // Tabel kind: choose the order by an index ("primarykey" is the key), then seek.
    void saet_indeks(const QString &indeksnavn);
    // sammenligning is one of "=", ">=", ">", "<=", "<". Returns false (no match) and keeps the
    // position when nothing is found.
    bool soeg(const QString &sammenligning, const QVariantList &vaerdier);

    void rediger();
    void tilfoej_ny();
    // Writes the edit buffer. Throws KorvoFejl::PostSlettetAfAnden when another workstation
    // deleted the row meanwhile.
    void opdater();
    void annuller();
    void slet();
    Tilstand tilstand() const { return m_tilstand; }

    int antal_kolonner() const { return int(m_kolonner.size()); }
    QString kolonnenavn(int i) const { return m_kolonner.value(i); }
    // -1 when there is no such column; names are matched without regard to case.
    int kolonne_indeks(const QString &navn) const;

    QVariant vaerdi(int ordinal) const;
    QVariant vaerdi(const QString &kolonne) const;
    // The value as field text: empty for NULL, cut at the first NUL character.
    QString tekst(int ordinal) const;
    QString tekst(const QString &kolonne) const;
    void saet(int ordinal, const QVariant &v);
    void saet(const QString &kolonne, const QVariant &v);

private:
    Recordset(Database &db);
    void aabn();
    void saml_noegler();
    void laes_aktuel();
    void flyt_til(int position);
    int position_af(qint64 noegle) const;
    void kraev_aktuel() const;
    void kraev_keyset(const char *handling) const;
    int kraev_kolonne(const QString &navn) const;
    qint64 naeste_autonr();
    QString laes_sql() const;

    Database *m_db;
    RecordsetArt m_art;
    QString m_kilde; // as given
    QString m_sql; // the query that was run
    QVariantList m_parametre;
    bool m_er_tabel = false;

    QString m_tabel; // update table, empty when read-only
    QString m_noeglekolonne; // "autonr" or "rowid"
    int m_noegle_ordinal = -1; // ordinal of the key in the row, -1 for hidden rowid
    QString m_orden; // ORDER BY of the Tabel kind

    QStringList m_kolonner;
    QHash<QString, int> m_kolonne_indeks; // lower-case name → ordinal
    std::vector<bool> m_skrivbar;
    QStringList m_oprindelse; // base column behind each result column

    std::vector<qint64> m_noegler; // keyset kinds
    mutable QHash<qint64, int> m_position_af_noegle; // built on demand
    mutable bool m_position_gyldig = false;
    std::vector<std::vector<QVariant>> m_raekker; // snapshot
    std::unique_ptr<Saetning> m_fremad; // forward-only
    std::unique_ptr<Saetning> m_laes; // reads one row by key
    int m_fremad_antal = 0;
    bool m_fremad_slut = false;

    int m_pos = -1; // -1 before first, size() after last
    bool m_aktuel_slettet = false; // current row is gone
    bool m_efter_slet = false; // m_pos already points at the row after a deleted one
    std::vector<QVariant> m_rad;

    Tilstand m_tilstand = Tilstand::Ingen;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_aendret;
    std::optional<qint64> m_reserveret_noegle;
    Bogmaerke m_sidst_aendret;
};

} // namespace korvo::db
