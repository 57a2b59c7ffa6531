/*
 * Wraps one SQLite connection for the archive. It opens a file read-write, read-only, newly
 * created or in memory, and registers the DANSK collation, a Unicode-aware like(), a concat() and
 * a busy handler that polls for other workstations' locks. Saetning owns one prepared statement;
 * with genbrug it borrows the statement from the Database's cache by its SQL text and hands it
 * back, reset and unbound, when destroyed. udfoer and vaerdi run their SQL through such borrowed
 * statements, and errors from every path reach kast, which throws KorvoFejl with Danish text for
 * the common file faults. transaktion nests through savepoints inside an open transaction.
 */
#include "db/Database.h"

#include "db/DanskSortering.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <string_view>

namespace korvo::db {

namespace {

// SQLite hands over a pointer and a byte count, not a NUL-terminated string, so the view is built
// from both without copying.
std::string_view som_view(const void *p, int n)
{
    return {static_cast<const char *>(p), static_cast<size_t>(n)};
}

// The DANSK collation callback: both lengths are byte counts of UTF-8, which is what the
// string_view overload of sammenlign_dansk expects.
int dansk_collation(void *, int n1, const void *p1, int n2, const void *p2)
{
    return sammenlign_dansk(som_view(p1, n1), som_view(p2, n2));
}

// The destructor SQLite calls for the auxiliary data that like_funktion sets; it owns the
// LikeMoenster passed in by release() there.
void slet_likemoenster(void *m)
{
    delete static_cast<LikeMoenster *>(m);
}

// like(pattern, text [, escape]) as SQLite calls it for "text LIKE pattern". The pattern is made
// ready once and kept with the statement (its auxiliary data) while the pattern stays the same.
void like_funktion(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A NULL pattern or NULL text gives NULL, not false, as SQL's LIKE does.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const auto *e = sqlite3_value_text(argv[2]);
        const int en = sqlite3_value_bytes(argv[2]);
        // A one-byte ASCII escape is taken as it is. Anything else is decoded into code points,
        // and exactly one is required: '\' gives escape 92, while an empty escape text or two
        // characters give an error.
        if (en == 1 && e[0] < 0x80) {
            escape = e[0];
        } else {
            const QList<uint> es = QString::fromUtf8(reinterpret_cast<const char *>(e), en).toUcs4();
            if (es.size() != 1) {
                sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = es.at(0);
        }
    }
    const auto *t = sqlite3_value_text(argv[1]);
    const std::string_view tekst = som_view(t, sqlite3_value_bytes(argv[1]));
    // Slot 0 holds the pattern prepared on an earlier row of the same statement, and SQLite keeps
    // it only while argv[0] is unchanged. The escape comparison covers a statement where only the
    // third argument changed.
    const auto *kendt = static_cast<const LikeMoenster *>(sqlite3_get_auxdata(ctx, 0));
    if (kendt && kendt->escape() == escape) {
        sqlite3_result_int(ctx, kendt->passer(tekst) ? 1 : 0);
        return;
    }
    // A bad_alloc must not cross into SQLite's C code, so it is turned into SQLite's out-of-memory
    // result.
    try {
        const auto *p = sqlite3_value_text(argv[0]);
        auto nyt = std::make_unique<LikeMoenster>(som_view(p, sqlite3_value_bytes(argv[0])), escape);
        sqlite3_result_int(ctx, nyt->passer(tekst) ? 1 : 0);
        // SQLite may free it at once (a pattern that changes per row): it is not used after this.
        sqlite3_set_auxdata(ctx, 0, nyt.release(), slet_likemoenster);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    }
}

// Text joining as the old '&' did: NULL is the empty text, whole reals lose their ".0".
void concat_funktion(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Each argument is appended as its UTF-8 text in order. Integers, text and blobs use SQLite's
    // own text conversion in the default branch.
    std::string ud;
    for (int i = 0; i < argc; ++i) {
        sqlite3_value *v = argv[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            // Example: 3.0 becomes "3" and -12.0 becomes "-12", while 2.5 goes through 15
            // significant digits and stays "2.5". The 1e15 bound keeps the cast to long long exact
            // and in range.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                ud += std::to_string(static_cast<long long>(d));
            else
                ud += QString::number(d, 'g', 15).toStdString();
            break;
        }
        default: {
            const auto *t = sqlite3_value_text(v);
            ud.append(reinterpret_cast<const char *>(t), size_t(sqlite3_value_bytes(v)));
        }
        }
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, because ud is destroyed when the function
    // returns.
    sqlite3_result_text(ctx, ud.data(), int(ud.size()), SQLITE_TRANSIENT);
}

// Waits for another workstation's lock for about three seconds, trying again every millisecond.
// SQLite's own timeout sleeps up to 100 ms between tries, and a workstation that writes steadily
// takes the lock back in nearly every pause: short steps find the gaps between its transactions.
constexpr std::chrono::milliseconds Ventetid {3000};

// gang counts the calls within one wait, starting at 0. Returning 1 makes SQLite try again.
// Returning 0 ends the wait, and the statement fails with SQLITE_BUSY, which kast reports as
// locked by another user.
int vent_paa_laas(void *, int gang)
{
    // One wait at a time per thread: the handler blocks its connection while it waits.
    thread_local std::chrono::steady_clock::time_point start;
    const auto nu = std::chrono::steady_clock::now();
    // The first call of each wait starts the clock, so at most about 3000 one-millisecond sleeps
    // pass before the handler gives up, and fewer when each try takes time of its own.
    if (gang == 0)
        start = nu;
    else if (nu - start >= Ventetid)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

} // namespace

// Only the primary code, the low byte of any extended code, picks the message, and the path is
// shown with native separators. An empty result means no Danish text exists, and the callers fall
// back to SQLite's message.
QString dansk_motorfejl(int rc, const QString &sti)
{
    const QString navn = QDir::toNativeSeparators(sti);
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
        return QStringLiteral("Databasen %1 er beskadiget, så en del af den kan ikke læses. Læg den seneste "
                              "sikkerhedskopi af databasen på plads, eller lad den reparere, før der arbejdes "
                              "videre i den.")
            .arg(navn);
    case SQLITE_NOTADB:
        return QStringLiteral("Filen %1 er ikke en Korvo-database. Kontrollér at det er den rigtige fil, eller vælg "
                              "en anden database.")
            .arg(navn);
    case SQLITE_READONLY:
        return QStringLiteral("Databasen %1 er skrivebeskyttet, så ændringen kan ikke gemmes. Bed den, der har "
                              "ansvaret for databasen, om skriveadgang til filen og mappen.")
            .arg(navn);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Databasen %1 kan ikke åbnes. Kontrollér at filen findes, og at du har adgang til "
                              "både filen og mappen, den ligger i.")
            .arg(navn);
    default: return {};
    }
}

// ---- Saetning ----------------------------------------------------------------------------

namespace {

// A prepare error throws through kast with SQLite's text. SQL holding only whitespace or comments
// prepares without error to a null statement, which is thrown as an empty statement instead of
// being stepped.
sqlite3_stmt *forbered(Database &db, const QString &sql, unsigned flag)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db.handle(), u.constData(), int(u.size()), flag, &stmt, nullptr);
    if (rc != SQLITE_OK)
        db.kast(rc, sql);
    if (!stmt)
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Tom SQL-sætning"));
    return stmt;
}

// Enough for the statements of the common actions; others are prepared each time.
constexpr qsizetype cache_stoerrelse = 64;

} // namespace

Saetning::Saetning(Database &db, const QString &sql)
    : m_db(&db)
    , m_stmt(forbered(db, sql, 0))
{
}

// With genbrug the SQL is kept in m_genbrug, which tells the destructor to give the statement back
// to the cache instead of finalizing it.
Saetning::Saetning(Database &db, const QString &sql, bool genbrug)
    : m_db(&db)
{
    if (genbrug) {
        m_stmt = db.tag_fra_cache(sql);
        m_genbrug = sql;
    } else {
        m_stmt = forbered(db, sql, 0);
    }
}

Saetning::~Saetning()
{
    // A moved-from Saetning has a null statement, and sqlite3_finalize does nothing with a null
    // pointer.
    if (m_stmt && !m_genbrug.isEmpty())
        m_db->giv_til_cache(m_genbrug, m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

Saetning::Saetning(Saetning &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
    , m_genbrug(std::move(other.m_genbrug))
{
    // Clearing the source's pointer keeps the statement from being finalized or returned to the
    // cache twice.
    other.m_stmt = nullptr;
}

void Saetning::bind(int indeks, const QVariant &v)
{
    int rc = SQLITE_OK;
    // Both an invalid QVariant and a null one bind SQL NULL.
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(m_stmt, indeks);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(m_stmt, indeks, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::Long: rc = sqlite3_bind_int64(m_stmt, indeks, v.toLongLong()); break;
        case QMetaType::ULongLong:
        case QMetaType::ULong: rc = sqlite3_bind_int64(m_stmt, indeks, qint64(v.toULongLong())); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, indeks, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, indeks, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
            // Dates are stored as text in one fixed form, so text comparison sorts them in time
            // order; a QDate gets midnight. The temporary from toUtf8 lives to the end of the full
            // expression, and SQLITE_TRANSIENT copies it before then.
            rc = sqlite3_bind_text(m_stmt, indeks,
                                   v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDate:
            rc = sqlite3_bind_text(m_stmt, indeks,
                                   v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        default: {
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, indeks, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db->kast(rc);
}

void Saetning::bind_alle(const QVariantList &vaerdier)
{
    const int antal = sqlite3_bind_parameter_count(m_stmt);
    // Fewer values than parameters are allowed. The rest stay unbound and read as NULL, since
    // cached statements have their bindings cleared when they are returned.
    if (vaerdier.size() > antal)
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("For mange parametre til SQL-sætningen"));
    for (int i = 0; i < vaerdier.size(); ++i)
        bind(i + 1, vaerdier.at(i));
}

bool Saetning::trin()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement is reset before the throw so that a cached statement does not go back in a
    // failed state. kast always throws, so nothing follows it.
    sqlite3_reset(m_stmt);
    m_db->kast(rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

void Saetning::nulstil()
{
    sqlite3_reset(m_stmt);
}

int Saetning::antal_kolonner() const
{
    return sqlite3_column_count(m_stmt);
}

QString Saetning::kolonnenavn(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Saetning::vaerdi(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    // The storage class of the current row picks the QVariant type: an integer always comes back
    // as qint64, whatever type was bound.
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
    default: return QVariant();
    }
}

qint64 Saetning::heltal(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

bool Saetning::er_null(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

// ---- Database ----------------------------------------------------------------------------

Database::Database(sqlite3 *db, QString sti)
    : m_db(db)
    , m_sti(std::move(sti))
{
}

// Cached statements are finalized first, because sqlite3_close_v2 leaves the connection open until
// every statement on it is finalized.
Database::~Database()
{
    for (sqlite3_stmt *s : std::as_const(m_cache))
        sqlite3_finalize(s);
    sqlite3_close_v2(m_db);
}

sqlite3_stmt *Database::tag_fra_cache(const QString &sql)
{
    // Taken out while in use, so a nested use of the same SQL prepares its own.
    if (sqlite3_stmt *s = m_cache.take(sql))
        return s;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused many times.
    return forbered(*this, sql, SQLITE_PREPARE_PERSISTENT);
}

void Database::giv_til_cache(const QString &sql, sqlite3_stmt *stmt)
{
    // Reset and cleared bindings mean the next borrower gets a statement at its start with every
    // parameter NULL.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // When a nested use of the same SQL has already returned its copy, this one is finalized, so
    // the cache holds at most one statement per SQL text.
    if (m_cache.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    // At 64 entries, the first entry in the container's iteration order is finalized and removed
    // to make room.
    if (m_cache.size() >= cache_stoerrelse) {
        const auto foerste = m_cache.begin();
        sqlite3_finalize(foerste.value());
        m_cache.erase(foerste);
    }
    m_cache.insert(sql, stmt);
}

std::unique_ptr<Database> Database::aabn_med_flag(const QString &sti, int flag)
{
    sqlite3 *h = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out the connection's own mutex, so two threads must never use one
    // connection at the same time.
    const int rc = sqlite3_open_v2(sti.toUtf8().constData(), &h, flag | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open can still return a handle carrying the error message. The message is read from
    // it, the handle is closed, and the thrown KorvoFejl carries the primary code.
    if (rc != SQLITE_OK) {
        QString tekst = dansk_motorfejl(rc, sti);
        if (tekst.isEmpty())
            tekst = QStringLiteral("Databasen %1 kan ikke åbnes: %2")
                        .arg(sti, h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("ukendt fejl"));
        sqlite3_close_v2(h);
        throw KorvoFejl(rc & 0xff, tekst);
    }
    // With extended codes off, calls return primary codes. kast and dansk_motorfejl still mask
    // with 0xff for codes that arrive extended.
    sqlite3_extended_result_codes(h, 0);
    std::unique_ptr<Database> db(new Database(h, sti));
    // If konfigurer throws, the unique_ptr destroys the Database, which closes the connection.
    db->konfigurer();
    return db;
}

std::unique_ptr<Database> Database::aabn(const QString &sti)
{
    const QFileInfo fi(sti);
    // Checking first gives a FilFindesIkke error with Danish text, not SQLite's open failure.
    if (!fi.exists() || !fi.isFile())
        throw KorvoFejl(KorvoFejl::FilFindesIkke, QStringLiteral("Databasen %1 findes ikke").arg(sti));
    return aabn_med_flag(sti, SQLITE_OPEN_READWRITE);
}

std::unique_ptr<Database> Database::aabn_til_laesning(const QString &sti)
{
    const QFileInfo fi(sti);
    if (!fi.exists() || !fi.isFile())
        throw KorvoFejl(KorvoFejl::FilFindesIkke, QStringLiteral("Databasen %1 findes ikke").arg(sti));
    return aabn_med_flag(sti, SQLITE_OPEN_READONLY);
}

std::unique_ptr<Database> Database::opret_fil(const QString &sti)
{
    // Any existing path is refused, so SQLITE_OPEN_CREATE never opens and changes a file that is
    // already there.
    if (QFileInfo::exists(sti))
        throw KorvoFejl(KorvoFejl::FilFindesAllerede,
                        QStringLiteral("Filen %1 findes allerede og bliver ikke overskrevet").arg(sti));
    return aabn_med_flag(sti, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::unique_ptr<Database> Database::i_hukommelsen()
{
    return aabn_med_flag(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
}

void Database::konfigurer()
{
    // SQLITE_DETERMINISTIC lets SQLite use the functions in index expressions and factor them out
    // of loops. SQLITE_INNOCUOUS allows them in views, triggers and indexes defined in the schema.
    constexpr int flag = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation_v2(m_db, "DANSK", SQLITE_UTF8, nullptr, dansk_collation, nullptr);
    // Registering like for two and three arguments replaces SQLite's built-in LIKE operator, so "x
    // LIKE y ESCAPE z" calls like_funktion with three arguments.
    sqlite3_create_function_v2(m_db, "like", 2, flag, nullptr, like_funktion, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 3, flag, nullptr, like_funktion, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "concat", -1, flag, nullptr, concat_funktion, nullptr, nullptr, nullptr);
    sqlite3_busy_handler(m_db, vent_paa_laas, nullptr);

    // A file that is not a database opens fine and fails at its first read: find out now.
    try {
        // Example: a text file opens without error, then this query fails with SQLITE_NOTADB and
        // becomes IkkeEnDatabase. Any other failure is rethrown as it is.
        vaerdi(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const KorvoFejl &f) {
        if (f.nummer() == SQLITE_NOTADB)
            throw KorvoFejl(KorvoFejl::IkkeEnDatabase, QStringLiteral("Filen %1 er ikke en Korvo-database").arg(m_sti));
        throw;
    }
    // The journal settings are written only for a file on disk that the connection may write.
    if (m_sti != QLatin1String(":memory:") && !sqlite3_db_readonly(m_db, "main")) {
        // Rollback journal: works on network shares, where WAL does not.
        udfoer(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // FULL syncs at every commit, so a power cut leaves either the old state or the whole new
        // transaction.
        udfoer(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    udfoer(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // A negative cache_size counts kibibytes, so this gives about 32 MB of page cache.
    udfoer(QStringLiteral("PRAGMA cache_size=-32000"));
    udfoer(QStringLiteral("PRAGMA temp_store=MEMORY"));
}

// The Danish text comes first. Otherwise the connection's last message is used, unless it is empty
// or "not an error", which happens when rc came from a call other than the last one; then SQLite's
// generic text for rc is used. Busy and locked errors get a Danish prefix. The function always
// throws.
void Database::kast(int rc, const QString &sql) const
{
    if (const QString dansk = dansk_motorfejl(rc, m_sti); !dansk.isEmpty())
        throw KorvoFejl(rc & 0xff, dansk);
    QString tekst = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (tekst.isEmpty() || tekst == QLatin1String("not an error"))
        tekst = QString::fromUtf8(sqlite3_errstr(rc));
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        tekst = QStringLiteral("Databasen er låst af en anden bruger (%1)").arg(tekst);
    Q_UNUSED(sql);
    throw KorvoFejl(rc & 0xff, tekst);
}

void Database::udfoer(const QString &sql, const QVariantList &parametre)
{
    // Without parameters, sqlite3_exec runs every statement of the text in turn, without the cache
    // and without binding.
    if (parametre.isEmpty()) {
        // Lets schema scripts run several statements in one call.
        char *fejl = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &fejl);
        if (rc != SQLITE_OK) {
            const QString tekst = fejl ? QString::fromUtf8(fejl) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_free(fejl);
            // Only busy, locked and the four file errors with Danish text go through kast; every
            // other error keeps the message from sqlite3_exec.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || !dansk_motorfejl(rc, m_sti).isEmpty())
                kast(rc, sql);
            throw KorvoFejl(rc, tekst);
        }
        return;
    }
    Saetning s(*this, sql, true);
    s.bind_alle(parametre);
    // The statement is stepped to the end and any rows are discarded, so it has run to completion
    // before it returns to the cache.
    while (s.trin()) { }
}

QVariant Database::vaerdi(const QString &sql, const QVariantList &parametre)
{
    Saetning s(*this, sql, true);
    s.bind_alle(parametre);
    // Both "no row" and a NULL in the first column give an invalid QVariant, which tabel_findes
    // relies on.
    if (!s.trin())
        return {};
    return s.vaerdi(0);
}

qint64 Database::seneste_autonr() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::aendrede_raekker() const
{
    return sqlite3_changes(m_db);
}

bool Database::i_transaktion() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

// An outermost call opens BEGIN IMMEDIATE, which takes the write lock at the start, so the busy
// wait happens before any work is done. A nested call uses a savepoint named after the depth: the
// first nested level gets korvo_sp1, the level inside it korvo_sp2.
void Database::transaktion(const std::function<void()> &f)
{
    if (i_transaktion()) {
        const QString navn = QStringLiteral("korvo_sp%1").arg(++m_savepoint_dybde);
        udfoer(QStringLiteral("SAVEPOINT ") + navn);
        try {
            f();
        } catch (...) {
            // The outer transaction may already be gone (SQLite rolls back on some errors).
            if (i_transaktion()) {
                // ROLLBACK TO undoes the inner work but keeps the savepoint, so RELEASE is needed
                // to remove it. Its result is ignored so that the original exception is the one
                // that propagates.
                sqlite3_exec(m_db, ("ROLLBACK TO " + navn + "; RELEASE " + navn).toUtf8().constData(), nullptr, nullptr,
                             nullptr);
            }
            --m_savepoint_dybde;
            throw;
        }
        --m_savepoint_dybde;
        udfoer(QStringLiteral("RELEASE ") + navn);
        return;
    }
    udfoer(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        f();
        // If COMMIT itself throws, for example when busy, the catch below rolls the transaction
        // back.
        udfoer(QStringLiteral("COMMIT"));
    } catch (...) {
        if (i_transaktion())
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool Database::tabel_findes(const QString &navn)
{
    // COLLATE NOCASE matches the name regardless of ASCII case, as SQLite does for table names.
    return vaerdi(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE"), {navn})
        .isValid();
}

QStringList Database::kolonner(const QString &tabel)
{
    QStringList ud;
    Saetning s(*this, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
    s.bind(1, tabel);
    while (s.trin())
        ud << s.vaerdi(0).toString();
    return ud;
}

Recordset Database::aabn_recordset(const QString &kilde, RecordsetArt art, const QVariantList &parametre)
{
    return Recordset(*this, kilde, art, parametre);
}

} // namespace korvo::db
