// The connection to an archive's SQLite file. Opens existing files only, registers the Danish
// collation and text functions, sets the pragmas every workstation relies on, and maps SQLite
// errors to KorvoFejl. Every value goes in as a bound parameter.
#pragma once

#include "platform/KorvoFejl.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korvo::db {

class Database;
class Recordset;

// The Danish text for an engine error that says what is wrong with the file (damaged, not a
// database, read-only, cannot be opened); empty for other errors.
QString dansk_motorfejl(int rc, const QString &sti);
enum class RecordsetArt : int;

// A prepared statement. Values are bound by position (1-based, as ?1, ?2 …).
class Saetning
{
public:
    Saetning(Database &db, const QString &sql);
    // genbrug: taken from and given back to the connection's cache of prepared statements, reset
    // and cleared when this ends, so it holds no lock. For statements run again and again.
    Saetning(Database &db, const QString &sql, bool genbrug);
    ~Saetning();
    Saetning(const Saetning &) = delete;
    Saetning &operator=(const Saetning &) = delete;
    Saetning(Saetning &&other) noexcept;
    Saetning &operator=(Saetning &&) = delete;

    void bind(int indeks, const QVariant &vaerdi);
    void bind_alle(const QVariantList &vaerdier);
    // Steps once; true while there is a row.
    bool trin();
    void nulstil();

    int antal_kolonner() const;
    QString kolonnenavn(int i) const;
    QVariant vaerdi(int i) const;
    qint64 heltal(int i) const;
    bool er_null(int i) const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    Database *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_genbrug; // the SQL it is cached under; empty when not cached
};

class Database
{
public:
    // Opens an existing database file; never creates one. Throws KorvoFejl when the file is
    // missing or is not a database.
    static std::unique_ptr<Database> aabn(const QString &sti);
    // The same for a file that may only be read: every write fails with a Danish message.
    static std::unique_ptr<Database> aabn_til_laesning(const QString &sti);
    // Creates a new, empty file; refuses when the path exists.
    static std::unique_ptr<Database> opret_fil(const QString &sti);
    // A private in-memory database, for scratch work and tests.
    static std::unique_ptr<Database> i_hukommelsen();

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &sti() const { return m_sti; }
    sqlite3 *handle() const { return m_db; }

    // Runs one statement (or, without parameters, several separated by ';').
    void udfoer(const QString &sql, const QVariantList &parametre = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant vaerdi(const QString &sql, const QVariantList &parametre = {});
    qint64 seneste_autonr() const;
    int aendrede_raekker() const;

    bool i_transaktion() const;
    // Runs f inside one BEGIN IMMEDIATE transaction: commit when f returns, roll back on any
    // exception (rethrown). Nested calls become savepoints.
    void transaktion(const std::function<void()> &f);

    Recordset aabn_recordset(const QString &kilde, RecordsetArt art, const QVariantList &parametre = {});

    bool tabel_findes(const QString &navn);
    // Column names of a table in ordinal order.
    QStringList kolonner(const QString &tabel);

    // Throws the KorvoFejl for SQLite's result code rc.
    [[noreturn]] void kast(int rc, const QString &sql = {}) const;

private:
    explicit Database(sqlite3 *db, QString sti);
    static std::unique_ptr<Database> aabn_med_flag(const QString &sti, int flag);
    void konfigurer();
    friend class Saetning;
    sqlite3_stmt *tag_fra_cache(const QString &sql);
    void giv_til_cache(const QString &sql, sqlite3_stmt *stmt);

    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_cache; // prepared, reset statements by their SQL
    QString m_sti;
    int m_savepoint_dybde = 0;
};

} // namespace korvo::db
