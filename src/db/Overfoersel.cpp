/*
 * Moves an archive's tables out to a folder of CSV or JSON-lines files with a manifest, and builds
 * a new database from such a folder, from a folder of mdb-export CSV files, or from a Jet file
 * read through mdbtools. On export, eksporter checks and creates the folder and eksporter_til
 * writes every table inside one read transaction, then the manifest; on any failure, every file it
 * wrote is removed again. On import, importer checks source and target and gathers the source
 * tables with laes_mappe or laes_jet, then indlaes_tabel reads each table through CsvLaeser or
 * JSON lines and turns every field into a value with omsaet_jet, omsaet_korvo or omsaet_json. It
 * then adds the derived tables and full-text index, hands the closed file to the optional upgrade
 * callback, builds the event index and checks the schema; any exception deletes the new file. The
 * number helpers make the text of a double read back to the same bits, so an export and import
 * round trip keeps reals exact.
 */
#include "db/Overfoersel.h"

#include "db/Database.h"
#include "db/Fritekstindeks.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace korvo::db {

namespace {

// Rows per import transaction; progress is reported after each batch of this many rows.
constexpr int batchstoerrelse = 5000;
// Capped separately for refusal lines and for lost-digit notes; anything beyond the cap becomes
// one summary line in the report.
constexpr int maks_aarsager = 20; // refusal lines kept per table; the count holds them all

// Every problem with a source, target or folder is raised as this one error kind; indlaes_tabel
// catches the CSV reader's errors and raises them again with the file name in front.
[[noreturn]] void kildefejl(const QString &tekst)
{
    throw KorvoFejl(KorvoFejl::UgyldigHandling, tekst);
}

// The progress callback is optional; an empty one is skipped.
void meld(const Overfoerselsmiljoe &m, const QString &tekst)
{
    if (m.fremdrift)
        m.fremdrift(tekst);
}

// ---- Numbers -------------------------------------------------------------------------------

int betydende_cifre(const QByteArray &tal)
{
    // Keeps only the mantissa's digits: it stops at the exponent and drops sign and decimal point.
    // For "0.0123e5" this gives "00123".
    QByteArray c;
    for (char ch : tal) {
        if (ch == 'e' || ch == 'E')
            break;
        if (ch >= '0' && ch <= '9')
            c += ch;
    }
    // Leading zeros are not significant: "00123" starts at index 2, which leaves "123".
    qsizetype start = 0;
    while (start < c.size() && c.at(start) == '0')
        ++start;
    qsizetype slut = c.size();
    // Trailing zeros are dropped too, so "1200" counts 2 digits; this is right for texts that come
    // from the shortest form, such as std::to_chars output.
    while (slut > start && c.at(slut - 1) == '0')
        --slut;
    // Returns 0 for a text with no nonzero digit, such as "0.0".
    return int(slut - start);
}

// Prints x in scientific form with exactly cifre significant digits; the precision argument counts
// digits after the point, hence cifre - 1. For x = 1234.5 and cifre 3 this is "1.23e+03". cifre
// must be at least 1.
QByteArray med_cifre(double x, int cifre)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, cifre - 1);
    return QByteArray(buf, r.ptr - buf);
}

// A double as text that reads back to the same bits: the shortest form when it has at most 15
// digits, else 17. 16 digits are left to mdb-export, which rounds there, so a 16-digit text
// always means "may have been rounded".
QByteArray tal_tekst(double x)
{
    // Without a format, to_chars gives the shortest text that reads back to exactly x.
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    QByteArray t(buf, r.ptr - buf);
    // A shortest form of 16 or 17 digits is always reprinted with 17, so a text from here never
    // has exactly 16 digits. That count stays a sign of mdb-export, which kan_have_mistet_cifre
    // tests for.
    if (std::isfinite(x) && betydende_cifre(t) > 15) {
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
        t = QByteArray(buf, r.ptr - buf);
    }
    // An integral value such as 3 would print as "3" and be read back as an integer by
    // laes_heltal. The ".0" keeps it a real. Texts with an exponent, and "inf" or "nan", are left
    // as they are.
    if (std::isfinite(x) && !t.contains('.') && !t.contains('e'))
        t += ".0";
    return t;
}

std::optional<double> laes_tal(const QByteArray &t)
{
    // The whole text must parse: trailing characters, a leading '+' or an empty text give nullopt.
    // Callers trim spaces first.
    double x = 0;
    const auto r = std::from_chars(t.constData(), t.constData() + t.size(), x);
    if (r.ec != std::errc() || r.ptr != t.constData() + t.size())
        return std::nullopt;
    return x;
}

// mdb-export prints doubles with 16 significant digits. A text of 16 or more digits that a
// neighbouring double would print the same way may have lost the last digit of the source.
bool kan_have_mistet_cifre(const QByteArray &t, double x)
{
    // Only exactly 16 digits is in doubt. Fewer digits were not rounded by mdb-export, and 17 pin
    // the double down. Zero and non-finite values are never in doubt.
    const int n = betydende_cifre(t);
    if (n < 16 || n >= 17 || !std::isfinite(x) || x == 0)
        return false;
    // If the double just above or just below x prints to the same 16 digits, the text cannot tell
    // them apart, so the source value may have differed in the digit mdb-export cut off.
    const QByteArray egen = med_cifre(x, n);
    return med_cifre(std::nextafter(x, INFINITY), n) == egen || med_cifre(std::nextafter(x, -INFINITY), n) == egen;
}

std::optional<qint64> laes_heltal(const QByteArray &t)
{
    // from_chars rejects a leading '+', so it is skipped here by hand; "+" alone or an empty text
    // then fails the start == end test.
    qint64 v = 0;
    const char *start = t.constData();
    if (t.startsWith('+'))
        ++start;
    const auto r = std::from_chars(start, t.constData() + t.size(), v);
    // Text left unread ("1.5" stops at the point) or a value outside qint64 (out of range) gives
    // nullopt, and callers then try laes_tal.
    if (r.ec != std::errc() || r.ptr != t.constData() + t.size() || start == t.constData() + t.size())
        return std::nullopt;
    return v;
}

// ---- Writing -------------------------------------------------------------------------------

void skriv_csv_felt(QByteArray &ud, sqlite3_stmt *s, int i)
{
    // The form written here is the one omsaet_korvo reads back. NULL is an empty unquoted field
    // and numbers are unquoted. Any other value is quoted text, so an empty text, or a text such
    // as "12", stays text on import.
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER: ud += QByteArray::number(qint64(sqlite3_column_int64(s, i))); break;
    case SQLITE_FLOAT: ud += tal_tekst(sqlite3_column_double(s, i)); break;
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
        const int n = sqlite3_column_bytes(s, i);
        ud += '"';
        for (int k = 0; k < n; ++k) {
            // A quote inside the text is doubled, as CsvLaeser expects.
            if (p[k] == '"')
                ud += '"';
            ud += p[k];
        }
        ud += '"';
    }
    }
}

void skriv_json_tekst(QByteArray &ud, const char *p, qsizetype n)
{
    ud += '"';
    for (qsizetype k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        switch (c) {
        case '"': ud += "\\\""; break;
        case '\\': ud += "\\\\"; break;
        case '\n': ud += "\\n"; break;
        case '\r': ud += "\\r"; break;
        case '\t': ud += "\\t"; break;
        default:
            if (c < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                ud += b;
            } else {
                ud += char(c);
            }
        }
    }
    ud += '"';
}

// Writes one column of the current row as a JSON value of matching kind.
void skriv_json_felt(QByteArray &ud, sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: ud += "null"; break;
    case SQLITE_INTEGER: ud += QByteArray::number(qint64(sqlite3_column_int64(s, i))); break;
    case SQLITE_FLOAT: {
        const double x = sqlite3_column_double(s, i);
        // NaN and infinity have no JSON form and are written as null, so they come back as NULL on
        // import.
        ud += std::isfinite(x) ? tal_tekst(x) : QByteArray("null");
        break;
    }
    default:
        skriv_json_tekst(ud, reinterpret_cast<const char *>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    }
}

// Lists the tables to export in name order. SQLite's own sqlite_ tables are left out, with the
// underscore escaped so that LIKE takes it literally rather than as a wildcard. Virtual and shadow
// tables, such as a full-text index's, are left out as well; the import builds the full-text index
// anew.
QStringList tabelnavne(Database &db)
{
    QStringList ud;
    Saetning s(db,
               QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                              "ESCAPE '\\' AND name NOT IN (SELECT name FROM pragma_table_list WHERE type IN "
                              "('virtual', 'shadow')) ORDER BY name"));
    while (s.trin())
        ud << s.vaerdi(0).toString();
    return ud;
}

// Column names with their declared types, in definition order. On import the type becomes the
// affinity of a column the schema does not know, if it is one of tilladte_affiniteter.
QJsonArray kolonnebeskrivelse(Database &db, const QString &tabel)
{
    QJsonArray ud;
    Saetning s(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
    s.bind(1, tabel);
    while (s.trin())
        ud.append(QJsonObject {{QStringLiteral("navn"), s.vaerdi(0).toString()},
                               {QStringLiteral("type"), s.vaerdi(1).toString()}});
    return ud;
}

// Only indexes made by CREATE INDEX (origin 'c') are described; those that SQLite creates for
// UNIQUE or PRIMARY KEY constraints are left out.
QJsonArray indeksbeskrivelse(Database &db, const QString &tabel)
{
    QJsonArray ud;
    Saetning s(db,
               QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE origin = 'c' ORDER BY name"));
    s.bind(1, tabel);
    while (s.trin()) {
        const QString navn = s.vaerdi(0).toString();
        QJsonArray kolonner;
        // One inner statement per index lists that index's columns in key order.
        Saetning k(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        k.bind(1, navn);
        while (k.trin())
            kolonner.append(k.vaerdi(0).toString());
        ud.append(QJsonObject {{QStringLiteral("navn"), navn},
                               {QStringLiteral("kolonner"), kolonner},
                               {QStringLiteral("unik"), s.heltal(1) != 0}});
    }
    return ud;
}

} // namespace

// ---- CsvLaeser -----------------------------------------------------------------------------

CsvLaeser::CsvLaeser(QIODevice &kilde)
    : m_kilde(kilde)
{
}

// Reads the next block of up to 1 MiB and starts over at its beginning. An empty read sets m_slut
// for good, so later calls return false without touching the device.
bool CsvLaeser::fyld()
{
    if (m_slut)
        return false;
    m_buf = m_kilde.read(1 << 20);
    m_pos = 0;
    if (m_buf.isEmpty()) {
        m_slut = true;
        return false;
    }
    return true;
}

// Reads one record into felter and returns false only when the input ends before a new record has
// begun. m_linje becomes the line the record starts on, while m_naeste_linje also counts newlines
// inside quoted fields. That way linje() reports the start of a record that spans several lines.
bool CsvLaeser::naeste(QList<CsvFelt> &felter)
{
    felter.clear();
    // A file ending in a newline therefore yields no extra empty record.
    if (m_pos >= m_buf.size() && !fyld())
        return false;
    m_linje = m_naeste_linje;
    CsvFelt felt;
    bool i_citat = false;
    bool felt_start = true;
    for (;;) {
        // At end of input, a last record without a line ending is still returned; an open quote
        // means the file was cut, and the error names the line where the record started.
        if (m_pos >= m_buf.size() && !fyld()) {
            if (i_citat)
                kildefejl(QStringLiteral("slutter midt i et felt i citationstegn, der begynder i linje %1 – filen er "
                                         "afkortet")
                              .arg(m_linje));
            felter << felt;
            return true;
        }
        // m_pos always points at the next unread byte of m_buf.
        const char c = m_buf.at(m_pos++);
        if (i_citat) {
            if (c == '"') {
                // A quote at the very end of a block needs the next block to decide between a
                // doubled quote and the end of the quoted part.
                if (m_pos >= m_buf.size())
                    fyld();
                // Inside quotes, "" stands for one literal quote.
                if (m_pos < m_buf.size() && m_buf.at(m_pos) == '"') {
                    felt.tekst += '"';
                    ++m_pos;
                } else {
                    // After the closing quote, any characters up to the comma are added unquoted:
                    // "ab"c gives abc, still marked as quoted.
                    i_citat = false;
                }
            } else {
                if (c == '\n')
                    ++m_naeste_linje;
                felt.tekst += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field; anywhere else it is an ordinary
        // character.
        if (c == '"' && felt_start) {
            i_citat = true;
            felt.citeret = true;
            felt_start = false;
            continue;
        }
        // A comma ends the field; the next field starts empty and unquoted.
        if (c == ',') {
            felter << felt;
            felt = {};
            felt_start = true;
            continue;
        }
        // LF, CR and CRLF each end a record. A CR at the end of a block refills first so that a
        // following LF is swallowed too. An empty line gives a record of one empty unquoted field.
        if (c == '\n' || c == '\r') {
            if (c == '\r') {
                if (m_pos >= m_buf.size())
                    fyld();
                if (m_pos < m_buf.size() && m_buf.at(m_pos) == '\n')
                    ++m_pos;
            }
            ++m_naeste_linje;
            felter << felt;
            return true;
        }
        felt.tekst += c;
        felt_start = false;
    }
}

// ---- Export -------------------------------------------------------------------------------

namespace {

// Writes one file per table, named after the table, and then the manifest. Every path is added to
// skrevne before it is opened, so the caller can delete partly written files after a failure.
QList<Tabelrapport> eksporter_til(Database &db, const QDir &dir, Eksportformat format, const Overfoerselsmiljoe &miljoe,
                                  QStringList &skrevne)
{
    const bool csv = format == Eksportformat::Csv;
    const QString endelse = csv ? QStringLiteral(".csv") : QStringLiteral(".jsonl");
    QList<Tabelrapport> rapport;
    QJsonArray tabeller;

    // One read transaction: every table from the same moment.
    db.udfoer(QStringLiteral("BEGIN"));
    // The archive's own version is recorded as the manifest's skemaversion.
    const QString version
        = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion' LIMIT 1"))
              .toString();
    // SQLite keeps sqlite_sequence only once a table with AUTOINCREMENT exists, so the counters
    // are looked up only when it is there.
    const bool har_sekvens = db.tabel_findes(QStringLiteral("sqlite_sequence"));
    for (const QString &tabel : tabelnavne(db)) {
        // The event index is never exported; the import rebuilds it from the records.
        if (er_afledt_tabel(tabel))
            continue;
        meld(miljoe, QStringLiteral("Eksporterer %1").arg(tabel));
        Tabelrapport r;
        r.tabel = tabel;
        QFile ud(dir.filePath(tabel + endelse));
        skrevne << ud.fileName();
        if (!ud.open(QIODevice::WriteOnly))
            kildefejl(QStringLiteral("Filen %1 kan ikke skrives.").arg(QDir::toNativeSeparators(ud.fileName())));
        // Every column of every row, read in whatever order the table returns them.
        Saetning s(db, QStringLiteral("SELECT * FROM %1").arg(citer_navn(tabel)));
        const int n = s.antal_kolonner();
        QByteArray buf;
        QList<QByteArray> navne;
        for (int i = 0; i < n; ++i)
            navne << s.kolonnenavn(i).toUtf8();
        // The CSV header is the plain column names, unquoted, with CRLF line ends like the rows.
        if (csv) {
            for (int i = 0; i < n; ++i) {
                if (i)
                    buf += ',';
                buf += navne.at(i);
            }
            buf += "\r\n";
        }
        while (s.trin()) {
            // laest and skrevet rise together here; the manifest's raekker comes from skrevet, and
            // the import compares it with the rows it reads.
            ++r.laest;
            if (csv) {
                for (int i = 0; i < n; ++i) {
                    if (i)
                        buf += ',';
                    skriv_csv_felt(buf, s.handle(), i);
                }
                buf += "\r\n";
            } else {
                buf += '{';
                for (int i = 0; i < n; ++i) {
                    if (i)
                        buf += ',';
                    // Each JSON line is an object keyed by column name, which omsaet_json's caller
                    // looks up per column.
                    skriv_json_tekst(buf, navne.at(i).constData(), navne.at(i).size());
                    buf += ':';
                    skriv_json_felt(buf, s.handle(), i);
                }
                buf += "}\n";
            }
            ++r.skrevet;
            // The buffer goes to disk each time it passes 1 MiB, which bounds memory; a short
            // write means the disk is full or failing.
            if (buf.size() > (1 << 20)) {
                if (ud.write(buf) != buf.size())
                    kildefejl(QStringLiteral("Filen %1 kan ikke skrives færdig (er disken fuld?).")
                                  .arg(QDir::toNativeSeparators(ud.fileName())));
                buf.clear();
            }
        }
        // The remainder and a flush are checked as well, so a file that exists was written in
        // full.
        if (ud.write(buf) != buf.size() || !ud.flush())
            kildefejl(QStringLiteral("Filen %1 kan ikke skrives færdig (er disken fuld?).")
                          .arg(QDir::toNativeSeparators(ud.fileName())));
        ud.close();

        // Each table's manifest entry has its file, its row count, its columns and its explicit
        // indexes; the import checks and uses them all.
        QJsonObject t {{QStringLiteral("navn"), tabel},
                       {QStringLiteral("fil"), tabel + endelse},
                       {QStringLiteral("raekker"), r.skrevet},
                       {QStringLiteral("kolonner"), kolonnebeskrivelse(db, tabel)},
                       {QStringLiteral("indekser"), indeksbeskrivelse(db, tabel)}};
        // The AUTOINCREMENT counter is kept so that the import never hands out again a key that
        // was used before.
        if (har_sekvens) {
            const QVariant seq = db.vaerdi(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {tabel});
            if (seq.isValid())
                t.insert(QStringLiteral("sekvens"), seq.toLongLong());
        }
        tabeller.append(t);
        rapport << r;
    }
    // Reached only when every table was written; it ends the read transaction opened above.
    db.udfoer(QStringLiteral("COMMIT"));

    // The manifest's format field decides on import whether files are read as CSV or JSON lines.
    QJsonObject manifest {{QStringLiteral("indhold"), QStringLiteral("Korvo-eksport")},
                          {QStringLiteral("formatversion"), 1},
                          {QStringLiteral("format"), csv ? QStringLiteral("csv") : QStringLiteral("jsonl")},
                          {QStringLiteral("skemaversion"), version},
                          {QStringLiteral("tabeller"), tabeller}};
    // Written after all tables, so its row counts are final.
    QFile m(dir.filePath(QString::fromLatin1(manifestnavn)));
    skrevne << m.fileName();
    if (!m.open(QIODevice::WriteOnly) || m.write(QJsonDocument(manifest).toJson()) < 0 || !m.flush())
        kildefejl(QStringLiteral("Manifestet %1 kan ikke skrives.").arg(QDir::toNativeSeparators(m.fileName())));
    return rapport;
}

} // namespace

// Opens the archive for reading and refuses a folder that exists and is not empty, so nothing
// there gets overwritten.
QList<Tabelrapport> eksporter(const QString &fil, const QString &mappe, Eksportformat format,
                              const Overfoerselsmiljoe &miljoe)
{
    auto db = Database::aabn_til_laesning(fil);
    QDir dir(mappe);
    // Remembered so that cleanup removes only a folder this call made.
    const bool fandtes = dir.exists();
    if (fandtes && !dir.isEmpty())
        kildefejl(QStringLiteral("Mappen %1 er ikke tom. Vælg en ny eller tom mappe, så intet bliver overskrevet.")
                      .arg(QDir::toNativeSeparators(mappe)));
    // mkpath also succeeds for a folder that already exists.
    if (!QDir().mkpath(mappe))
        kildefejl(QStringLiteral("Mappen %1 kan ikke oprettes.").arg(QDir::toNativeSeparators(mappe)));
    // A failed export leaves nothing behind that could pass for a whole one.
    QStringList skrevne;
    try {
        return eksporter_til(*db, dir, format, miljoe, skrevne);
    } catch (...) {
        // Every recorded file is deleted, including one left half written; rmdir removes only an
        // empty folder, and only one created here.
        for (const QString &f : std::as_const(skrevne))
            QFile::remove(f);
        if (!fandtes)
            QDir().rmdir(mappe);
        // The caller still gets the original error.
        throw;
    }
}

// ---- Import -------------------------------------------------------------------------------

bool er_jet_fil(const QString &sti)
{
    // A file that cannot be opened, or one shorter than the header, counts as not a Jet file.
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray hoved = f.read(32);
    // The 15 bytes from offset 4 of the header hold the engine signature; both Jet and ACE files
    // are accepted.
    return hoved.mid(4, 15) == "Standard Jet DB" || hoved.mid(4, 15) == "Standard ACE DB";
}

bool er_afledt_tabel(const QString &tabel)
{
    // Only begivenhedsindeks counts as derived, in any case: it is neither exported nor imported,
    // only rebuilt.
    return tabel.compare(QLatin1String("begivenhedsindeks"), Qt::CaseInsensitive) == 0;
}

QStringList kraevede_tabeller()
{
    // Every schema table except the derived one and the two cleanup tables must be present in a
    // source before anything is written.
    QStringList ud;
    for (const TabelDef &t : skema()) {
        if (er_afledt_tabel(t.navn))
            continue;
        // Made by the upgrade to 2.1.16; older archives lack them.
        if (t.navn.compare(QLatin1String("opryd_stier"), Qt::CaseInsensitive) == 0
            || t.navn.compare(QLatin1String("opryd_filer"), Qt::CaseInsensitive) == 0)
            continue;
        ud << t.navn;
    }
    return ud;
}

namespace {

// One table of the source: a file and, for Korvo's own export, what its manifest says.
struct Kildetabel
{
    // The table's name as the source spells it; it may differ in case from the schema's.
    QString navn;
    // Full path of the table's data file.
    QString fil;
    // The manifest's entry for this table: columns, indexes, row count and sequence. It is empty
    // for mdb-export sources.
    std::optional<QJsonObject> manifest;
    bool json = false; // JSON lines of Korvo's own export; otherwise CSV
};

struct Kilde
{
    QList<Kildetabel> tabeller;
    // Selects omsaet_korvo over omsaet_jet for CSV fields.
    bool korvo = false; // Korvo's own export: values are already in Korvo's form
    // Path as shown to the user in error messages.
    QString beskrivelse;
};

// Only these words from a manifest's column type reach CREATE TABLE; any other type is dropped and
// the column gets no declared type. The empty first entry lets a column without a type stay that
// way.
const QStringList tilladte_affiniteter = {QString(),
                                          QStringLiteral("INTEGER"),
                                          QStringLiteral("REAL"),
                                          QStringLiteral("TEXT"),
                                          QStringLiteral("NUMERIC"),
                                          QStringLiteral("BLOB")};

// A folder with a manifest is Korvo's own export, with its table list taken from the manifest.
// Without one, each .csv file in the folder is taken as an mdb-export table named after its file.
Kilde laes_mappe(const QString &mappe)
{
    Kilde k;
    k.beskrivelse = QDir::toNativeSeparators(mappe);
    QDir dir(mappe);
    const QString mf = dir.filePath(QString::fromLatin1(manifestnavn));
    if (QFileInfo::exists(mf)) {
        QFile f(mf);
        if (!f.open(QIODevice::ReadOnly))
            kildefejl(QStringLiteral("Manifestet %1 kan ikke læses.").arg(QDir::toNativeSeparators(mf)));
        QJsonParseError fejl {};
        const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &fejl);
        // A manifest that does not parse, or is not a JSON object, stops the import.
        if (fejl.error != QJsonParseError::NoError || !d.isObject())
            kildefejl(
                QStringLiteral("Manifestet %1 er ødelagt: %2").arg(QDir::toNativeSeparators(mf), fejl.errorString()));
        const QString format = d.object().value(QStringLiteral("format")).toString();
        // Only the two formats eksporter_til writes can be read back.
        if (format != QLatin1String("csv") && format != QLatin1String("jsonl"))
            kildefejl(QStringLiteral("Manifestet %1 angiver formatet \"%2\", som ikke kan indlæses. Eksportér arkivet "
                                     "igen med korvo-admin eksporter.")
                          .arg(QDir::toNativeSeparators(mf), format));
        k.korvo = true;
        for (const QJsonValue &v : d.object().value(QStringLiteral("tabeller")).toArray()) {
            const QJsonObject o = v.toObject();
            // A file name only: the manifest never reaches outside its own folder.
            const QString fil = o.value(QStringLiteral("fil")).toString();
            if (fil.isEmpty() || QFileInfo(fil).fileName() != fil || fil == QLatin1String(".")
                || fil == QLatin1String("..") || fil.contains(QLatin1Char('\\')))
                kildefejl(QStringLiteral("Manifestet %1 nævner filen \"%2\", som ikke ligger i eksportmappen.")
                              .arg(QDir::toNativeSeparators(mf), fil));
            // The table's entry is kept whole, and the format decides whether its file is read as
            // JSON lines.
            k.tabeller << Kildetabel {o.value(QStringLiteral("navn")).toString(), dir.filePath(fil), o,
                                      format == QLatin1String("jsonl")};
        }
        return k;
    }
    // Both spellings of the extension are matched, sorted by name; completeBaseName keeps
    // everything before the last dot as the table name.
    const QFileInfoList filer
        = dir.entryInfoList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files, QDir::Name);
    if (filer.isEmpty())
        kildefejl(QStringLiteral("Mappen %1 indeholder ingen CSV-filer. Læg én fil pr. tabel, skrevet af mdb-export, "
                                 "i mappen.")
                      .arg(k.beskrivelse));
    for (const QFileInfo &fi : filer)
        k.tabeller << Kildetabel {fi.completeBaseName(), fi.absoluteFilePath(), std::nullopt};
    return k;
}

// Runs one mdbtools program, found in mdbtools_mappe when that is set and otherwise through the
// search path. Its output goes to udfil when one is given, else it is returned as text.
QString koer_mdbtool(const Overfoerselsmiljoe &m, const QString &program, const QStringList &argumenter,
                     const QString &udfil = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // decimal point, not comma
    // Asks mdbtools for UTF-8 text, which the reader decodes with fromUtf8.
    env.insert(QStringLiteral("MDBICONV"), QStringLiteral("UTF-8"));
    p.setProcessEnvironment(env);
    if (!udfil.isEmpty())
        p.setStandardOutputFile(udfil);
    const QString sti = m.mdbtools_mappe.isEmpty() ? program : QDir(m.mdbtools_mappe).filePath(program);
    p.start(sti, argumenter);
    // A program that cannot start points to missing mdbtools.
    if (!p.waitForStarted())
        kildefejl(QStringLiteral("Programmet %1 fra mdbtools kan ikke startes. Installér pakken mdbtools og prøv igen.")
                      .arg(program));
    // Waits without a time limit, since a large table can take long to export.
    p.waitForFinished(-1);
    // A crash or a nonzero exit stops the import with the program's own error output.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        kildefejl(QStringLiteral("%1 kunne ikke læse Jet-filen: %2")
                      .arg(program, QString::fromUtf8(p.readAllStandardError()).trimmed()));
    return udfil.isEmpty() ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// mdb-tables -1 lists one table per line, and each table is exported to its own CSV file in the
// temporary folder. The files are numbered t0.csv, t1.csv and so on, so table names never become
// file names.
Kilde laes_jet(const QString &fil, const QTemporaryDir &tmp, const Overfoerselsmiljoe &m)
{
    Kilde k;
    k.beskrivelse = QDir::toNativeSeparators(fil);
    meld(m, QStringLiteral("Læser tabellerne i %1").arg(k.beskrivelse));
    const QStringList navne = koer_mdbtool(m, QStringLiteral("mdb-tables"), {QStringLiteral("-1"), fil})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString navn : navne) {
        // Trimming also removes a CR left over from CRLF output.
        navn = navn.trimmed();
        if (navn.isEmpty())
            continue;
        const QString ud = tmp.filePath(QStringLiteral("t%1.csv").arg(k.tabeller.size()));
        meld(m, QStringLiteral("Læser %1 fra Jet-filen").arg(navn));
        // ISO dates; text, memo and dates quoted with doubled quotes; NULL as an unquoted empty field.
        koer_mdbtool(m, QStringLiteral("mdb-export"),
                     {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                      QStringLiteral("%Y-%m-%d %H:%M:%S"), fil, navn},
                     ud);
        // The file is then read exactly like a folder of mdb-export files.
        k.tabeller << Kildetabel {navn, ud, std::nullopt};
    }
    return k;
}

struct Kolonne
{
    QString navn;
    // Points into the schema's column list when the table and column are known.
    const KolonneDef *def = nullptr; // nullptr: not in the schema
    // Used only when def is nullptr.
    QString affinitet; // for columns outside the schema
};

// For example: kolonnen Pris: "abc" er ikke et tal.
QString fejl_tal(const Kolonne &k, const QByteArray &t, const char *hvad)
{
    return QStringLiteral("kolonnen %1: \"%2\" er ikke %3").arg(k.navn, QString::fromUtf8(t), QString::fromUtf8(hvad));
}

// An mdb-export field in Korvo's form. Returns an error text for a value that cannot be taken.
QString omsaet_jet(const Kolonne &k, const CsvFelt &f, QVariant &ud, QStringList &tvivl)
{
    const QByteArray &t = f.tekst;
    // mdb-export writes NULL as an unquoted empty field; a quoted "" is an empty text.
    const bool tom = t.isEmpty() && !f.citeret;
    const KolonneType type = k.def ? k.def->type : KolonneType::Tekst;
    // For a column the schema does not know, the kind is guessed: quoted means text, then integer,
    // then real (checked for a lost digit), and anything else is text.
    if (!k.def) {
        if (tom) {
            ud = QVariant();
        } else if (f.citeret) {
            ud = QString::fromUtf8(t);
        } else if (const auto h = laes_heltal(t)) {
            ud = *h;
        } else if (const auto x = laes_tal(t)) {
            if (kan_have_mistet_cifre(t, *x))
                tvivl << QStringLiteral("kolonnen %1: %2 kan have mistet sidste ciffer i kilden")
                             .arg(k.navn, QString::fromUtf8(t));
            ud = *x;
        } else {
            ud = QString::fromUtf8(t);
        }
        return {};
    }
    switch (type) {
    case KolonneType::Taeller:
    case KolonneType::Noegle:
    case KolonneType::Lang:
    case KolonneType::Heltal:
    // Every whole-number kind must be a plain integer after trimming; "1.5" refuses the row.
    case KolonneType::Byte: {
        if (tom) {
            ud = QVariant();
            return {};
        }
        const auto h = laes_heltal(t.trimmed());
        if (!h)
            return fejl_tal(k, t, "et heltal");
        ud = *h;
        return {};
    }
    case KolonneType::JaNej: {
        // An empty unquoted field becomes 0, not NULL, and -1 is taken as yes beside 1. Any other
        // text refuses the row, including a quoted empty field.
        const QByteArray v = t.trimmed().toLower();
        if (tom || v == "0" || v == "false" || v == "nej")
            ud = 0;
        else if (v == "1" || v == "-1" || v == "true" || v == "ja")
            ud = 1;
        else
            return fejl_tal(k, t, "ja/nej");
        return {};
    }
    // Accepted are a bare date of 10 characters, which gets midnight, a time of day with whole
    // seconds (19 characters) or with milliseconds (23). Date and time are separated by a space or
    // a T, and the value is always written back with a space.
    case KolonneType::Dato: {
        if (tom) {
            ud = QVariant();
            return {};
        }
        // mdb-export -T gives whole seconds; Korvo's own change stamps carry milliseconds.
        const QString s = QString::fromUtf8(t).trimmed();
        // Date and time apart: a local time in the hour a clock skips is still a value here.
        const QDate dag = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        // Only the 23-character form keeps milliseconds, both in parsing and in the stored text.
        const bool ms = s.size() == 23;
        const QTime tid = s.size() == 10 ? QTime(0, 0)
            : (s.size() == 19 || ms) && (s.at(10) == QLatin1Char(' ') || s.at(10) == QLatin1Char('T'))
            ? QTime::fromString(s.mid(11), ms ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"))
            : QTime();
        // The stored text is rebuilt from the parsed parts, so a T separator becomes a space.
        if (dag.isValid() && tid.isValid()) {
            ud = dag.toString(QStringLiteral("yyyy-MM-dd "))
                + tid.toString(ms ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
            return {};
        }
        return QStringLiteral("kolonnen %1: \"%2\" er ikke en dato på formen åååå-mm-dd tt:mm:ss (brug "
                              "mdb-export -D og -T som beskrevet)")
            .arg(k.navn, s);
    }
    // Reals must parse after trimming; a 16-digit value that a neighbouring double prints the same
    // way adds a note to tvivl but is still taken.
    case KolonneType::Tal: {
        if (tom) {
            ud = QVariant();
            return {};
        }
        const auto x = laes_tal(t.trimmed());
        if (!x)
            return fejl_tal(k, t, "et tal");
        if (kan_have_mistet_cifre(t.trimmed(), *x))
            tvivl << QStringLiteral("kolonnen %1: %2 kan have mistet sidste ciffer i kilden")
                         .arg(k.navn, QString::fromUtf8(t));
        ud = *x;
        return {};
    }
    case KolonneType::Tekst:
    case KolonneType::Memo:
    case KolonneType::TekstBin:
    case KolonneType::TekstNocase:
        // mdb-export hands over at most 200,000 bytes of a field; a field that long was likely cut.
        if (t.size() >= 199999)
            tvivl << QStringLiteral("kolonnen %1: teksten på %2 byte kan være afkortet af mdb-export")
                         .arg(k.navn)
                         .arg(t.size());
        // An empty unquoted field is NULL; a quoted empty field stays an empty text.
        ud = tom ? QVariant() : QVariant(QString::fromUtf8(t));
        return {};
    }
    return {};
}

// A field of Korvo's own export: quoted is text, unquoted empty is NULL, the rest a number.
QString omsaet_korvo(const Kolonne &k, const CsvFelt &f, QVariant &ud)
{
    // Mirrors skriv_csv_felt. Integers are tried before reals, so "12" stays an integer while
    // "12.0", as tal_tekst writes whole reals, stays a real.
    if (f.citeret) {
        ud = QString::fromUtf8(f.tekst);
    } else if (f.tekst.isEmpty()) {
        ud = QVariant();
    } else if (const auto h = laes_heltal(f.tekst)) {
        ud = *h;
    } else if (const auto x = laes_tal(f.tekst)) {
        ud = *x;
    } else {
        // An unquoted field that is no number refuses the row.
        return fejl_tal(k, f.tekst, "et tal");
    }
    return {};
}

// The engine names the columns after the colon; the rest of its text is English.
QString begraensning_paa_dansk(const QString &motortekst)
{
    // For an engine text such as "UNIQUE constraint failed: t.a", the part after the first ": "
    // names the columns; without a colon the column part is empty.
    const qsizetype kolon = motortekst.indexOf(QLatin1String(": "));
    const QString kolonner = kolon < 0 ? QString() : motortekst.mid(kolon + 2);
    if (motortekst.startsWith(QLatin1String("UNIQUE")))
        return QStringLiteral("en tidligere række har samme værdi i %1, som skal være entydig").arg(kolonner);
    if (motortekst.startsWith(QLatin1String("NOT NULL")))
        return QStringLiteral("%1 mangler en værdi").arg(kolonner);
    return QStringLiteral("rækken overholder ikke tabellens regler (%1)").arg(kolonner);
}

// A value of Korvo's own JSON-lines export; integers keep every digit.
QString omsaet_json(const Kolonne &k, const QJsonValue &v, QVariant &ud)
{
    // Null or missing becomes NULL, a JSON bool becomes 0 or 1, and a string becomes text. An
    // array or object refuses the row.
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: ud = QVariant(); return {};
    case QJsonValue::Bool: ud = v.toBool() ? 1 : 0; return {};
    case QJsonValue::Double: ud = v.toVariant(); return {};
    case QJsonValue::String: ud = v.toString(); return {};
    default: return QStringLiteral("kolonnen %1: en liste eller et objekt er ikke en værdi").arg(k.navn);
    }
}

// Every name is quoted; the caller decides when each index is made.
void opret_indeks(Database &db, const QString &tabel, const QString &navn, const QStringList &kolonner, bool unik)
{
    QStringList k;
    for (const QString &c : kolonner)
        k << citer_navn(c);
    db.udfoer(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                  .arg(unik ? QStringLiteral("UNIQUE ") : QString(), citer_navn(navn), citer_navn(tabel),
                       k.join(QStringLiteral(", "))));
}

struct Indeks
{
    QString navn;
    QStringList kolonner;
    bool unik = false;
};

// Creates the table with the source's own columns in their own order, typed from the schema or
// from the manifest. It makes the unique indexes, inserts the rows in transactions of
// batchstoerrelse, then restores the sequence and makes the other indexes. A field that cannot be
// converted, or a row the engine rejects, refuses only that row; a broken or truncated file stops
// the whole import.
Tabelrapport indlaes_tabel(Database &db, const Kildetabel &kt, bool korvo, const Overfoerselsmiljoe &m)
{
    // When the schema knows the table, the name as the schema spells it is used throughout.
    const TabelDef *def = find_tabel(kt.navn);
    const QString tabel = def ? def->navn : kt.navn;
    const QString filnavn = QDir::toNativeSeparators(kt.fil);
    QFile fil(kt.fil);
    if (!fil.open(QIODevice::ReadOnly))
        kildefejl(QStringLiteral("Filen %1 til tabellen %2 kan ikke læses.").arg(filnavn, kt.navn));
    CsvLaeser laeser(fil);
    QList<CsvFelt> felter;
    QJsonObject jsonraekke;
    qint64 jsonlinje = 0;
    // The next row into felter (CSV) or jsonraekke (JSON lines); false at the end.
    const auto laes = [&] {
        // Blank lines are skipped; every other line must be one JSON object, and jsonlinje counts
        // lines for the messages.
        if (kt.json) {
            for (;;) {
                if (fil.atEnd())
                    return false;
                QByteArray l = fil.readLine();
                ++jsonlinje;
                // Both LF and CRLF endings are stripped before parsing.
                while (l.endsWith('\n') || l.endsWith('\r'))
                    l.chop(1);
                if (l.isEmpty())
                    continue;
                QJsonParseError fejl {};
                const QJsonDocument d = QJsonDocument::fromJson(l, &fejl);
                if (fejl.error != QJsonParseError::NoError || !d.isObject())
                    kildefejl(QStringLiteral("Filen %1 kan ikke læses i linje %2; filen er ødelagt eller afkortet. "
                                             "Eksportér arkivet igen.")
                                  .arg(filnavn)
                                  .arg(jsonlinje));
                jsonraekke = d.object();
                return true;
            }
        }
        // The reader's truncation error reads on after the file name, as in "Filen X slutter midt
        // i et felt ...".
        try {
            return laeser.naeste(felter);
        } catch (const KorvoFejl &f) {
            kildefejl(QStringLiteral("Filen %1 %2.").arg(filnavn, f.beskrivelse()));
        }
    };
    // Line number for messages: the JSON line, or the line where the current CSV record began.
    const auto linje = [&] { return kt.json ? jsonlinje : laeser.linje(); };
    QStringList overskrift;
    // JSON lines have no header row, so the column list comes from the manifest.
    if (kt.json) {
        for (const QJsonValue &v : kt.manifest->value(QStringLiteral("kolonner")).toArray())
            overskrift << v.toObject().value(QStringLiteral("navn")).toString();
        if (overskrift.isEmpty())
            kildefejl(QStringLiteral("Manifestet nævner ingen kolonner til tabellen %1. Eksportér arkivet igen.")
                          .arg(kt.navn));
    } else {
        // For CSV, the first record is the header with the column names.
        if (!laes())
            kildefejl(QStringLiteral("Filen %1 er tom; den skal mindst have en overskriftslinje med kolonnernes navne.")
                          .arg(filnavn));
        for (const CsvFelt &f : std::as_const(felter))
            overskrift << QString::fromUtf8(f.tekst).trimmed();
    }

    QList<Kolonne> kolonner;
    // Keys are lowercased names and values uppercased types, so the lookup ignores case on both
    // sides.
    QHash<QString, QString> manifesttyper;
    if (kt.manifest) {
        for (const QJsonValue &v : kt.manifest->value(QStringLiteral("kolonner")).toArray())
            manifesttyper.insert(v.toObject().value(QStringLiteral("navn")).toString().toLower(),
                                 v.toObject().value(QStringLiteral("type")).toString().toUpper());
    }
    for (const QString &navn : std::as_const(overskrift)) {
        Kolonne k;
        k.navn = navn;
        // Header names go into SQL, so each must be a valid identifier; a CSV file without a
        // header row fails here.
        if (!er_identifikator(k.navn))
            kildefejl(QStringLiteral("Filen %1 har kolonnenavnet \"%2\" i overskriften, som ikke kan være et "
                                     "kolonnenavn. Er det en CSV-fil med overskriftslinje?")
                          .arg(filnavn, k.navn));
        k.def = def ? find_kolonne(tabel, k.navn) : nullptr;
        // The manifest's type is used only when def is nullptr; see the type choice below.
        k.affinitet = manifesttyper.value(k.navn.toLower());
        if (!tilladte_affiniteter.contains(k.affinitet))
            k.affinitet.clear();
        kolonner << k;
    }

    // The table as the source has it: its own columns in its own order.
    QStringList defs, navne, parametre;
    // Column definitions, quoted names and the parameters ?1..?n are all built in header order, so
    // parameter i+1 binds column i.
    for (int i = 0; i < kolonner.size(); ++i) {
        const Kolonne &k = kolonner.at(i);
        const QString type = k.def ? type_sql(*k.def) : k.affinitet;
        defs << (citer_navn(k.navn) + (type.isEmpty() ? QString() : QLatin1Char(' ') + type));
        navne << citer_navn(k.navn);
        parametre << QStringLiteral("?%1").arg(i + 1);
    }
    // IF NOT EXISTS: the index rows' table is there already, in its own shape.
    db.udfoer(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(citer_navn(tabel), defs.join(QStringLiteral(", "))));

    // The manifest's own index list is used when there is one. Otherwise the schema's indexes are
    // used, but only those whose columns all exist in the source, compared ignoring case.
    QList<Indeks> indekser;
    if (kt.manifest) {
        for (const QJsonValue &v : kt.manifest->value(QStringLiteral("indekser")).toArray()) {
            const QJsonObject o = v.toObject();
            Indeks ix {o.value(QStringLiteral("navn")).toString(), {}, o.value(QStringLiteral("unik")).toBool()};
            for (const QJsonValue &c : o.value(QStringLiteral("kolonner")).toArray())
                ix.kolonner << c.toString();
            indekser << ix;
        }
    } else if (def) {
        for (const IndeksDef &ix : def->indekser) {
            const bool alle = std::all_of(ix.kolonner.begin(), ix.kolonner.end(), [&](const QString &c) {
                return std::any_of(kolonner.begin(), kolonner.end(),
                                   [&](const Kolonne &k) { return k.navn.compare(c, Qt::CaseInsensitive) == 0; });
            });
            if (alle)
                indekser << Indeks {indeksnavn(tabel, ix.navn), ix.kolonner, ix.unik};
        }
    }
    // Unique indexes before the rows so a duplicate refuses its row; the rest after, which is faster.
    for (const Indeks &ix : std::as_const(indekser)) {
        // Duplicates that a unique index refuses are counted through the refusal path, not treated
        // as fatal.
        if (ix.unik)
            opret_indeks(db, tabel, ix.navn, ix.kolonner, true);
    }

    Tabelrapport r;
    r.tabel = tabel;
    QStringList tvivl;
    // One prepared INSERT is reused for every row; each row binds all parameters anew.
    Saetning ind(db,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(citer_navn(tabel), navne.join(QStringLiteral(", ")), parametre.join(QStringLiteral(", "))));
    // Every refusal is counted, but only the first maks_aarsager keep a line of text.
    const auto afvis = [&](qint64 linjenr, const QString &aarsag) {
        ++r.afvist;
        if (r.aarsager.size() < maks_aarsager)
            r.aarsager << QStringLiteral("linje %1: afvist, %2").arg(linjenr).arg(aarsag);
    };
    // A row the engine rejects is caught here, so the batch transaction goes on. The statement is
    // reset either way so it can run again, and constraint errors get a Danish text.
    const auto indsaet = [&](qint64 linjenr) {
        try {
            ind.trin();
            ind.nulstil();
            ++r.skrevet;
        } catch (const KorvoFejl &f) {
            ind.nulstil();
            afvis(linjenr, f.nummer() == SQLITE_CONSTRAINT ? begraensning_paa_dansk(f.beskrivelse()) : f.beskrivelse());
        }
    };
    bool mere = true;
    while (mere) {
        // Each transaction holds up to batchstoerrelse rows. Reaching the end sets mere to false
        // and returns, which closes the last batch.
        db.transaktion([&] {
            for (int n = 0; n < batchstoerrelse; ++n) {
                if (!laes()) {
                    mere = false;
                    return;
                }
                ++r.laest;
                if (kt.json) {
                    QString aarsag;
                    qsizetype kendte = 0;
                    // Every column is bound even after a conversion error, and a key missing from
                    // the line binds NULL. Only the first conversion error is kept as the reason.
                    for (int i = 0; i < kolonner.size(); ++i) {
                        const auto it = jsonraekke.constFind(kolonner.at(i).navn);
                        QVariant v;
                        if (it != jsonraekke.constEnd()) {
                            ++kendte;
                            if (aarsag.isEmpty())
                                aarsag = omsaet_json(kolonner.at(i), *it, v);
                        }
                        ind.bind(i + 1, v);
                    }
                    // A key that is not one of the manifest's columns stops the whole import, not
                    // just the row.
                    if (kendte != jsonraekke.size())
                        kildefejl(QStringLiteral("Filen %1 har i linje %2 en kolonne, som manifestet ikke nævner. "
                                                 "Eksportér arkivet igen.")
                                      .arg(filnavn)
                                      .arg(jsonlinje));
                    if (!aarsag.isEmpty()) {
                        afvis(jsonlinje, aarsag);
                        continue;
                    }
                    indsaet(jsonlinje);
                    continue;
                }
                // A field count that differs from the header stops the whole import, since it
                // means the file was cut or was not written by mdb-export.
                if (felter.size() != kolonner.size())
                    kildefejl(QStringLiteral("Filen %1 har %2 felter i linje %3, men overskriften har %4 kolonner. "
                                             "Filen er afkortet eller ikke skrevet af mdb-export; eksportér tabellen "
                                             "%5 igen.")
                                  .arg(filnavn)
                                  .arg(felter.size())
                                  .arg(laeser.linje())
                                  .arg(kolonner.size())
                                  .arg(kt.navn));
                QString aarsag;
                // Conversion stops at the first field that fails, and the row is then refused
                // whatever the other parameters hold.
                for (int i = 0; i < kolonner.size() && aarsag.isEmpty(); ++i) {
                    QVariant v;
                    // Notes added while converting this field get the record's line number in
                    // front.
                    const qsizetype foer = tvivl.size();
                    aarsag = korvo ? omsaet_korvo(kolonner.at(i), felter.at(i), v)
                                   : omsaet_jet(kolonner.at(i), felter.at(i), v, tvivl);
                    for (qsizetype t = foer; t < tvivl.size(); ++t)
                        tvivl[t] = QStringLiteral("linje %1: %2").arg(linje()).arg(tvivl.at(t));
                    ind.bind(i + 1, v);
                }
                if (!aarsag.isEmpty()) {
                    afvis(laeser.linje(), aarsag);
                    continue;
                }
                indsaet(laeser.linje());
            }
        });
        // Progress shows rows read so far, refused ones included.
        meld(m, QStringLiteral("  %1: %2 rækker").arg(tabel).arg(r.laest));
    }
    if (kt.manifest) {
        // A missing row count reads as -1, which no table can match, so a manifest without it
        // fails here.
        const qint64 forventet = kt.manifest->value(QStringLiteral("raekker")).toInteger(-1);
        // Refused rows count as read, so only rows missing from the file itself cause this error.
        if (forventet != r.laest)
            kildefejl(QStringLiteral("Filen %1 har %2 rækker, men manifestet siger %3. Filen er afkortet; eksportér "
                                     "arkivet igen.")
                          .arg(filnavn)
                          .arg(r.laest)
                          .arg(forventet));
        const QJsonValue sekvens = kt.manifest->value(QStringLiteral("sekvens"));
        // Used only when the export recorded a counter and the new database has sqlite_sequence,
        // which exists only after a table with AUTOINCREMENT has been made.
        if (sekvens.isDouble() && db.tabel_findes(QStringLiteral("sqlite_sequence"))) {
            // Keys are never reused, not even those of rows deleted before the export.
            db.udfoer(QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2 AND seq < ?1"),
                      {sekvens.toInteger(), tabel});
            // Inserts the counter row when the table has none yet, for example when no row was
            // inserted; the UPDATE above only ever raises a counter.
            db.udfoer(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?2, ?1 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM sqlite_sequence WHERE name = ?2)"),
                      {sekvens.toInteger(), tabel});
        }
    }
    // The other indexes are built on the full table, which is faster than updating them row by
    // row.
    for (const Indeks &ix : std::as_const(indekser)) {
        if (!ix.unik)
            opret_indeks(db, tabel, ix.navn, ix.kolonner, false);
    }
    // Lost-digit notes follow the refusal lines, with a summary line for those beyond the cap.
    r.aarsager << tvivl.mid(0, maks_aarsager);
    if (tvivl.size() > maks_aarsager)
        r.aarsager
            << QStringLiteral("… og %1 tal mere, der kan have mistet sidste ciffer").arg(tvivl.size() - maks_aarsager);
    if (r.afvist > maks_aarsager)
        r.aarsager << QStringLiteral("… og %1 afviste rækker mere").arg(r.afvist - maks_aarsager);
    return r;
}

// Removes the target together with its journal and lock companions; a missing file is simply
// skipped.
void fjern_maal(const QString &ny)
{
    QFile::remove(ny);
    QFile::remove(ny + QStringLiteral("-journal"));
    QFile::remove(ny + QStringLiteral(".laas"));
}

} // namespace

// Imports into a new file only; nothing existing is ever overwritten. The target is deleted again
// when any step fails.
Importresultat importer(const QString &kilde, const QString &ny, const Overfoerselsmiljoe &m)
{
    const QFileInfo ki(kilde);
    if (!ki.exists())
        kildefejl(QStringLiteral("Kilden %1 findes ikke.").arg(QDir::toNativeSeparators(kilde)));
    // An existing target has its own error kind, so the caller can tell it from a bad source.
    if (QFileInfo::exists(ny))
        throw KorvoFejl(KorvoFejl::FilFindesAllerede,
                        QStringLiteral("Filen %1 findes allerede og bliver ikke overskrevet. Vælg et nyt filnavn.")
                            .arg(QDir::toNativeSeparators(ny)));
    // A directory path goes to laes_mappe, and a file must carry the Jet or ACE signature.
    if (ki.isFile() && !er_jet_fil(kilde))
        kildefejl(QStringLiteral("Filen %1 er ikke en Jet-database (.mdb). Angiv arkivets .mdb-fil eller en mappe med "
                                 "CSV-filer.")
                      .arg(QDir::toNativeSeparators(kilde)));

    // Holds the CSV files of a Jet source; QTemporaryDir deletes it when this function returns.
    QTemporaryDir tmp;
    Kilde k = ki.isDir() ? laes_mappe(kilde) : laes_jet(kilde, tmp, m);
    // Required tables are matched ignoring case, before the target file is created.
    for (const QString &t : kraevede_tabeller()) {
        const bool findes = std::any_of(k.tabeller.begin(), k.tabeller.end(), [&](const Kildetabel &kt) {
            return kt.navn.compare(t, Qt::CaseInsensitive) == 0;
        });
        if (!findes)
            kildefejl(QStringLiteral("Tabellen %1 mangler i kilden %2. Alle arkivets tabeller skal med; eksportér "
                                     "også den og prøv igen.")
                          .arg(t, k.beskrivelse));
    }

    Importresultat res;
    std::unique_ptr<Database> db = Database::opret_fil(ny);
    try {
        db->udfoer(QStringLiteral("PRAGMA synchronous=OFF")); // a failed import is removed anyway
        // Tables are loaded in source order; a derived table in the source is skipped.
        for (const Kildetabel &kt : std::as_const(k.tabeller)) {
            if (er_afledt_tabel(kt.navn))
                continue;
            meld(m, QStringLiteral("Indlæser %1").arg(kt.navn));
            res.tabeller << indlaes_tabel(*db, kt, k.korvo, m);
        }
        // Derived tables with the schema's own shape (keys included); filled after the opening.
        for (const TabelDef &t : skema()) {
            // Derived tables get their full schema DDL here, unlike source tables, which keep the
            // source's own shape.
            if (er_afledt_tabel(t.navn)) {
                for (const QString &sql : ddl(t))
                    db->udfoer(sql);
            }
        }
        // The full-text index is not exported either; it follows the index rows from now on.
        opret_fritekstindeks(*db, false);
        meld(m, QStringLiteral("Opdaterer statistik til forespørgslerne"));
        // Fills SQLite's statistics for the query planner.
        db->udfoer(QStringLiteral("ANALYZE"));
        // Full sync is restored before the file leaves this function.
        db->udfoer(QStringLiteral("PRAGMA synchronous=FULL"));
        // Closed before the callback, which opens the file by itself.
        db.reset();
        // The open-and-upgrade callback is optional; when it returns false, the cleanup below
        // removes the file.
        if (m.aabn_og_opgrader && !m.aabn_og_opgrader(ny))
            kildefejl(QStringLiteral("Den nye database kunne ikke åbnes og opgraderes; se beskeden ovenfor."));
        // Reopened after the upgrade, for the event index and the schema check.
        auto kontrol = Database::aabn(ny);
        // An upgrade step may have built the index already; a source of this version has none.
        if (m.byg_begivenhedsindeks
            && !kontrol->vaerdi(QStringLiteral("SELECT 1 FROM begivenhedsindeks LIMIT 1")).isValid()) {
            meld(m, QStringLiteral("Indekserer begivenheder"));
            m.byg_begivenhedsindeks(*kontrol, m.fremdrift);
        }
        // Schema differences are reported in the result; they do not stop the import.
        res.skemafejl = tjek_skema(*kontrol);
    } catch (...) {
        // The connection is closed before its files are removed.
        db.reset();
        fjern_maal(ny);
        throw;
    }
    return res;
}

} // namespace korvo::db
