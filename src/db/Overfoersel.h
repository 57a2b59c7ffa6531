// Taking an archive out (every table to CSV or JSON lines beside a manifest) and bringing one in
// (from a Jet file through mdbtools, a folder of mdb-export CSV files, or Korvo's own export)
// into a new database that the normal opening then brings up to this version.
#pragma once

#include "db/Opgraderinger.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace korvo::db {

inline constexpr const char *manifestnavn = "korvo-eksport.json";

// ---- CSV as RFC 4180 and mdb-export write it ----------------------------------------------

struct CsvFelt
{
    QByteArray tekst;
    bool citeret = false; // mdb-export quotes text, memo and dates; an unquoted empty field is NULL
};

// Reads one record at a time from a device, so a table never sits whole in memory. Rows end in
// LF or CRLF; line breaks inside quotes belong to the field.
class CsvLaeser
{
public:
    explicit CsvLaeser(QIODevice &kilde);
    // False at the end. Throws KorvoFejl when the file ends inside a quoted field.
    bool naeste(QList<CsvFelt> &felter);
    qint64 linje() const { return m_linje; } // line where the record just read began

private:
    bool fyld();
    QIODevice &m_kilde;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_slut = false;
    qint64 m_linje = 0;
    qint64 m_naeste_linje = 1;
};

// ---- Export -------------------------------------------------------------------------------

enum class Eksportformat { Csv, JsonLinjer };

struct Tabelrapport
{
    QString tabel;
    qint64 laest = 0;
    qint64 skrevet = 0;
    qint64 afvist = 0;
    QStringList aarsager; // one line per refused row (the first ones) and per doubtful value
};

struct Overfoerselsmiljoe
{
    std::function<void(const QString &)> fremdrift; // progress lines
    // Import only: the normal opening with its upgrade steps on the new file. False when it
    // failed (it has told why).
    std::function<bool(const QString &)> aabn_og_opgrader;
    QString mdbtools_mappe; // where mdb-tables and mdb-export are; empty = the PATH
    // Import only: rebuilds the event index of the new archive when the opening left it empty.
    Begivenhedsindeksering byg_begivenhedsindeks;
};

// Writes every table of the database at fil into mappe (created; must be empty), reading
// through a read-only connection inside one read transaction. The manifest goes last. Derived
// tables (the event index per access level) stay out: the import builds them from the rows.
QList<Tabelrapport> eksporter(const QString &fil, const QString &mappe, Eksportformat format,
                              const Overfoerselsmiljoe &miljoe = {});

// ---- Import -------------------------------------------------------------------------------

struct Importresultat
{
    QList<Tabelrapport> tabeller;
    QStringList skemafejl; // what tjek found in the finished database
};

// Builds ny from kilde (a Jet file or a folder). Refuses when ny exists; on any failure ny is
// removed again and KorvoFejl carries a Danish message. The source is only read.
Importresultat importer(const QString &kilde, const QString &ny, const Overfoerselsmiljoe &miljoe = {});

// True when the file starts like a Jet database (".mdb").
bool er_jet_fil(const QString &sti);

// The tables a source must hold: every table of the schema except those later upgrades create
// and the derived ones.
QStringList kraevede_tabeller();

// Tables built from other tables' rows: never exported, ignored in a source, rebuilt on import.
bool er_afledt_tabel(const QString &tabel);

} // namespace korvo::db
