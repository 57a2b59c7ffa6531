/*
 * Cursors over a table or query, in the record-set kinds declared in Recordset.h. The constructor
 * decides whether the source is a table or a query and calls aabn. aabn runs the statement, learns
 * the column names, picks the update table from an "autonr" column, and then fills keys, rows or a
 * live statement depending on the kind. Every move goes through flyt_til, which drops a pending
 * edit and loads the row through laes_aktuel; keyset kinds read the row fresh by key each time.
 * Edits follow rediger or tilfoej_ny, then saet, then opdater. slet leaves m_pos on the following
 * row, and m_efter_slet makes the next flyt_naeste stay there.
 */
#include "db/Recordset.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/SqlTekst.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace korvo::db {

namespace {

// Only a leading SELECT or WITH, in any case and after trimming, makes the source a query;
// anything else is checked as a table name.
bool er_forespoergsel(const QString &kilde)
{
    const QString t = kilde.trimmed();
    return t.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
}

KorvoFejl ingen_aktuel()
{
    return KorvoFejl(KorvoFejl::IngenAktuelPost, QStringLiteral("Der er ingen aktuel post"));
}

// NULL equals only NULL. If either side is text, both are compared as text by Danish collation, so
// 5 and "5" are equal. Other values use QVariant equality.
bool ens(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return sammenlign_dansk(a.toString(), b.toString()) == 0;
    return a == b;
}

} // namespace

// Used only by klon, which fills every field itself; no query runs here.
Recordset::Recordset(Database &db)
    : m_db(&db)
    , m_art(RecordsetArt::Snapshot)
{
}

Recordset::Recordset(Database &db, const QString &kilde, RecordsetArt art, const QVariantList &parametre)
    : m_db(&db)
    , m_art(art)
    , m_kilde(kilde)
    , m_parametre(parametre)
{
    // Table names are checked before any SQL is built from them, because the name is pasted into
    // the statement text.
    m_er_tabel = !er_forespoergsel(kilde);
    if (m_er_tabel) {
        if (!er_identifikator(kilde))
            throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Ugyldigt tabelnavn: %1").arg(kilde));
        if (!db.tabel_findes(kilde))
            throw KorvoFejl(1, QStringLiteral("no such table: %1").arg(kilde));
    } else if (art == RecordsetArt::Tabel) {
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("En tabel-recordset kræver et tabelnavn"));
    }
    aabn();
}

Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

// For a table, this reads one row by its key column. The key is bound as ?1 in laes_aktuel.
QString Recordset::laes_sql() const
{
    if (!m_er_tabel)
        return m_sql;
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1").arg(citer_navn(m_tabel), m_noeglekolonne);
}

void Recordset::aabn()
{
    // m_orden is set only by saet_indeks, so a query source keeps its own ORDER BY.
    m_sql = m_er_tabel ? QStringLiteral("SELECT * FROM ") + citer_navn(m_kilde) : m_kilde;
    if (m_er_tabel && !m_orden.isEmpty())
        m_sql += QStringLiteral(" ORDER BY ") + m_orden;

    Saetning s(*m_db, m_sql);
    // The statement is prepared and bound here. The Tabel and Dynaset kinds with a usable key
    // never step it, because they collect keys through a separate statement.
    s.bind_alle(m_parametre);
    m_kolonner.clear();
    m_kolonne_indeks.clear();
    m_skrivbar.clear();
    m_tabel.clear();
    m_noegle_ordinal = -1;
    const int n = s.antal_kolonner();
    for (int i = 0; i < n; ++i) {
        const QString navn = s.kolonnenavn(i);
        m_kolonner << navn;
        // If two result columns share a name in any case, the first one wins, and the later one
        // can only be reached by ordinal.
        if (!m_kolonne_indeks.contains(navn.toLower()))
            m_kolonne_indeks.insert(navn.toLower(), i);
    }

    // The update table is the one the key column comes from.
    sqlite3_stmt *h = s.handle();
    if (m_er_tabel) {
        m_tabel = m_kilde;
    }
    // The key is the first result column that is named autonr and comes from a base column autonr.
    // For a table it must come from that table. For a query, its table becomes the update table.
    for (int i = 0; i < n && m_noegle_ordinal < 0; ++i) {
        const char *tab = sqlite3_column_table_name(h, i);
        const char *orig = sqlite3_column_origin_name(h, i);
        if (tab && orig && QString::fromUtf8(orig).compare(QLatin1String("autonr"), Qt::CaseInsensitive) == 0
            && m_kolonner.at(i).compare(QLatin1String("autonr"), Qt::CaseInsensitive) == 0) {
            if (m_tabel.isEmpty() || m_tabel.compare(QString::fromUtf8(tab), Qt::CaseInsensitive) == 0) {
                m_tabel = QString::fromUtf8(tab);
                m_noegle_ordinal = i;
            }
        }
    }
    m_noeglekolonne = m_noegle_ordinal >= 0 ? QStringLiteral("autonr") : QStringLiteral("rowid");
    // A query without such a column has no update table, so rediger, tilfoej_ny and slet throw
    // 3027.
    if (m_noegle_ordinal < 0 && !m_er_tabel)
        m_tabel.clear(); // a query without the key of one table cannot be edited
    // A column is writable only if its origin table is the update table. Expressions have no
    // origin, so they stay read-only.
    m_skrivbar.assign(size_t(n), false);
    m_oprindelse.clear();
    for (int i = 0; i < n; ++i) {
        const char *tab = sqlite3_column_table_name(h, i);
        const char *orig = sqlite3_column_origin_name(h, i);
        // opdater writes to the origin name, so an aliased column still updates its base column.
        m_oprindelse << (orig ? QString::fromUtf8(orig) : QString());
        m_skrivbar[size_t(i)]
            = !m_tabel.isEmpty() && tab && orig && m_tabel.compare(QString::fromUtf8(tab), Qt::CaseInsensitive) == 0;
    }

    // A reopen must forget every key, row, statement and edit of the previous run.
    m_noegler.clear();
    m_raekker.clear();
    m_position_gyldig = false;
    m_laes.reset();
    m_fremad.reset();
    m_fremad_antal = 0;
    m_fremad_slut = false;
    m_pos = -1;
    m_aktuel_slettet = false;
    m_efter_slet = false;
    m_tilstand = Tilstand::Ingen;

    switch (m_art) {
    case RecordsetArt::Snapshot:
        while (s.trin()) {
            std::vector<QVariant> r(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                r[size_t(i)] = s.vaerdi(i);
            m_raekker.push_back(std::move(r));
        }
        // A snapshot never writes, so its update table is cleared.
        m_tabel.clear();
        // With no rows, flyt_til clamps 0 to n = 0, so bof and eof are both true.
        flyt_til(0);
        break;
    case RecordsetArt::FremadRettet:
        // The forward-only kind keeps the statement running in m_fremad, and flyt_naeste loads the
        // first row at once.
        m_tabel.clear();
        m_fremad = std::make_unique<Saetning>(std::move(s));
        flyt_naeste();
        break;
    case RecordsetArt::Tabel:
    case RecordsetArt::Dynaset:
        // The outer SELECT names the key column. It is used only when that name resolves to the
        // key's own ordinal, since an earlier column with the same name would be picked instead.
        if (m_noegle_ordinal >= 0 && kolonne_indeks(m_kolonner.at(m_noegle_ordinal)) == m_noegle_ordinal) {
            // Only the key, in the query's order: SQLite flattens this and sorts or scans the
            // keys alone instead of whole rows.
            Saetning k(*m_db,
                       QStringLiteral("SELECT %1 FROM (%2)").arg(citer_navn(m_kolonner.at(m_noegle_ordinal)), m_sql));
            k.bind_alle(m_parametre);
            while (k.trin())
                m_noegler.push_back(k.heltal(0));
        } else if (m_noegle_ordinal >= 0) {
            // Otherwise the key is read from each full row of the query.
            while (s.trin())
                m_noegler.push_back(s.heltal(m_noegle_ordinal));
        } else if (m_er_tabel) {
            // A table without autonr is walked by rowid, in the chosen index order if there is
            // one.
            Saetning k(*m_db,
                       QStringLiteral("SELECT rowid FROM ") + citer_navn(m_kilde)
                           + (m_orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_orden));
            while (k.trin())
                m_noegler.push_back(k.heltal(0));
        } else {
            // No key to re-read by: hold the rows like a snapshot.
            while (s.trin()) {
                std::vector<QVariant> r(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i)
                    r[size_t(i)] = s.vaerdi(i);
                m_raekker.push_back(std::move(r));
            }
            // Only a query without a key gets here, and m_tabel is already empty, so it becomes a
            // read-only snapshot.
            m_art = RecordsetArt::Snapshot;
        }
        flyt_til(0);
        break;
    }
}

// For forward-only, this is the number of rows stepped so far, not the total.
int Recordset::antal() const
{
    switch (m_art) {
    case RecordsetArt::Snapshot: return int(m_raekker.size());
    case RecordsetArt::FremadRettet: return m_fremad_antal;
    default: return int(m_noegler.size());
    }
}

bool Recordset::bof() const
{
    // A forward-only set is at BOF only when its result turned out empty.
    if (m_art == RecordsetArt::FremadRettet)
        return m_fremad_antal == 0 && m_fremad_slut;
    return antal() == 0 || m_pos < 0;
}

bool Recordset::eof() const
{
    if (m_art == RecordsetArt::FremadRettet)
        return m_fremad_slut;
    return antal() == 0 || m_pos >= antal();
}

bool Recordset::har_aktuel_post() const
{
    return !bof() && !eof() && !m_aktuel_slettet;
}

// While adding, the buffer stands in for the row, so no current row is needed.
void Recordset::kraev_aktuel() const
{
    if (m_tilstand == Tilstand::Tilfoej)
        return;
    if (bof() || eof())
        throw ingen_aktuel();
    if (m_aktuel_slettet)
        throw KorvoFejl(KorvoFejl::PostSlettet, QStringLiteral("Posten er blevet slettet"));
}

void Recordset::kraev_keyset(const char *handling) const
{
    if (m_art == RecordsetArt::FremadRettet)
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("%1 kan ikke bruges på en fremadrettet recordset").arg(QLatin1String(handling)));
}

// Out of range, m_rad stays empty and m_aktuel_slettet is false.
void Recordset::laes_aktuel()
{
    m_aktuel_slettet = false;
    m_rad.clear();
    if (m_pos < 0 || m_pos >= antal())
        return;
    if (m_art == RecordsetArt::Snapshot) {
        m_rad = m_raekker[size_t(m_pos)];
        return;
    }
    // Keyset kinds read the row fresh, so another workstation's change shows at once. The
    // statement stays prepared but is reset after each read, so it holds no lock.
    if (!m_laes) {
        // A query is wrapped and filtered by its key column. The key parameter is numbered after
        // the query's own, so with two parameters it becomes ?3.
        m_laes = std::make_unique<Saetning>(*m_db,
                                            m_er_tabel ? laes_sql()
                                                       : QStringLiteral("SELECT * FROM (%1) WHERE %2 = ?%3")
                                                             .arg(m_sql, citer_navn(m_kolonner.at(m_noegle_ordinal)))
                                                             .arg(m_parametre.size() + 1));
        if (!m_er_tabel)
            m_laes->bind_alle(m_parametre); // a reset keeps the bindings
    }
    Saetning &s = *m_laes;
    // This guard resets the statement on every exit, exceptions included, so the read never keeps
    // a lock.
    struct Nulstil
    {
        Saetning &s;
        ~Nulstil() { s.nulstil(); }
    } nulstil {s};
    s.bind(m_er_tabel ? 1 : int(m_parametre.size()) + 1, m_noegler[size_t(m_pos)]);
    // No row for the key means it was deleted since the keys were collected; the position is kept
    // and m_rad stays empty.
    if (!s.trin()) {
        m_aktuel_slettet = true;
        return;
    }
    const int n = s.antal_kolonner();
    m_rad.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_rad[size_t(i)] = s.vaerdi(i);
}

// Moving discards a pending edit. The position is clamped to -1..n, so with n = 3 a request for 5
// lands on 3, which is EOF.
void Recordset::flyt_til(int position)
{
    if (m_tilstand != Tilstand::Ingen)
        annuller();
    m_efter_slet = false;
    const int n = antal();
    m_pos = std::clamp(position, -1, n);
    laes_aktuel();
}

void Recordset::flyt_foerste()
{
    if (m_art == RecordsetArt::FremadRettet) {
        // A forward-only set allows flyt_foerste only while still on its first row. Otherwise
        // kraev_keyset throws.
        if (m_fremad_antal <= 1 && !m_fremad_slut)
            return; // already on the first row
        kraev_keyset("Flyt til første");
    }
    flyt_til(0);
}

void Recordset::flyt_sidste()
{
    kraev_keyset("Flyt til sidste");
    flyt_til(antal() - 1);
}

void Recordset::flyt_naeste()
{
    if (m_art == RecordsetArt::FremadRettet) {
        if (m_fremad_slut)
            throw ingen_aktuel();
        m_rad.clear();
        if (m_fremad->trin()) {
            ++m_fremad_antal;
            const int n = m_fremad->antal_kolonner();
            m_rad.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                m_rad[size_t(i)] = m_fremad->vaerdi(i);
        } else {
            // Dropping the statement at the end releases SQLite's read lock.
            m_fremad_slut = true;
            m_fremad.reset(); // release the read lock at once
        }
        return;
    }
    if (eof())
        throw ingen_aktuel();
    // After slet the following row has already moved into m_pos, so the cursor stays put instead
    // of skipping a row.
    flyt_til(m_efter_slet ? m_pos : m_pos + 1);
}

void Recordset::flyt_forrige()
{
    kraev_keyset("Flyt til forrige");
    if (bof())
        throw ingen_aktuel();
    flyt_til(m_pos - 1);
}

// The key-to-position map is built lazily and rebuilt after keys are added or removed. If a key
// occurred twice, QHash::insert would keep the later position.
int Recordset::position_af(qint64 noegle) const
{
    if (!m_position_gyldig) {
        m_position_af_noegle.clear();
        m_position_af_noegle.reserve(qsizetype(m_noegler.size()));
        for (size_t i = 0; i < m_noegler.size(); ++i)
            m_position_af_noegle.insert(m_noegler[i], int(i));
        m_position_gyldig = true;
    }
    return m_position_af_noegle.value(noegle, -1);
}

int Recordset::kraev_kolonne(const QString &navn) const
{
    const int i = kolonne_indeks(navn);
    if (i < 0)
        throw KorvoFejl(KorvoFejl::UkendtKolonne, QStringLiteral("Feltet %1 findes ikke").arg(navn));
    return i;
}

bool Recordset::find_foerste(const QString &kolonne, const QVariant &vaerdi)
{
    kraev_keyset("Find første");
    const int k = kraev_kolonne(kolonne);
    // A snapshot is scanned in order with ens, so the lowest matching row wins.
    if (m_art == RecordsetArt::Snapshot) {
        for (size_t i = 0; i < m_raekker.size(); ++i) {
            if (ens(m_raekker[i][size_t(k)], vaerdi)) {
                flyt_til(int(i));
                return true;
            }
        }
        return false;
    }
    // A lookup on the key column needs no SQL and goes through the position map.
    if (k == m_noegle_ordinal) {
        const int p = position_af(vaerdi.toLongLong());
        if (p < 0)
            return false;
        flyt_til(p);
        return true;
    }
    // Let SQLite find the matching keys, then take the first in this set's order.
    const QString kol = citer_navn(m_kolonner.at(k));
    const QString noegle
        = m_noegle_ordinal >= 0 ? citer_navn(m_kolonner.at(m_noegle_ordinal)) : QStringLiteral("rowid");
    QString sql;
    if (m_er_tabel)
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(noegle, citer_navn(m_tabel), kol);
    else
        sql = QStringLiteral("SELECT %1 FROM (%2) WHERE %3 = ?%4").arg(noegle, m_sql, kol).arg(m_parametre.size() + 1);
    Saetning s(*m_db, sql);
    if (!m_er_tabel)
        s.bind_alle(m_parametre);
    s.bind(m_er_tabel ? 1 : int(m_parametre.size()) + 1, vaerdi);
    int bedst = -1;
    while (s.trin()) {
        const int p = position_af(s.heltal(0));
        if (p >= 0 && (bedst < 0 || p < bedst))
            bedst = p;
    }
    if (bedst < 0)
        return false;
    flyt_til(bedst);
    return true;
}

// The bookmark is a row number for snapshots and the key for keyset kinds, so a keyset bookmark
// stays valid across inserts and deletes.
Bogmaerke Recordset::bogmaerke() const
{
    kraev_keyset("Bogmærke");
    if (m_tilstand == Tilstand::Tilfoej || bof() || eof())
        throw ingen_aktuel();
    if (m_art == RecordsetArt::Snapshot)
        return {m_pos};
    return {m_noegler[size_t(m_pos)]};
}

void Recordset::gaa_til(const Bogmaerke &b)
{
    kraev_keyset("Bogmærke");
    // A key that is no longer in the set maps to -1 and is rejected as error 3159.
    const int p = m_art == RecordsetArt::Snapshot ? int(b.vaerdi) : position_af(b.vaerdi);
    if (!b.gyldig() || p < 0 || p >= antal())
        throw KorvoFejl(3159, QStringLiteral("Bogmærket er ikke gyldigt"));
    flyt_til(p);
}

int Recordset::absolut_position() const
{
    if (bof() || eof() || m_art == RecordsetArt::FremadRettet)
        return -1;
    return m_pos;
}

void Recordset::saet_absolut_position(int position)
{
    kraev_keyset("Absolut position");
    if (position < 0 || position >= antal())
        throw ingen_aktuel();
    flyt_til(position);
}

// The position is scaled over n - 1 rows: with n = 5 and m_pos = 2 the result is 50.
double Recordset::procent_position() const
{
    const int n = antal();
    if (n == 0 || bof() || eof() || m_art == RecordsetArt::FremadRettet)
        return 0.0;
    return n == 1 ? 0.0 : 100.0 * m_pos / (n - 1);
}

void Recordset::saet_procent_position(double procent)
{
    kraev_keyset("Procent position");
    const int n = antal();
    if (n == 0)
        throw ingen_aktuel();
    const double p = std::clamp(procent, 0.0, 100.0);
    // This is the inverse of procent_position: 50 with n = 5 gives lround(2.0) = 2.
    flyt_til(int(std::lround(p / 100.0 * (n - 1))));
}

void Recordset::genindlaes()
{
    if (m_tilstand != Tilstand::Ingen)
        annuller();
    aabn();
}

// The clone copies keys and rows without running the query again. The position map and the read
// statement are left empty and are built on first use; any pending edit is not copied.
Recordset Recordset::klon() const
{
    kraev_keyset("Klon");
    Recordset k(*m_db);
    k.m_art = m_art;
    k.m_kilde = m_kilde;
    k.m_sql = m_sql;
    k.m_parametre = m_parametre;
    k.m_er_tabel = m_er_tabel;
    k.m_tabel = m_tabel;
    k.m_noeglekolonne = m_noeglekolonne;
    k.m_noegle_ordinal = m_noegle_ordinal;
    k.m_orden = m_orden;
    k.m_kolonner = m_kolonner;
    k.m_kolonne_indeks = m_kolonne_indeks;
    k.m_skrivbar = m_skrivbar;
    k.m_oprindelse = m_oprindelse;
    k.m_noegler = m_noegler;
    k.m_raekker = m_raekker;
    k.m_pos = m_pos;
    k.m_efter_slet = m_efter_slet;
    k.laes_aktuel();
    return k;
}

void Recordset::saet_indeks(const QString &indeksnavn)
{
    if (m_art != RecordsetArt::Tabel)
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Indeks kan kun vælges på en tabel-recordset"));
    QStringList kolonner;
    // "primarykey" orders by the key column alone.
    if (indeksnavn.compare(QLatin1String("primarykey"), Qt::CaseInsensitive) == 0) {
        kolonner << m_noeglekolonne;
    } else {
        // Index names are global in SQLite, so the schema writes them "<table>_<name>".
        QString fundet;
        for (const QString &kandidat : {m_tabel + QLatin1Char('_') + indeksnavn, indeksnavn}) {
            const QVariant v = m_db->vaerdi(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name = ?1 COLLATE NOCASE "
                               "AND tbl_name = ?2 COLLATE NOCASE"),
                {kandidat, m_tabel});
            if (v.isValid()) {
                fundet = v.toString();
                break;
            }
        }
        if (fundet.isEmpty())
            throw KorvoFejl(3015, QStringLiteral("Indekset %1 findes ikke på tabellen %2").arg(indeksnavn, m_tabel));
        Saetning s(*m_db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        s.bind(1, fundet);
        while (s.trin())
            kolonner << citer_navn(s.vaerdi(0).toString());
        // The key is appended so rows with equal index values keep a fixed order. soeg strips it
        // again.
        kolonner << m_noeglekolonne;
    }
    m_orden = kolonner.join(QStringLiteral(", "));
    aabn();
}

// soeg compares the tuple of the leading index columns with the given values and returns the first
// key in index order. For example, an index on (a, b) with one value gives WHERE (a) >= (?1) ORDER
// BY a, b, autonr LIMIT 1.
bool Recordset::soeg(const QString &sammenligning, const QVariantList &vaerdier)
{
    if (m_art != RecordsetArt::Tabel)
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Søgning kræver en tabel-recordset"));
    static const QStringList lovlige
        = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("<="), QStringLiteral("<")};
    const QString op = sammenligning.trimmed();
    if (!lovlige.contains(op) || vaerdier.isEmpty())
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Ugyldig søgning: %1").arg(sammenligning));
    QStringList orden = m_orden.isEmpty() ? QStringList {m_noeglekolonne} : m_orden.split(QStringLiteral(", "));
    // A primarykey order holds only the key, which then stays as the one compared column.
    if (orden.size() > 1)
        orden.removeLast(); // the key added as tie-break is not part of the index
    const int n = std::min<int>(int(vaerdier.size()), int(orden.size()));
    QStringList venstre, hoejre;
    for (int i = 0; i < n; ++i) {
        venstre << orden.at(i);
        hoejre << QStringLiteral("?%1").arg(i + 1);
    }
    // For < and <= every order column runs descending, so the nearest lower row is found.
    const bool baglaens = op.startsWith(QLatin1Char('<'));
    QStringList retning;
    for (const QString &k : (m_orden.isEmpty() ? QStringList {m_noeglekolonne} : m_orden.split(QStringLiteral(", "))))
        retning << k + (baglaens ? QStringLiteral(" DESC") : QString());
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3) %4 (%5) ORDER BY %6 LIMIT 1")
                            .arg(m_noeglekolonne, citer_navn(m_tabel), venstre.join(QLatin1Char(',')), op,
                                 hoejre.join(QLatin1Char(',')), retning.join(QLatin1Char(',')));
    Saetning s(*m_db, sql);
    for (int i = 0; i < n; ++i)
        s.bind(i + 1, vaerdier.at(i));
    if (!s.trin())
        return false;
    const int p = position_af(s.heltal(0));
    if (p < 0)
        return false; // added by another workstation after this set was filled
    flyt_til(p);
    return true;
}

int Recordset::kolonne_indeks(const QString &navn) const
{
    return m_kolonne_indeks.value(navn.toLower(), -1);
}

QVariant Recordset::vaerdi(int ordinal) const
{
    if (ordinal < 0 || ordinal >= antal_kolonner())
        throw KorvoFejl(KorvoFejl::UkendtKolonne, QStringLiteral("Feltnummer %1 findes ikke").arg(ordinal));
    if (m_tilstand != Tilstand::Ingen) {
        // When an add asks for its key before it is set, the next autonr is reserved into the
        // buffer, and opdater then inserts it explicitly.
        if (m_tilstand == Tilstand::Tilfoej && ordinal == m_noegle_ordinal && m_buffer[size_t(ordinal)].isNull()) {
            // The new key is known before the update, as callers expect.
            auto *self = const_cast<Recordset *>(this);
            self->m_reserveret_noegle = self->naeste_autonr();
            self->m_buffer[size_t(ordinal)] = *self->m_reserveret_noegle;
        }
        return m_buffer[size_t(ordinal)];
    }
    // A forward-only set has no position to check; it only refuses after its end.
    if (m_art == RecordsetArt::FremadRettet) {
        if (m_fremad_slut)
            throw ingen_aktuel();
        return m_rad[size_t(ordinal)];
    }
    kraev_aktuel();
    return m_rad[size_t(ordinal)];
}

QVariant Recordset::vaerdi(const QString &kolonne) const
{
    return vaerdi(kraev_kolonne(kolonne));
}

QString Recordset::tekst(int ordinal) const
{
    return felt_tekst(vaerdi(ordinal));
}

QString Recordset::tekst(const QString &kolonne) const
{
    return felt_tekst(vaerdi(kolonne));
}

void Recordset::rediger()
{
    if (m_tabel.isEmpty())
        throw KorvoFejl(3027, QStringLiteral("Recordsettet kan ikke opdateres"));
    kraev_aktuel();
    m_tilstand = Tilstand::Rediger;
    // The buffer starts as a copy of the current row, and only columns marked in m_aendret are
    // written.
    m_buffer = m_rad;
    m_aendret.assign(m_buffer.size(), false);
}

void Recordset::tilfoej_ny()
{
    if (m_tabel.isEmpty())
        throw KorvoFejl(3027, QStringLiteral("Recordsettet kan ikke opdateres"));
    m_tilstand = Tilstand::Tilfoej;
    // An add begins from all-NULL values and does not need a current row.
    m_buffer.assign(size_t(antal_kolonner()), QVariant());
    m_aendret.assign(m_buffer.size(), false);
    m_reserveret_noegle.reset();
}

void Recordset::annuller()
{
    m_tilstand = Tilstand::Ingen;
    m_buffer.clear();
    m_aendret.clear();
    m_reserveret_noegle.reset();
}

void Recordset::saet(int ordinal, const QVariant &v)
{
    if (m_tilstand == Tilstand::Ingen)
        throw KorvoFejl(3020, QStringLiteral("Opdatering uden Rediger eller Tilføj"));
    if (ordinal < 0 || ordinal >= antal_kolonner())
        throw KorvoFejl(KorvoFejl::UkendtKolonne, QStringLiteral("Feltnummer %1 findes ikke").arg(ordinal));
    // Writing to an expression or a column of another table is refused with 3164.
    if (!m_skrivbar[size_t(ordinal)])
        throw KorvoFejl(3164, QStringLiteral("Feltet %1 kan ikke opdateres").arg(m_kolonner.at(ordinal)));
    m_buffer[size_t(ordinal)] = v;
    m_aendret[size_t(ordinal)] = true;
}

void Recordset::saet(const QString &kolonne, const QVariant &v)
{
    saet(kraev_kolonne(kolonne), v);
}

// The next number is the higher of the table's sqlite_sequence entry and its largest rowid, plus
// one. With seq 10 and max rowid 7 it gives 11; a table with no sequence row counts as 0.
qint64 Recordset::naeste_autonr()
{
    // Inside a write transaction nobody else can take it; outside one, a clash fails the insert.
    const QVariant seq
        = m_db->vaerdi(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1 COLLATE NOCASE"), {m_tabel});
    const QVariant hoejst = m_db->vaerdi(QStringLiteral("SELECT max(rowid) FROM ") + citer_navn(m_tabel));
    return std::max(seq.toLongLong(), hoejst.toLongLong()) + 1;
}

void Recordset::opdater()
{
    if (m_tilstand == Tilstand::Ingen)
        throw KorvoFejl(3020, QStringLiteral("Opdatering uden Rediger eller Tilføj"));
    QStringList kolonner;
    QVariantList vaerdier;
    for (int i = 0; i < antal_kolonner(); ++i) {
        // Changed columns are written, plus the reserved key of an add whose key was read early.
        if (m_aendret[size_t(i)] || (m_tilstand == Tilstand::Tilfoej && i == m_noegle_ordinal && m_reserveret_noegle)) {
            kolonner << citer_navn(m_oprindelse.at(i));
            vaerdier << m_buffer[size_t(i)];
        }
    }
    if (m_tilstand == Tilstand::Rediger) {
        const qint64 noegle = m_noegler[size_t(m_pos)];
        // An edit with no changes writes nothing, but still reports a row that another workstation
        // has deleted.
        if (kolonner.isEmpty()) {
            if (!m_db->vaerdi(
                         QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1").arg(citer_navn(m_tabel), m_noeglekolonne),
                         {noegle})
                     .isValid())
                throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                                QStringLiteral("Posten er blevet slettet af en anden bruger"));
        } else {
            QStringList saet;
            for (int i = 0; i < kolonner.size(); ++i)
                saet << QStringLiteral("%1 = ?%2").arg(kolonner.at(i)).arg(i + 1);
            vaerdier << noegle;
            m_db->udfoer(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                             .arg(citer_navn(m_tabel), saet.join(QStringLiteral(", ")), m_noeglekolonne)
                             .arg(vaerdier.size()),
                         vaerdier);
            // Zero changed rows means the key no longer exists.
            if (m_db->aendrede_raekker() == 0)
                throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                                QStringLiteral("Posten er blevet slettet af en anden bruger"));
        }
        m_sidst_aendret = {noegle};
        annuller();
        // The row is read back, so values changed by triggers or defaults show.
        laes_aktuel();
        return;
    }
    QStringList pladser;
    for (int i = 0; i < kolonner.size(); ++i)
        pladser << QStringLiteral("?%1").arg(i + 1);
    if (kolonner.isEmpty())
        m_db->udfoer(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(citer_navn(m_tabel)), {});
    else
        m_db->udfoer(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(citer_navn(m_tabel), kolonner.join(QStringLiteral(", ")), pladser.join(QStringLiteral(", "))),
            vaerdier);
    // The new key is appended to the set, so the row can be reached again even in a query order
    // that would place it elsewhere.
    const qint64 ny = m_db->seneste_autonr();
    // New rows join the end of the set, as they did in the old record sets.
    m_noegler.push_back(ny);
    m_position_gyldig = false;
    m_sidst_aendret = {ny};
    annuller();
    // After a delete the position already points at the following row, so the newly added row is
    // not loaded there.
    if (m_efter_slet)
        return;
    laes_aktuel();
}

void Recordset::slet()
{
    if (m_tabel.isEmpty())
        throw KorvoFejl(3027, QStringLiteral("Recordsettet kan ikke opdateres"));
    if (m_tilstand != Tilstand::Ingen)
        annuller();
    // A second slet without moving throws, because the deleted row's position now holds another
    // row.
    if (bof() || eof() || m_efter_slet)
        throw ingen_aktuel();
    const qint64 noegle = m_noegler[size_t(m_pos)];
    m_db->udfoer(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(citer_navn(m_tabel), m_noeglekolonne), {noegle});
    const bool fandtes = m_db->aendrede_raekker() > 0;
    // The key leaves the set even when the row was already gone, so the set matches the table
    // before the error is thrown.
    m_noegler.erase(m_noegler.begin() + m_pos);
    m_position_gyldig = false;
    m_efter_slet = true;
    m_aktuel_slettet = true;
    m_rad.clear();
    if (!fandtes)
        throw KorvoFejl(KorvoFejl::PostSlettetAfAnden, QStringLiteral("Posten er blevet slettet af en anden bruger"));
}

} // namespace korvo::db
