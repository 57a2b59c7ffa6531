/*
 * Upgrades an existing archive database to the program's version within the same major version.
 * opgrader runs each entry of trinene whose version is newer than the file's, in array order, then
 * stamps KorvoVersion in brugeroplysninger. Each step gets one Koersel holding the database, the
 * environment's callbacks and folders, and the shared result; a failing statement is recorded as a
 * line in resultat.fejl and the run goes on. Column order and defaults change by rebuilding a
 * table (byg_om), since SQLite cannot move columns in place. Most steps check the file first, so
 * running a step on an already upgraded file changes little or nothing.
 */
#include "db/Opgraderinger.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/Fritekstindeks.h"
#include "db/NyDatabase.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace korvo::db {

namespace {

// Codes stored in the tabel and Metode columns of Elementer and log: Begivenhed marks event rows
// and references to events, Maal marks measurement elements, and PostHenvisning and FilHenvisning
// mark the reference elements that the steps below relink or count.
constexpr int Begivenhed = -2;
constexpr int Maal = -8;
constexpr int MaalMetode = 6; // the unit's field in a measurement (its log rows carry the old unit)
constexpr int PostHenvisning = -12;
constexpr int FilHenvisning = -14;
// Values of Begivenheder.art: step 2.0.164 turns every event of the first kind into the second,
// merging it into an existing one where there is one.
constexpr int ArtForaeldet = 24;
constexpr int ArtKarakteristik = 292;
// Long runs over filer commit in batches, so a crash loses little and the journal stays small.
constexpr qsizetype Batch = 500;

// SQLite treats table and column names without regard to case, so every name in this file is
// matched this way.
bool ens(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Returns the index of the name in a column list as the file spells it, or -1; callers test only <
// 0 or >= 0.
qsizetype kolonneplads(const QStringList &kolonner, const QString &navn)
{
    for (qsizetype i = 0; i < kolonner.size(); ++i) {
        if (ens(kolonner.at(i), navn))
            return i;
    }
    return -1;
}

// Throws SkemaFejl instead of returning null. Inside proev this becomes one error line, and the
// run goes on.
const TabelDef &skemadef(const QString &tabel)
{
    if (const TabelDef *t = find_tabel(tabel))
        return *t;
    throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("Tabellen %1 findes ikke i skemaet").arg(tabel));
}

// Returns a copy, so the caller may rename it to the file's spelling without touching the schema.
std::optional<KolonneDef> skemakolonne(const TabelDef &t, const QString &kolonne)
{
    if (const KolonneDef *k = find_kolonne(t.navn, kolonne))
        return *k;
    return std::nullopt;
}

// Returns the column's index in schema order, or -1 when the schema lacks it. This is used to sort
// columns and to find where a new column belongs.
int skemaplads(const TabelDef &t, const QString &kolonne)
{
    for (size_t i = 0; i < t.kolonner.size(); ++i) {
        if (ens(t.kolonner[i].navn, kolonne))
            return int(i);
    }
    return -1;
}

// The table's name as the file spells it; empty when it is missing.
QString tabelnavn_i_filen(Database &db, const QString &tabel)
{
    // COLLATE NOCASE lets "filer" find a table stored as "Filer", and the file's spelling is
    // returned for later statements.
    return felt_tekst(db.vaerdi(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"), {tabel}));
}

// A column of an existing table: its type from the schema when the schema knows it (under the
// file's spelling), else read back from the file.
KolonneDef eksisterende_kolonne(Database &db, const TabelDef &def, const QString &tabel, const QString &kolonne)
{
    // The schema's definition wins, but it takes the file's spelling of the name, so a rebuilt
    // table keeps the names the file used.
    if (std::optional<KolonneDef> k = skemakolonne(def, kolonne)) {
        k->navn = kolonne;
        return *k;
    }
    // A column the schema does not know keeps its declared type and default from the file.
    Saetning s(db, QStringLiteral("SELECT type, dflt_value FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE"));
    s.bind(1, tabel);
    s.bind(2, kolonne);
    KolonneDef k {kolonne, KolonneType::Tekst, {}};
    if (s.trin()) {
        // The declared type is mapped by substring. "BIGINT" gives Lang, "DOUBLE PRECISION" gives
        // Tal, and "VARCHAR(50)" or an empty type stays Tekst. When no row is found, the column
        // stays Tekst with no default.
        const QString type = s.vaerdi(0).toString().toUpper();
        if (type.contains(QLatin1String("INT")))
            k.type = KolonneType::Lang;
        else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
                 || type.contains(QLatin1String("DOUB")))
            k.type = KolonneType::Tal;
        k.standard = felt_tekst(s.vaerdi(1));
    }
    return k;
}

// The declaration of one column ("navn" TYPE …) as ddl() writes it.
QString kolonne_sql(const KolonneDef &k)
{
    // Builds a throwaway one-column table "t" and cuts out what lies between the first '(' and the
    // last character. For example, CREATE TABLE "t" ("x" INTEGER DEFAULT 0) gives "x" INTEGER
    // DEFAULT 0. This relies on ddl's first statement ending in the closing parenthesis.
    const QString sql = ddl(TabelDef {QStringLiteral("t"), {k}, {}, false}).constFirst();
    return sql.mid(sql.indexOf(QLatin1Char('(')) + 1).chopped(1);
}

// True when the table has the index under the prefixed name from indeksnavn or under the bare
// name.
bool indeks_findes(Database &db, const QString &tabel, const QString &navn)
{
    // Older files name their indexes without the table prefix.
    return db
        .vaerdi(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE "
                               "AND (name = ?2 COLLATE NOCASE OR name = ?3 COLLATE NOCASE)"),
                {tabel, indeksnavn(tabel, navn), navn})
        .isValid();
}

// Always creates under the prefixed name, so it throws when that name is taken; callers check
// indeks_findes or drop first.
void opret_indeks(Database &db, const QString &tabel, const IndeksDef &ix)
{
    QStringList kolonner;
    for (const QString &k : ix.kolonner)
        kolonner << citer_navn(k);
    db.udfoer(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                  .arg(ix.unik ? QStringLiteral("UNIQUE ") : QString(), citer_navn(indeksnavn(tabel, ix.navn)),
                       citer_navn(tabel), kolonner.join(QStringLiteral(", "))));
}

// Names only, in the given order, for comparison with db.kolonner.
QStringList navne(const std::vector<KolonneDef> &kolonner)
{
    QStringList ud;
    for (const KolonneDef &k : kolonner)
        ud << k.navn;
    return ud;
}

// Same length and pairwise equal without regard to case. ["autonr","Sti"] matches
// ["AUTONR","sti"], but ["sti","autonr"] does not.
bool samme_orden(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!ens(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// SQLite moves no column in place: a new table with the columns in the wanted order takes the
// rows by name, replaces the old one and gets its indexes back. Columns that the old table lacks
// start at their default; the counter goes on from where it was, so keys are never reused.
void byg_om(Database &db, const QString &tabel, const std::vector<KolonneDef> &kolonner)
{
    // The whole rebuild is one transaction, so a failure at any statement leaves the old table and
    // its rows as they were.
    db.transaktion([&] {
        const QString navn = tabelnavn_i_filen(db, tabel);
        if (navn.isEmpty())
            throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("Tabellen %1 findes ikke").arg(tabel));
        // The old columns in the file's order and spelling; only names in both lists are copied.
        const QStringList gamle = db.kolonner(navn);

        QStringList til, fra;
        // A wanted column the old table lacks is left out of the INSERT, so it starts at its
        // declared default.
        for (const KolonneDef &k : kolonner) {
            if (kolonneplads(gamle, k.navn) < 0)
                continue;
            til << citer_navn(k.navn);
            // Yes/no columns are NOT NULL now; old rows may hold NULL there.
            if (k.type == KolonneType::JaNej)
                fra << QStringLiteral("coalesce(%1, %2)")
                           .arg(citer_navn(k.navn), k.standard.isEmpty() ? QStringLiteral("0") : k.standard);
            else
                fra << citer_navn(k.navn);
        }

        // The index SQL is read before the DROP, which removes the table's indexes. sql IS NOT
        // NULL skips the automatic indexes behind UNIQUE and PRIMARY KEY constraints, which the
        // new CREATE TABLE makes itself.
        QStringList indekser;
        {
            Saetning s(db,
                       QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                                      "AND sql IS NOT NULL ORDER BY name"));
            s.bind(1, navn);
            while (s.trin())
                indekser << s.vaerdi(0).toString();
        }
        // sqlite_sequence exists only once an AUTOINCREMENT table has been written, and dropping
        // the table deletes its row, so the counter is read first.
        QVariant taeller;
        if (db.tabel_findes(QStringLiteral("sqlite_sequence")))
            taeller
                = db.vaerdi(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1 COLLATE NOCASE"), {navn});

        // A leftover "_ny" table from an earlier failed attempt is dropped, so the CREATE cannot
        // clash with it.
        const QString ny = navn + QStringLiteral("_ny");
        db.udfoer(QStringLiteral("DROP TABLE IF EXISTS %1").arg(citer_navn(ny)));
        // No indexes are passed to ddl here; the old ones are replayed after the rename.
        db.udfoer(ddl(TabelDef {ny, kolonner, {}, false}).constFirst());
        // With no shared columns, the new table starts empty.
        if (!til.isEmpty()) {
            db.udfoer(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                          .arg(citer_navn(ny), til.join(QStringLiteral(", ")), fra.join(QStringLiteral(", ")),
                               citer_navn(navn)));
        }
        // Drop, then rename: the table gets back the exact name the file used, which the replayed
        // index SQL names in its ON clause.
        db.udfoer(QStringLiteral("DROP TABLE %1").arg(citer_navn(navn)));
        db.udfoer(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(citer_navn(ny), citer_navn(navn)));
        for (const QString &sql : std::as_const(indekser))
            db.udfoer(sql);

        // The counter is restored only for a table with a Taeller column. max keeps a higher value
        // that the copy itself set. Example: seq 120 with rows only up to 100; the copy sets seq
        // to 100, max(100, 120) gives 120, and the next key is 121.
        const bool har_taeller = std::any_of(kolonner.begin(), kolonner.end(),
                                             [](const KolonneDef &k) { return k.type == KolonneType::Taeller; });
        if (har_taeller && taeller.isValid()) {
            db.udfoer(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"), {taeller, navn});
            // No row was updated when the copy inserted nothing, for example from an empty table,
            // so the row is added.
            if (db.aendrede_raekker() == 0)
                db.udfoer(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), {navn, taeller});
        }
    });
}

// Adds a missing column where the schema puts it: at the end when nothing that the schema
// places after it is there, otherwise by rebuilding the table.
void tilfoej_kolonne(Database &db, const QString &tabel, const QString &kolonne)
{
    // The schema must know both the table and the column; otherwise this throws, or dereferences
    // an empty optional below.
    const TabelDef &def = skemadef(tabel);
    const QString navn = tabelnavn_i_filen(db, tabel);
    if (navn.isEmpty())
        throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("Tabellen %1 findes ikke").arg(tabel));
    const QStringList gamle = db.kolonner(navn);
    // A column already there leaves the table untouched, so a repeated run is harmless.
    if (kolonneplads(gamle, kolonne) >= 0)
        return;
    const KolonneDef nyk = *skemakolonne(def, kolonne);
    const int plads = skemaplads(def, kolonne);

    // The new column goes before the first existing column that the schema places after it.
    // Columns unknown to the schema have position -1 and never trigger the insert. Example: schema
    // a,b,c,d and file a,b,d; adding c puts it before d, giving a,b,c,d by rebuilding. Adding d to
    // a,b,c finds no later column and takes the ALTER path.
    std::vector<KolonneDef> kolonner;
    bool indsat = false;
    for (const QString &g : gamle) {
        const int p = skemaplads(def, g);
        if (!indsat && p > plads) {
            kolonner.push_back(nyk);
            indsat = true;
        }
        kolonner.push_back(eksisterende_kolonne(db, def, navn, g));
    }
    if (!indsat) {
        // The cheap path: a column appended at the end needs no rebuild.
        db.udfoer(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(citer_navn(navn), kolonne_sql(nyk)));
        return;
    }
    byg_om(db, navn, kolonner);
}

// One run of the steps: the status line, and the errors that the run goes on past.
struct Koersel
{
    // The fields live as long as one opgrader call. trin is the version text put in front of every
    // error line; resultat collects fejl, bemaerkninger, koerte_trin and stemplet.
    Database &db;
    const Opgraderingsmiljoe &miljoe;
    Opgraderingsresultat &resultat;
    QString trin;

    // The status callback is optional; without it, progress is simply not shown.
    void status(const QString &tekst) const
    {
        if (miljoe.status)
            miljoe.status(tekst);
    }

    // Lines are compared whole, step label included, so the same text under two steps is kept
    // twice.
    void fejl(const QString &tekst)
    {
        // A statement that fails for every file fails for the same reason: one line is enough.
        const QString linje = trin + QStringLiteral(": ") + tekst;
        if (!resultat.fejl.contains(linje))
            resultat.fejl << linje;
    }

    // One statement; on error the text is kept and the caller goes on.
    bool proev(const QString &sql, const QVariantList &parametre = {})
    {
        try {
            db.transaktion([&] { db.udfoer(sql, parametre); });
            return true;
        } catch (const KorvoFejl &f) {
            fejl(QStringLiteral("%1 (%2)").arg(f.tekst(), sql));
            return false;
        }
    }

    // Several statements that stand or fall together.
    bool proev(const QString &hvad, const std::function<void()> &f)
    {
        try {
            db.transaktion(f);
            return true;
        } catch (const KorvoFejl &e) {
            fejl(QStringLiteral("%1 (%2)").arg(e.tekst(), hvad));
            return false;
        }
    }

    // The step's own transaction; only its BEGIN or COMMIT can fail here.
    void transaktion(const std::function<void()> &f)
    {
        try {
            db.transaktion(f);
        } catch (const KorvoFejl &e) {
            fejl(e.tekst());
        }
    }

    // Returns 0 when there is no path or no callback. A negative answer is clamped to 0, so -1 is
    // stored as 0.
    int arbejdskopi_stoerrelse(const QString &arbejdskopi) const
    {
        if (arbejdskopi.isEmpty() || !miljoe.arbejdskopi_stoerrelse)
            return 0;
        return std::max(0, miljoe.arbejdskopi_stoerrelse(arbejdskopi));
    }
};

// ---- 2.0.164 ------------------------------------------------------------------------------

QString karakteristik_tekst(Database &db, qint64 begivenhed)
{
    // The event reference text with the kind of event in front instead of "Begivenhed".
    const QString kanonisk = henvisningstekst(db, Begivenhed, begivenhed);
    // Example: a reference text "Begivenhed 42 …" becomes "Karakteristik 42 …". A text without
    // that prefix falls back to "Karakteristik" followed by the event number.
    const QString foran = QStringLiteral("Begivenhed ");
    return QStringLiteral("Karakteristik ")
        + (kanonisk.startsWith(foran) ? kanonisk.mid(foran.size()) : QString::number(begivenhed));
}

void trin_2_0_164(Koersel &k)
{
    Database &db = k.db;
    // The old events are read into memory first, so no reading statement is open while rows
    // change.
    k.transaktion([&] {
        struct Gammel
        {
            qint64 autonr, tabel, post;
        };
        std::vector<Gammel> gamle;
        k.proev(QStringLiteral("begivenheder af art 24"), [&] {
            Saetning s(db,
                       QStringLiteral("SELECT autonr, tabel, post FROM Begivenheder WHERE art = ?1 ORDER BY autonr"));
            s.bind(1, ArtForaeldet);
            while (s.trin())
                gamle.push_back({s.heltal(0), s.heltal(1), s.heltal(2)});
        });
        // Each old event looks for the oldest event of the new kind on the same record (same tabel
        // and post).
        for (const Gammel &g : gamle) {
            // One event at a time, whole or not at all: half a merge would leave orphaned elements.
            k.proev(QStringLiteral("begivenhed %1").arg(g.autonr), [&] {
                const QVariant fundet
                    = db.vaerdi(QStringLiteral("SELECT autonr FROM Begivenheder WHERE tabel = ?1 AND post = ?2 "
                                               "AND art = ?3 ORDER BY autonr LIMIT 1"),
                                {g.tabel, g.post, ArtKarakteristik});
                // No such event exists, so the old one is simply relabelled and nothing else
                // moves.
                if (!fundet.isValid()) {
                    db.udfoer(QStringLiteral("UPDATE Begivenheder SET art = ?1 WHERE autonr = ?2"),
                              {ArtKarakteristik, g.autonr});
                    return;
                }
                // The merge has four parts. Elements move to the surviving event. References to
                // the old event (PostHenvisning elements whose Metode is Begivenhed) point at the
                // survivor with their text rebuilt. The old event's log rows with tekst 5 or 6 are
                // deleted and the rest are moved. Then the old event is deleted.
                const qint64 ny = fundet.toLongLong();
                // Only the event's own elements: rows with tabel 0 or more are employments, whose
                // post is an actor that may carry the same number.
                db.udfoer(QStringLiteral("UPDATE Elementer SET post = ?1 WHERE post = ?2 AND tabel < 0"),
                          {ny, g.autonr});
                db.udfoer(QStringLiteral("UPDATE Elementer SET Hovedfelt = ?1, Samlet_tekst = ?2 "
                                         "WHERE tabel = ?3 AND Metode = ?4 AND Hovedfelt = ?5"),
                          {ny, karakteristik_tekst(db, ny), PostHenvisning, Begivenhed, g.autonr});
                db.udfoer(QStringLiteral("DELETE FROM log WHERE tabel = ?1 AND post = ?2 AND tekst IN (5, 6)"),
                          {Begivenhed, g.autonr});
                db.udfoer(QStringLiteral("UPDATE log SET post = ?1 WHERE tabel = ?2 AND post = ?3"),
                          {ny, Begivenhed, g.autonr});
                db.udfoer(QStringLiteral("DELETE FROM Begivenheder WHERE autonr = ?1"), {g.autonr});
            });
        }
        // The copy must run before the clearing: unnamed periods keep their name as tekst only
        // where tekst is empty, and then lose navn.
        k.proev(QStringLiteral(
            "UPDATE perioder SET tekst = navn WHERE navngiven = 0 AND navn IS NOT NULL AND tekst IS NULL"));
        k.proev(QStringLiteral("UPDATE perioder SET navn = NULL WHERE navngiven = 0"));
    });
}

// ---- 2.0.171 / 2.0.175 ---------------------------------------------------------------------

void trin_2_0_171(Koersel &k)
{
    // Rows with bruger 1 become bruger 0 in both tables, each statement on its own.
    k.transaktion([&] {
        k.proev(QStringLiteral("UPDATE journaler SET bruger = 0 WHERE bruger = 1"));
        k.proev(QStringLiteral("UPDATE materiale SET bruger = 0 WHERE bruger = 1"));
    });
}

void trin_2_0_175(Koersel &k)
{
    Database &db = k.db;
    k.transaktion([&] {
        bool var_100 = false;
        k.proev(QStringLiteral("brugere.fortid"), [&] {
            // The quotes are stripped so that a default stored as '100' parses as a number. Only a
            // default of exactly 100 leads to a rebuild.
            QString standard
                = felt_tekst(db.vaerdi(QStringLiteral("SELECT dflt_value FROM pragma_table_info('Brugere') "
                                                      "WHERE name = 'fortid' COLLATE NOCASE")));
            standard.remove(QLatin1Char('\''));
            bool ok = false;
            const double v = standard.toDouble(&ok);
            if (!ok || v != 100)
                return;
            var_100 = true;
            // A column's default can only change with the table.
            const TabelDef &def = skemadef(QStringLiteral("Brugere"));
            const QString navn = tabelnavn_i_filen(db, QStringLiteral("Brugere"));
            std::vector<KolonneDef> kolonner;
            // Every column keeps its file type and default except fortid, which gets default 0;
            // the rebuild copies the rows unchanged.
            for (const QString &kol : db.kolonner(navn)) {
                KolonneDef kd = eksisterende_kolonne(db, def, navn, kol);
                if (ens(kol, QStringLiteral("fortid")))
                    kd.standard = QStringLiteral("0");
                kolonner.push_back(kd);
            }
            byg_om(db, navn, kolonner);
        });
        // Existing NULLs in fortid are set to 0 only in a file whose default was 100.
        if (var_100)
            k.proev(QStringLiteral("UPDATE brugere SET fortid = 0 WHERE fortid IS NULL"));
    });
}

// ---- 2.1.0 ---------------------------------------------------------------------------------

const std::array<const char *, 12> maaneder = {"januar", "februar", "marts",     "april",   "maj",      "juni",
                                               "juli",   "august",  "september", "oktober", "november", "december"};

// "2023-05-07" and the like: year in characters 1–4, month in 6–7, day in 9–10.
bool er_eksportmappe(const QString &navn, int &aar, int &maaned, int &dag)
{
    // Example "2023-05-07" gives year 2023, month 5, day 7. The characters at positions 4 and 7
    // are not checked, and day 31 passes for every month.
    if (navn.size() < 10)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    aar = navn.left(4).toInt(&ok1);
    maaned = navn.mid(5, 2).toInt(&ok2);
    dag = navn.mid(8, 2).toInt(&ok3);
    return ok1 && ok2 && ok3 && maaned >= 1 && maaned <= 12 && dag >= 1 && dag <= 31;
}

void trin_2_1_0(Koersel &k)
{
    const QString &web = k.miljoe.webmappe;
    const QString &konf = k.miljoe.konfigurationsmappe;
    // A folder counts only when it is configured and exists, so an archive without a web folder
    // skips all file work.
    const bool har_web = !web.isEmpty() && QDir(web).exists();
    const bool har_konf = !konf.isEmpty() && QDir(konf).exists();

    if (har_web && har_konf) {
        // QFile::copy does not overwrite an existing target, hence the remove first. A missing
        // source file is skipped quietly, but a failed copy is recorded.
        for (const char *fil : {"korvo_hjaelp.html", "input.asp"}) {
            const QString kilde = QDir(konf).filePath(QString::fromUtf8(fil));
            const QString maal = QDir(web).filePath(QString::fromUtf8(fil));
            if (!QFile::exists(kilde))
                continue;
            QFile::remove(maal);
            if (!QFile::copy(kilde, maal))
                k.fejl(QStringLiteral("Kan ikke kopiere %1 til %2").arg(kilde, maal));
        }
    }
    if (har_konf)
        QFile::remove(QDir(konf).filePath(QStringLiteral("korvo_hjaelp.asp")));
    if (har_web)
        QFile::remove(QDir(web).filePath(QStringLiteral("korvo_hjaelp.asp")));

    QString nyeste;
    if (har_web) {
        // Only folders named by an export date: any other folder would get a nonsense date and,
        // sorting after the digits, pass for the newest.
        for (const QString &mappe : QDir(web).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            int aar = 0, maaned = 0, dag = 0;
            if (!er_eksportmappe(mappe, aar, maaned, dag))
                continue;
            // Writes an ASP include with CRLF line ends. Example: folder "2023-05-07" gives
            // eksportdato = "7. maj 2023", with the month name from maaneder[month − 1].
            const QString tekst = QStringLiteral("<%\r\neksportdato = \"%1. %2 %3\"\r\n%>\r\n")
                                      .arg(dag)
                                      .arg(QString::fromUtf8(maaneder[size_t(maaned - 1)]), mappe.left(4));
            QFile f(QDir(QDir(web).filePath(mappe)).filePath(QStringLiteral("eksportdato.inc")));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(tekst.toUtf8()) < 0)
                k.fejl(QStringLiteral("Kan ikke skrive %1").arg(f.fileName()));
            // Dates in year-month-day form compare as text in date order, so "2023-05-07" beats
            // "2022-12-31".
            if (mappe > nyeste)
                nyeste = mappe;
        }
    }

    Database &db = k.db;
    k.transaktion([&] {
        // The old MappeDato setting is removed, whether or not an export folder was found.
        k.proev(QStringLiteral(
                    "DELETE FROM brugeroplysninger WHERE Type = 'WebOpdatering' AND Bruger = 0 AND Indstilling = ?1"),
                {QStringLiteral("MappeDato")});
        if (nyeste.isEmpty())
            return;
        // One shared row, so a second run leaves it as it is.
        k.proev(QStringLiteral("WebOpdatering"), [&] {
            // Update first and insert only when nothing was updated, so there is at most one
            // WebOpdatering row for Bruger 0.
            db.udfoer(QStringLiteral(
                          "UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Type = 'WebOpdatering' AND Bruger = 0"),
                      {nyeste});
            if (db.aendrede_raekker() == 0)
                db.udfoer(
                    QStringLiteral(
                        "INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES ('WebOpdatering', 0, ?1)"),
                    {nyeste});
        });
    });
}

// ---- 2.1.12 / 2.1.21 -----------------------------------------------------------------------

// filer positions 0–12, the ones record windows read.
const QStringList &filer_orden()
{
    // Thirteen names; their order is the column order ordn_filer gives filer.
    static const QStringList orden
        = {QStringLiteral("autonr"),      QStringLiteral("Arbejdskopi"), QStringLiteral("Original"),
           QStringLiteral("Sti"),         QStringLiteral("beskrivelse"), QStringLiteral("Adgang"),
           QStringLiteral("Disk"),        QStringLiteral("arbkopi_str"), QStringLiteral("henv"),
           QStringLiteral("ekstra"),      QStringLiteral("Upload"),      QStringLiteral("Bruger"),
           QStringLiteral("Begivenheder")};
    return orden;
}

void ordn_filer(Database &db)
{
    const TabelDef &def = skemadef(QStringLiteral("Filer"));
    const QString navn = tabelnavn_i_filen(db, QStringLiteral("Filer"));
    if (navn.isEmpty())
        throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("Tabellen filer findes ikke"));
    const QStringList gamle = db.kolonner(navn);

    std::vector<KolonneDef> kolonner;
    // Wanted columns present in the file keep their file definition. Of the missing ones, only
    // arbkopi_str and henv are added from the schema; any other missing name stays missing.
    for (const QString &kol : filer_orden()) {
        const qsizetype i = kolonneplads(gamle, kol);
        if (i >= 0)
            kolonner.push_back(eksisterende_kolonne(db, def, navn, gamle.at(i)));
        else if (ens(kol, QStringLiteral("arbkopi_str")) || ens(kol, QStringLiteral("henv")))
            kolonner.push_back(*skemakolonne(def, kol));
    }
    // The rest after them, in the schema's order; columns it does not know last.
    QStringList resten;
    for (const QString &kol : gamle) {
        if (kolonneplads(filer_orden(), kol) < 0)
            resten << kol;
    }
    // Columns the schema does not know get the key def.kolonner.size(), past every known position,
    // and stable_sort keeps their file order. Example: with a 20-column schema, two unknown
    // columns both sort at 20, in the order the file had them.
    std::stable_sort(resten.begin(), resten.end(), [&](const QString &a, const QString &b) {
        const auto plads = [&](const QString &kol) {
            const int p = skemaplads(def, kol);
            return p < 0 ? int(def.kolonner.size()) : p;
        };
        return plads(a) < plads(b);
    });
    for (const QString &kol : std::as_const(resten))
        kolonner.push_back(eksisterende_kolonne(db, def, navn, kol));

    // The rebuild happens only when the order differs, so a second run leaves the table alone.
    if (!samme_orden(navne(kolonner), gamle))
        byg_om(db, navn, kolonner);
}

// An empty hvilke means every schema index of the table. The names are compared case-sensitively
// with the schema's own names.
void opret_manglende_indekser(Koersel &k, const QString &tabel, const QStringList &hvilke)
{
    const TabelDef &def = skemadef(tabel);
    for (const IndeksDef &ix : def.indekser) {
        // Each index gets its own proev, so one that cannot be made does not stop the others.
        if (!hvilke.isEmpty() && !hvilke.contains(ix.navn))
            continue;
        k.proev(QStringLiteral("indekset %1 på %2").arg(ix.navn, tabel), [&] {
            if (!indeks_findes(k.db, def.navn, ix.navn))
                opret_indeks(k.db, def.navn, ix);
        });
    }
}

struct Fil
{
    qint64 autonr;
    QString arbejdskopi;
};

// All rows are read into memory before any update. nullopt means the read failed and is already
// recorded, so the step stops.
std::optional<std::vector<Fil>> laes_filer(Koersel &k, const QString &sql)
{
    std::vector<Fil> filer;
    if (!k.proev(sql, [&] {
            Saetning s(k.db, sql);
            while (s.trin())
                filer.push_back({s.heltal(0), felt_tekst(s.vaerdi(1))});
        }))
        return std::nullopt;
    return filer;
}

void trin_2_1_12(Koersel &k)
{
    // Reordering and the two indexes come first; the henv and arbkopi_str columns must exist
    // before the updates below.
    k.transaktion([&] {
        k.proev(QStringLiteral("filer: kolonnernes orden"), [&] { ordn_filer(k.db); });
        opret_manglende_indekser(k, QStringLiteral("Filer"), {QStringLiteral("arbkopi_str"), QStringLiteral("henv")});
    });

    const std::optional<std::vector<Fil>> filer
        = laes_filer(k, QStringLiteral("SELECT autonr, Arbejdskopi FROM Filer ORDER BY autonr"));
    if (!filer)
        return;
    // Batches of 500 rows commit one by one; per row, proev keeps a bad file from undoing the
    // batch.
    const qsizetype antal = qsizetype(filer->size());
    int vist = -1;
    for (qsizetype start = 0; start < antal; start += Batch) {
        k.transaktion([&] {
            for (qsizetype i = start; i < std::min(antal, start + Batch); ++i) {
                const Fil &f = (*filer)[size_t(i)];
                // henv counts the FilHenvisning elements whose Hovedfelt is this file (?2 serves
                // both the count and the WHERE). arbkopi_str is the callback's size, or 0.
                k.proev(
                    QStringLiteral(
                        "UPDATE Filer SET henv = (SELECT count(*) FROM Elementer WHERE tabel = ?1 AND Hovedfelt = ?2), "
                        "arbkopi_str = ?3 WHERE autonr = ?2"),
                    {FilHenvisning, f.autonr, k.arbejdskopi_stoerrelse(f.arbejdskopi)});
                // Example with three files: 33, 66, 100, and the status is shown only when the
                // percentage changes. With no files the loop never runs, so there is no division
                // by zero.
                const int procent = int((i + 1) * 100 / antal);
                if (procent != vist) {
                    vist = procent;
                    k.status(QStringLiteral("Opdaterer til 2.1.12  -  %1 %").arg(procent));
                }
            }
        });
    }
}

void trin_2_1_21(Koersel &k)
{
    // Only rows still at size 0 with filtype 1 or 2 are read, so a repeated run handles only what
    // is left.
    const std::optional<std::vector<Fil>> filer = laes_filer(
        k,
        QStringLiteral(
            "SELECT autonr, Arbejdskopi FROM Filer WHERE arbkopi_str = 0 AND filtype IN (1, 2) ORDER BY autonr"));
    if (!filer)
        return;
    const qsizetype antal = qsizetype(filer->size());
    for (qsizetype start = 0; start < antal; start += Batch) {
        k.transaktion([&] {
            for (qsizetype i = start; i < std::min(antal, start + Batch); ++i) {
                const Fil &f = (*filer)[size_t(i)];
                // Work copies come from Windows archives too, where ".JPG" is the same file type.
                if (!f.arbejdskopi.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)
                    && !f.arbejdskopi.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
                    continue;
                // A size of 0 or less is not written, so the row stays at 0 and is picked up again
                // on a later run.
                const int str = k.arbejdskopi_stoerrelse(f.arbejdskopi);
                if (str > 0)
                    k.proev(QStringLiteral("UPDATE Filer SET arbkopi_str = ?1 WHERE autonr = ?2"), {str, f.autonr});
            }
        });
    }
}

// ---- 2.1.16 / 2.1.22 -----------------------------------------------------------------------

// opryd_filer as 2.1.16 made it: korvoikon after korvofil, henv after status (2.1.22 drops both).
TabelDef opryd_filer_2_1_16()
{
    // Example: schema columns …, korvofil, …, status, … give …, korvofil, korvoikon, …, status,
    // henv, … — the shape step 2.1.22 later strips back.
    TabelDef t = skemadef(QStringLiteral("opryd_filer"));
    std::vector<KolonneDef> kolonner;
    for (const KolonneDef &kd : t.kolonner) {
        kolonner.push_back(kd);
        if (ens(kd.navn, QStringLiteral("korvofil")))
            kolonner.push_back({QStringLiteral("korvoikon"), KolonneType::TekstBin, {}});
        if (ens(kd.navn, QStringLiteral("status")))
            kolonner.push_back({QStringLiteral("henv"), KolonneType::Lang, QStringLiteral("0")});
    }
    t.kolonner = kolonner;
    return t;
}

void trin_2_1_16(Koersel &k)
{
    Database &db = k.db;
    k.transaktion([&] {
        // A missing table is created whole by ddl, indexes included. An existing one only gets the
        // schema indexes it lacks.
        for (const TabelDef &t : {skemadef(QStringLiteral("opryd_stier")), opryd_filer_2_1_16()}) {
            if (!db.tabel_findes(t.navn)) {
                k.proev(QStringLiteral("opret %1").arg(t.navn), [&] {
                    for (const QString &sql : ddl(t))
                        db.udfoer(sql);
                });
            } else {
                opret_manglende_indekser(k, t.navn, {});
            }
        }
        // The seed row with autonr 1 is inserted only when none exists, so a repeated run leaves
        // it alone.
        k.proev(QStringLiteral("INSERT INTO opryd_stier (autonr, sti) SELECT 1, ?1 "
                               "WHERE NOT EXISTS (SELECT 1 FROM opryd_stier WHERE autonr = 1)"),
                {QStringLiteral("Filer tilknyttet Korvo")});
    });
}

bool fuld_sti_er_rigtigt(Database &db)
{
    // True only for the prefixed index that is not unique and covers exactly sti, filnavn in that
    // order. A bare-named index never counts here.
    const QString navn = indeksnavn(QStringLiteral("opryd_filer"), QStringLiteral("fuld_sti"));
    const QVariant unik
        = db.vaerdi(QStringLiteral("SELECT \"unique\" FROM pragma_index_list('opryd_filer') WHERE name = ?1"), {navn});
    if (!unik.isValid() || unik.toInt() != 0)
        return false;
    QStringList kolonner;
    Saetning s(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
    s.bind(1, navn);
    while (s.trin())
        kolonner << s.vaerdi(0).toString();
    return samme_orden(kolonner, {QStringLiteral("sti"), QStringLiteral("filnavn")});
}

void trin_2_1_22(Koersel &k)
{
    Database &db = k.db;
    k.transaktion([&] {
        // Filer gets korvoikon at its schema position, which may mean a rebuild.
        k.proev(QStringLiteral("filer.korvoikon"),
                [&] { tilfoej_kolonne(db, QStringLiteral("Filer"), QStringLiteral("korvoikon")); });
        // Without opryd_filer, the column drops and the index check are skipped.
        if (!db.tabel_findes(QStringLiteral("opryd_filer")))
            return;
        const QStringList kolonner = db.kolonner(QStringLiteral("opryd_filer"));
        // Each column is dropped with its own statement, under the file's spelling of the name.
        for (const QString &kol : {QStringLiteral("korvoikon"), QStringLiteral("henv")}) {
            const qsizetype i = kolonneplads(kolonner, kol);
            if (i >= 0)
                k.proev(QStringLiteral("ALTER TABLE opryd_filer DROP COLUMN %1").arg(citer_navn(kolonner.at(i))));
        }
        k.proev(QStringLiteral("indekset fuld_sti på opryd_filer"), [&] {
            if (fuld_sti_er_rigtigt(db))
                return;
            // Both the prefixed and the bare name are dropped before the right index is made, so
            // one wrongly shaped index under either name cannot remain.
            for (const QString &navn :
                 {indeksnavn(QStringLiteral("opryd_filer"), QStringLiteral("fuld_sti")), QStringLiteral("fuld_sti")}) {
                const QString fundet
                    = felt_tekst(db.vaerdi(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                          "AND tbl_name = 'opryd_filer' AND name = ?1 COLLATE NOCASE"),
                                           {navn}));
                if (!fundet.isEmpty())
                    db.udfoer(QStringLiteral("DROP INDEX %1").arg(citer_navn(fundet)));
            }
            opret_indeks(db, QStringLiteral("opryd_filer"),
                         {QStringLiteral("fuld_sti"), {QStringLiteral("sti"), QStringLiteral("filnavn")}, false});
        });
    });
}

// ---- 2.1.24 --------------------------------------------------------------------------------

// filer_slettet gets exactly filer's columns in filer's order, so a deleted file's row lines up
// column for column; columns only the shadow has stay at the end.
void ordn_filer_slettet(Database &db)
{
    const TabelDef &def = skemadef(QStringLiteral("Filer_slettet"));
    const QString filer = tabelnavn_i_filen(db, QStringLiteral("Filer"));
    if (filer.isEmpty())
        throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("Tabellen filer findes ikke"));
    const QStringList filerkolonner = db.kolonner(filer);
    const QString navn = tabelnavn_i_filen(db, QStringLiteral("Filer_slettet"));

    // A missing shadow table is created with filer's columns and types, where the shadow's schema
    // definition takes precedence for columns it knows, together with the shadow's schema indexes.
    if (navn.isEmpty()) {
        std::vector<KolonneDef> kolonner;
        for (const QString &kol : filerkolonner)
            kolonner.push_back(eksisterende_kolonne(db, def, filer, kol));
        for (const QString &sql : ddl(TabelDef {def.navn, kolonner, def.indekser, false}))
            db.udfoer(sql);
        return;
    }

    const QStringList gamle = db.kolonner(navn);
    std::vector<KolonneDef> kolonner;
    // For each filer column, the shadow's own definition is used where it has the column;
    // otherwise filer's is used, and byg_om leaves that column at its default.
    for (const QString &kol : filerkolonner) {
        const qsizetype i = kolonneplads(gamle, kol);
        kolonner.push_back(i >= 0 ? eksisterende_kolonne(db, def, navn, gamle.at(i))
                                  : eksisterende_kolonne(db, def, filer, kol));
    }
    for (const QString &kol : gamle) {
        if (kolonneplads(filerkolonner, kol) < 0)
            kolonner.push_back(eksisterende_kolonne(db, def, navn, kol));
    }
    // The rebuild happens only when the order differs, so a shadow already in line is left alone.
    if (!samme_orden(navne(kolonner), gamle))
        byg_om(db, navn, kolonner);
}

void trin_2_1_24(Koersel &k)
{
    k.transaktion(
        [&] { k.proev(QStringLiteral("filer_slettet: kolonnernes orden"), [&] { ordn_filer_slettet(k.db); }); });
}

// ---- 2.1.35 / 2.1.43 / 2.1.56 --------------------------------------------------------------

void trin_2_1_35(Koersel &k)
{
    // Every stored report setting is deleted, for every user.
    k.transaktion(
        [&] { k.proev(QStringLiteral("DELETE FROM brugeroplysninger WHERE Type = 'RapportIndstillinger'")); });
}

void trin_2_1_43(Koersel &k)
{
    Database &db = k.db;
    k.transaktion([&] {
        QStringList tabeller;
        // Names that start with "sqlite_" are SQLite's own tables and are never dropped.
        k.proev(QStringLiteral("tabellernes navne"), [&] {
            Saetning s(db,
                       QStringLiteral(
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'"));
            while (s.trin())
                tabeller << s.vaerdi(0).toString();
        });
        for (const QString &t : std::as_const(tabeller)) {
            // Only tables named _hjaelp or _hjælp, or with "veltrik" anywhere in the name, are
            // dropped.
            if (!ens(t, QStringLiteral("_hjaelp")) && !ens(t, QStringLiteral("_hjælp"))
                && !t.contains(QLatin1String("veltrik"), Qt::CaseInsensitive))
                continue;
            // The name comes from the file's own catalogue, so it is quoted rather than checked.
            QString citeret = t;
            // Example: a table named a"b is dropped as "a""b".
            citeret.replace(QLatin1Char('"'), QLatin1String("\"\""));
            k.proev(QStringLiteral("DROP TABLE \"%1\"").arg(citeret));
        }
    });
}

void trin_2_1_56(Koersel &k)
{
    k.transaktion([&] {
        // SkjulFil goes to its schema position in Brugere, which may mean a rebuild.
        k.proev(QStringLiteral("brugere.SkjulFil"),
                [&] { tilfoej_kolonne(k.db, QStringLiteral("Brugere"), QStringLiteral("SkjulFil")); });
    });
}

// ---- 2.1.57 / 2.1.58 -----------------------------------------------------------------------

bool indeks_passer(Database &db, const QString &tabel, const QString &navn, const IndeksDef &ix)
{
    QStringList kolonner;
    {
        // The index's columns in key order, compared with the schema's list by samme_orden.
        Saetning s(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        s.bind(1, navn);
        while (s.trin())
            kolonner << s.vaerdi(0).toString();
    }
    const QVariant unik
        = db.vaerdi(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2"), {tabel, navn});
    return unik.isValid() && (unik.toInt() == 1) == ix.unik && samme_orden(kolonner, ix.kolonner);
}

// The index of this name on this table as the file spells it; empty when there is none.
QString indeks_i_filen(Database &db, const QString &tabel, const QString &navn)
{
    return felt_tekst(db.vaerdi(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                               "AND tbl_name = ?1 COLLATE NOCASE AND name = ?2 COLLATE NOCASE"),
                                {tabel, navn}));
}

// Files from before the program had its own indexes lack them. An index of the right shape under
// the bare name older files use counts; one under the program's own name but of another shape
// was made by an earlier build and is made again. The archive's own indexes are left alone.
void trin_2_1_57(Koersel &k)
{
    Database &db = k.db;
    k.transaktion([&] {
        for (const TabelDef &t : skema()) {
            const QString tabel = tabelnavn_i_filen(db, t.navn);
            if (tabel.isEmpty())
                continue;
            const QStringList kolonner = db.kolonner(tabel);
            for (const IndeksDef &ix : t.indekser) {
                k.proev(QStringLiteral("indekset %1 på %2").arg(ix.navn, t.navn), [&] {
                    // The order of tests is fixed. A fitting index under the program's name
                    // settles it, then one under the bare name. Only after both fail and all
                    // columns exist is a misfit under the program's name replaced.
                    const QString eget = indeks_i_filen(db, tabel, indeksnavn(t.navn, ix.navn));
                    if (!eget.isEmpty() && indeks_passer(db, tabel, eget, ix))
                        return;
                    const QString gammelt = indeks_i_filen(db, tabel, ix.navn);
                    if (!gammelt.isEmpty() && indeks_passer(db, tabel, gammelt, ix))
                        return;
                    // A missing column is the schema check's to report.
                    for (const QString &kol : ix.kolonner) {
                        if (kolonneplads(kolonner, kol) < 0)
                            return;
                    }
                    if (!eget.isEmpty())
                        db.udfoer(QStringLiteral("DROP INDEX %1").arg(citer_navn(eget)));
                    opret_indeks(db, t.navn, ix);
                });
            }
        }
    });
}

bool samme_navn(const QString &a, const QString &b)
{
    // Example: " Minutter" and "minutter" count as the same name.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A unit gets a new number, and every reference to it follows: the unit of a measurement, in
// live and deleted elements, and the old unit that the log kept of a measurement's changes.
void flyt_enhed(Database &db, qint64 fra, int til)
{
    // The unit row moves first; references follow in Elementer, in Elementer_slettet, and in those
    // log tables that exist.
    db.udfoer(QStringLiteral("UPDATE måleenheder SET autonr = ?1 WHERE autonr = ?2"), {til, fra});
    for (const char *t : {"Elementer", "Elementer_slettet"}) {
        const QString tabel = tabelnavn_i_filen(db, QString::fromUtf8(t));
        if (!tabel.isEmpty())
            db.udfoer(
                QStringLiteral("UPDATE %1 SET Metode = ?1 WHERE tabel = ?2 AND Metode = ?3").arg(citer_navn(tabel)),
                {til, Maal, fra});
    }
    for (const char *t : {"log", "log_slettet", "log_slettet2"}) {
        const QString tabel = tabelnavn_i_filen(db, QString::fromUtf8(t));
        // In the log, only rows of measurement changes to the unit field (felt MaalMetode) whose
        // old value was the moved unit are changed.
        if (!tabel.isEmpty())
            db.udfoer(QStringLiteral("UPDATE %1 SET foerkode = ?1 WHERE tabel = ?2 AND felt = ?3 AND foerkode = ?4")
                          .arg(citer_navn(tabel)),
                      {til, Maal, MaalMetode, fra});
    }
}

// Earlier builds put the durations at 16–21. A same-named duration unit moves into its free
// number; a missing one is added there. A number the archive uses for a unit of its own is never
// taken over: the administrator is told instead.
void varigheder_paa_plads(Koersel &k)
{
    Database &db = k.db;
    const std::span<const Enhedsfroe> enheder = varighedsenheder();
    // An invalid value means no row has that number. coalesce makes a row with a NULL name read as
    // "" and count as taken.
    const auto navn_paa = [&](int nr) {
        return db.vaerdi(QStringLiteral("SELECT coalesce(navn, '') FROM måleenheder WHERE autonr = ?1"), {nr});
    };
    // A move can free the number another duration sits on, so go on until nothing moves.
    for (bool flyttet = true; flyttet;) {
        flyttet = false;
        for (const Enhedsfroe &e : enheder) {
            // A number already taken is left to the second pass, which either accepts it or
            // reports it.
            if (navn_paa(e.autonr).isValid())
                continue;
            const QString navn = QString::fromUtf8(e.navn);
            std::optional<qint64> fra;
            {
                // The lowest-numbered unit of the same group with the same name is taken. Example:
                // a duration unit at 16 whose trimmed name matches the unit meant for 25 moves
                // from 16 to 25 while 25 is free.
                Saetning s(db,
                           QStringLiteral("SELECT autonr, navn FROM måleenheder WHERE gruppe = ?1 ORDER BY autonr"));
                s.bind(1, e.gruppe);
                while (s.trin() && !fra) {
                    if (samme_navn(felt_tekst(s.vaerdi(1)), navn))
                        fra = s.heltal(0);
                }
            }
            if (!fra)
                continue;
            flyt_enhed(db, *fra, e.autonr);
            k.resultat.bemaerkninger
                << QStringLiteral("Måleenheden %1 er flyttet fra nr. %2 til nr. %3.").arg(navn).arg(*fra).arg(e.autonr);
            flyttet = true;
        }
    }
    // The second pass runs after the moves. A free number gets the built-in unit, and a taken one
    // under another name gives a remark; a matching name is left as it is.
    for (const Enhedsfroe &e : enheder) {
        const QString navn = QString::fromUtf8(e.navn);
        const QVariant der = navn_paa(e.autonr);
        if (!der.isValid()) {
            db.udfoer(QStringLiteral("INSERT INTO måleenheder (autonr, navn, gruppe, grundenhed, faktor) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5)"),
                      {e.autonr, navn, e.gruppe, e.grundenhed ? 1 : 0, e.faktor});
        } else if (!samme_navn(der.toString(), navn)) {
            k.resultat.bemaerkninger
                << QStringLiteral("Måleenhed nr. %1 er arkivets egen (\"%2\") og er ikke ændret. Varigheden %3 skal "
                                  "have nr. %1; flyt arkivets enhed til et andet nummer, og opgradér igen.")
                       .arg(e.autonr)
                       .arg(der.toString(), navn);
        }
    }
}

void trin_2_1_58(Koersel &k)
{
    Database &db = k.db;
    k.transaktion([&] {
        // The units and the number series commit separately, so a failure in one keeps the other.
        k.proev(QStringLiteral("måleenheder for varigheder"), [&] { varigheder_paa_plads(k); });
        k.proev(
            QStringLiteral("nummerserie %1").arg(FastNummerserie), [&] {
                const QVariant der
                    = db.vaerdi(QStringLiteral("SELECT coalesce(beskrivelse, '') FROM nummerserier WHERE autonr = ?1"),
                                {FastNummerserie});
                // A missing series is created with an empty code and unik 1. One under another
                // description stays as it is and gives a remark.
                if (!der.isValid())
                    db.udfoer(QStringLiteral(
                                  "INSERT INTO nummerserier (autonr, beskrivelse, kode, unik) VALUES (?1, ?2, '', 1)"),
                              {FastNummerserie, fast_nummerserie_beskrivelse()});
                else if (!samme_navn(der.toString(), fast_nummerserie_beskrivelse()))
                    k.resultat.bemaerkninger
                        << QStringLiteral("Nummerserie nr. %1 er arkivets egen (\"%2\") og er ikke ændret; systemets "
                                          "nummerserie \"%3\" har derfor ikke sit faste nummer.")
                               .arg(FastNummerserie)
                               .arg(der.toString(), fast_nummerserie_beskrivelse());
            });
    });
}

// ---- 2.1.59 ------------------------------------------------------------------------------

// The index per access level beside each record's own column, filled for every record.
void trin_2_1_59(Koersel &k)
{
    Database &db = k.db;
    const TabelDef &def = skemadef(QStringLiteral("begivenhedsindeks"));
    // The table is created in its own transaction, which commits before the builder runs.
    k.transaktion([&] {
        if (tabelnavn_i_filen(db, def.navn).isEmpty()) {
            for (const QString &sql : ddl(def))
                db.udfoer(sql);
        }
    });
    // Without a builder, the step ends with a remark instead of an error, and the version is still
    // stamped.
    if (!k.miljoe.byg_begivenhedsindeks) {
        k.resultat.bemaerkninger << QStringLiteral(
            "Begivenhedernes søgetekster pr. adgangsniveau er ikke bygget. Vælg \"Reparér indekseringen af "
            "begivenheder\" under Oprydning, før der søges i begivenheder.");
        return;
    }
    // In batches that commit on their own: a run that stops is done again whole at the next start,
    // since the version is only stamped after the last step.
    try {
        // Builder errors are recorded and the run goes on to the next step.
        k.miljoe.byg_begivenhedsindeks(db, [&](const QString &tekst) { k.status(tekst); });
    } catch (const KorvoFejl &f) {
        k.fejl(f.tekst());
    }
}

// ---- 2.1.61 --------------------------------------------------------------------------------

void trin_2_1_61(Koersel &k)
{
    // Creating the full-text index is one unit: if it fails, it leaves nothing half made.
    k.transaktion([&] { k.proev(QStringLiteral("fritekstindekset"), [&] { opret_fritekstindeks(k.db); }); });
}

// ---- 2.1.64 --------------------------------------------------------------------------------

// The SHA-256 of a file's content, by which duplicates are found.
void trin_2_1_64(Koersel &k)
{
    k.transaktion([&] {
        k.proev(QStringLiteral("filer.fingeraftryk"), [&] {
            // Both the live and the deleted-file tables get the column where they exist; the index
            // is made on Filer only, and only when it is missing.
            for (const QString &t : {QStringLiteral("Filer"), QStringLiteral("Filer_slettet")})
                if (k.db.tabel_findes(t))
                    tilfoej_kolonne(k.db, t, QStringLiteral("fingeraftryk"));
            const TabelDef &def = skemadef(QStringLiteral("Filer"));
            for (const IndeksDef &ix : def.indekser)
                if (ix.navn == QStringLiteral("fingeraftryk") && !indeks_findes(k.db, def.navn, ix.navn))
                    opret_indeks(k.db, def.navn, ix);
        });
    });
}

// ---- 2.1.67 --------------------------------------------------------------------------------

// Change stamps of the record types and the units, so other workstations reload their lists.
void trin_2_1_67(Koersel &k)
{
    k.transaktion([&] {
        k.proev(QStringLiteral("sidst_rettet"), [&] {
            // Each column goes to its schema position in sidst_rettet, and columns already there
            // are skipped, so a repeated run is harmless.
            for (const char *kolonne : {"materialetyper", "samlingstyper", "maaleenheder"})
                tilfoej_kolonne(k.db, QStringLiteral("sidst_rettet"), QString::fromLatin1(kolonne));
        });
    });
}

// One upgrade step: the version it brings a file to and the function that does it.
struct Trin
{
    Version version;
    void (*koer)(Koersel &) = nullptr;
};

// Steps run in array order, so the entries must stay in ascending version order.
const Trin trinene[] = {
    {{2, 0, 164}, trin_2_0_164}, {{2, 0, 171}, trin_2_0_171}, {{2, 0, 175}, trin_2_0_175}, {{2, 1, 0}, trin_2_1_0},
    {{2, 1, 12}, trin_2_1_12},   {{2, 1, 16}, trin_2_1_16},   {{2, 1, 21}, trin_2_1_21},   {{2, 1, 22}, trin_2_1_22},
    {{2, 1, 24}, trin_2_1_24},   {{2, 1, 35}, trin_2_1_35},   {{2, 1, 43}, trin_2_1_43},   {{2, 1, 56}, trin_2_1_56},
    {{2, 1, 57}, trin_2_1_57},   {{2, 1, 58}, trin_2_1_58},   {{2, 1, 59}, trin_2_1_59},   {{2, 1, 61}, trin_2_1_61},
    {{2, 1, 64}, trin_2_1_64},   {{2, 1, 67}, trin_2_1_67},
};

} // namespace

Opgraderingsresultat opgrader(Database &db, const Version &fra, const Opgraderingsmiljoe &miljoe)
{
    // The program's own version, used both to check the major version and as the stamp.
    const Version program = programmets_version();
    // The steps only know this major version's shapes.
    if (fra.major != program.major)
        throw KorvoFejl(KorvoFejl::SkemaFejl,
                        QStringLiteral("Databasen er til version %1 af Korvo og kan ikke opgraderes til %2")
                            .arg(fra.tekst(), program.tekst()));
    Opgraderingsresultat r;
    Koersel k {db, miljoe, r, {}};
    // A step runs when the file's version is older than it. Example: from 2.1.20, the steps from
    // 2.1.21 onward run, and 2.1.12 and 2.1.16 are skipped.
    for (const Trin &t : trinene) {
        if (!(fra < t.version))
            continue;
        k.trin = t.version.tekst();
        // For 2.1.12, the status text matches the prefix of the step's own percentage lines.
        k.status(t.version == Version {2, 1, 12} ? QStringLiteral("Opdaterer til 2.1.12")
                                                 : QStringLiteral("Opdaterer databasen til ") + k.trin);
        // A step records its errors and returns; koerte_trin lists every step that ran, with or
        // without errors.
        t.koer(k);
        r.koerte_trin << k.trin;
    }
    // Never stamp a newer database back to this program's version.
    if (fra < program) {
        // Error lines from stamping are labelled KorvoVersion. stemplet is true only when the
        // stamp committed.
        k.trin = QStringLiteral("KorvoVersion");
        r.stemplet = k.proev(QStringLiteral("KorvoVersion"), [&] {
            // Update first, insert when no row was changed. The stamp does not depend on
            // resultat.fejl being empty; the caller reads the errors from there.
            db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Type = 'KorvoVersion'"),
                      {program.tekst()});
            if (db.aendrede_raekker() == 0)
                db.udfoer(
                    QStringLiteral(
                        "INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES ('KorvoVersion', 0, ?1)"),
                    {program.tekst()});
        });
    }
    // When fra equals the program's version, no step runs and stemplet stays at its default.
    return r;
}

} // namespace korvo::db
