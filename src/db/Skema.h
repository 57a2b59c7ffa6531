// The schema of an archive database as data: tables with their columns in ordinal order,
// indexes and which tables have a shadow "<table>_slettet". Creating a new database and
// checking an existing one both read it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korvo::db {

class Database;

enum class KolonneType {
    Taeller, // counter key: INTEGER PRIMARY KEY AUTOINCREMENT (plain INTEGER in shadows)
    Noegle, // key given by the program (a user number, a TableNumber): INTEGER PRIMARY KEY
    Lang, // 32-bit integer
    Heltal, // 16-bit integer
    Byte,
    JaNej, // INTEGER NOT NULL DEFAULT 0, 1 for yes
    Dato, // ISO text yyyy-mm-dd hh:mm:ss
    Tekst, // text compared the Danish way (DANSK)
    Memo, // long text, DANSK
    TekstBin, // paths, codes, file names, hashes: compared byte for byte
    TekstNocase, // program constants that need a case-insensitive unique index
    Tal, // double
};

struct KolonneDef
{
    QString navn;
    KolonneType type;
    QString standard; // DEFAULT as SQL literal; empty for none
    bool paakraevet = false; // NOT NULL
};

struct IndeksDef
{
    QString navn; // without the table prefix
    QStringList kolonner;
    bool unik = false;
};

struct TabelDef
{
    QString navn;
    std::vector<KolonneDef> kolonner;
    std::vector<IndeksDef> indekser;
    bool skygge = false; // has "<navn>_slettet" with the same columns
    // How many leading columns stand where record windows read them by position; the rest may
    // stand in any order after them (older files added them in their own order). -1: all.
    int faste = -1;
    // A key of several columns (PRIMARY KEY (…)); empty: the counter column or none.
    QStringList primaernoegle = {};

    QStringList kolonnenavne() const;
};

// All tables of a new database, shadows included (generated from their tables).
const std::vector<TabelDef> &skema();
// A table or a column of the schema by name (letter case ignored); nullptr when there is none.
const TabelDef *find_tabel(const QString &tabel);
const KolonneDef *find_kolonne(const QString &tabel, const QString &kolonne);

// The column type of a column as CREATE TABLE writes it.
QString type_sql(const KolonneDef &k);
// The SQL that creates one table and its indexes.
QStringList ddl(const TabelDef &t);
// "<table>_<name>": index names are global in SQLite.
QString indeksnavn(const QString &tabel, const QString &navn);

// Compares a database with the schema and names every difference in Danish; empty when equal.
// Columns after the expected ones and extra tables or indexes are allowed (x_/i_/Liste_ tables);
// columns past a table's fixed positions need only be there.
QStringList tjek_skema(Database &db);

} // namespace korvo::db
