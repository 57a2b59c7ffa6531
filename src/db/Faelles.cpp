/*
 * Implements the shared data conventions on top of Database. Registerstempler reads and writes the
 * change stamps in sidst_rettet and caches, per column position, the stamp it last saw. The
 * shadow-table helpers copy rows by column name into "_slettet" tables and log_slettet2, then
 * delete the originals. The derived-text functions rebuild materiale.jn and the Samlet_tekst of
 * record references in Elementer. Multi-step changes run inside Database::transaktion, whose
 * nested calls become savepoints, so flyt_post_til_skygge and opdater_alle_henvisningstekster can
 * wrap helpers that open their own transactions. One switch, henvisning, supplies the SQL for each
 * referenced table to the single, per-record and bulk updates alike.
 */
#include "db/Faelles.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

namespace korvo::db {

namespace {

// Value of Elementer.tabel that marks a record reference; in those rows Metode holds the
// referenced table's number and Hovedfelt its autonr, as the updates below bind and join them.
constexpr int PostHenvisning = -12; // element kind of record references

} // namespace

// ---- Change stamps ----

Registerstempler::Registerstempler(Database &db)
    : m_db(&db)
{
}

// The position is a column index into SELECT *, so it must follow the ordinal order kolonner()
// returns; a missing row or an index outside 0 to columns-1 yields an empty text, which
// skal_genindlaese compares like any other stamp.
QString Registerstempler::laes(int position)
{
    Saetning s(*m_db, QStringLiteral("SELECT * FROM sidst_rettet LIMIT 1"));
    if (!s.trin() || position < 0 || position >= s.antal_kolonner())
        return {};
    return felt_tekst(s.vaerdi(position));
}

QString Registerstempler::stempl(const QString &kolonne, const QDateTime &nu)
{
    // Milliseconds, so two workstations stamping within one second still differ.
    const QString stempel = nu.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The column is found case-insensitively and its ordinal index is kept, so the stamp is
    // remembered under the same position laes reads; an unknown name throws before anything is
    // written.
    const QStringList kolonner = m_db->kolonner(QStringLiteral("sidst_rettet"));
    const qsizetype position = [&] {
        for (qsizetype i = 0; i < kolonner.size(); ++i)
            if (kolonner.at(i).compare(kolonne, Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    }();
    if (position < 0)
        throw KorvoFejl(KorvoFejl::UkendtKolonne, QStringLiteral("sidst_rettet har ingen kolonne %1").arg(kolonne));
    // Update first and insert only when no row was changed, both in one transaction, so a
    // sidst_rettet with no row gets its row on the first stamp.
    m_db->transaktion([&] {
        m_db->udfoer(QStringLiteral("UPDATE sidst_rettet SET %1 = ?1").arg(citer_navn(kolonner.at(position))),
                     {stempel});
        if (m_db->aendrede_raekker() == 0)
            m_db->udfoer(
                QStringLiteral("INSERT INTO sidst_rettet (%1) VALUES (?1)").arg(citer_navn(kolonner.at(position))),
                {stempel});
    });
    // Remembering its own stamp makes this workstation's next skal_genindlaese for the position
    // return false unless another workstation stamped in between.
    m_husket.insert(int(position), stempel);
    return stempel;
}

void Registerstempler::husk(int position)
{
    m_husket.insert(position, laes(position));
}

bool Registerstempler::skal_genindlaese(int position)
{
    // Compared for difference, not for "later": workstation clocks need not agree.
    const QString nu = laes(position);
    // With nothing remembered for the position, the check reports a change; the fresh stamp is
    // stored, so a second check with no new stamp returns false.
    const auto it = m_husket.constFind(position);
    if (it != m_husket.cend() && *it == nu)
        return false;
    m_husket.insert(position, nu);
    return true;
}

void Registerstempler::tjek(int position, const std::function<void()> &genindlaes)
{
    if (skal_genindlaese(position))
        genindlaes();
}

// ---- Scratch tables ----

void forbered_temp_tabel(Database &db, const QString &navn)
{
    const QString t = citer_navn(navn);
    const bool findes
        = db.vaerdi(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE"),
                    {navn})
              .isValid();
    // An existing scratch table is only emptied, keeping its index; the lookup in
    // temp.sqlite_master matches the name case-insensitively.
    if (findes) {
        db.udfoer(QStringLiteral("DELETE FROM temp.%1").arg(t), {});
        return;
    }
    db.udfoer(QStringLiteral("CREATE TEMP TABLE %1 (post INTEGER)").arg(t));
    // The index is named after the table plus "_post" and lives in the temp schema, e.g. navn
    // "valgte" gives index "valgte_post" on the temp table "valgte".
    db.udfoer(QStringLiteral("CREATE INDEX temp.%1 ON %2 (post)").arg(citer_navn(navn + QStringLiteral("_post")), t));
}

// ---- Shadow tables ----

void flyt_til_skyggetabel(Database &db, const QString &tabel, const QList<qint64> &autonumre)
{
    const QString skygge = tabel + QStringLiteral("_slettet");
    const QStringList kolonner = db.kolonner(tabel);
    const QStringList skyggekolonner = db.kolonner(skygge);
    // An empty column list is taken as a missing table; both the source and its shadow are checked
    // before any row moves.
    if (kolonner.isEmpty() || skyggekolonner.isEmpty())
        throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("Tabellen %1 eller %2 findes ikke").arg(tabel, skygge));
    QStringList navne;
    // Every source column must exist in the shadow (case-insensitively); extra shadow columns are
    // left out of the list and get their defaults.
    for (const QString &k : kolonner) {
        if (!skyggekolonner.contains(k, Qt::CaseInsensitive))
            throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("%1 mangler kolonnen %2").arg(skygge, k));
        navne << citer_navn(k);
    }
    const QString liste = navne.join(QStringLiteral(", "));
    // Copy then delete per autonr, all in one transaction, so a failing insert rolls back every
    // row already moved; an autonr with no row copies and deletes nothing.
    db.transaktion([&] {
        for (const qint64 nr : autonumre) {
            db.udfoer(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE autonr = ?1")
                          .arg(citer_navn(skygge), liste, citer_navn(tabel)),
                      {nr});
            db.udfoer(QStringLiteral("DELETE FROM %1 WHERE autonr = ?1").arg(citer_navn(tabel)), {nr});
        }
    });
}

QList<qint64> flyt_log_til_slettet2(Database &db, int tabelnummer, qint64 post)
{
    QList<qint64> numre;
    // The numbers are collected first, in ascending autonr, and are what the caller gets back;
    // with no log rows the lambda returns early and nothing is copied.
    db.transaktion([&] {
        Saetning s(db, QStringLiteral("SELECT autonr FROM log WHERE tabel = ?1 AND post = ?2 ORDER BY autonr"));
        s.bind(1, tabelnummer);
        s.bind(2, post);
        while (s.trin())
            numre << s.heltal(0);
        if (numre.isEmpty())
            return;
        QStringList navne;
        // Every log column is copied by name, so log_slettet2 must carry all of them or the insert
        // fails and the whole move rolls back.
        for (const QString &k : db.kolonner(QStringLiteral("log")))
            navne << citer_navn(k);
        const QString liste = navne.join(QStringLiteral(", "));
        db.udfoer(QStringLiteral("INSERT INTO log_slettet2 (%1) SELECT %1 FROM log WHERE tabel = ?1 AND post = ?2")
                      .arg(liste),
                  {tabelnummer, post});
        db.udfoer(QStringLiteral("DELETE FROM log WHERE tabel = ?1 AND post = ?2"), {tabelnummer, post});
    });
    return numre;
}

QList<qint64> flyt_post_til_skygge(Database &db, const QString &tabel, int tabelnummer, qint64 autonr)
{
    QList<qint64> log;
    // The inner transaktion calls become savepoints of this one, so the record and its log move
    // together or not at all.
    db.transaktion([&] {
        flyt_til_skyggetabel(db, tabel, {autonr});
        log = flyt_log_til_slettet2(db, tabelnummer, autonr);
    });
    return log;
}

// ---- Derived texts ----

QString jn_tekst(const QVariant &journalaar, const QVariant &journalnummer)
{
    // Uses the same separators as the SQL in opdater_jn and opdater_jn_for_journal: year, '/',
    // number and a trailing '-'.
    return felt_tekst(journalaar) + QLatin1Char('/') + felt_tekst(journalnummer) + QLatin1Char('-');
}

void opdater_jn(Database &db)
{
    db.transaktion([&] {
        // Only material whose journal row exists is touched, so jn of material pointing at a
        // missing journal keeps its value.
        db.udfoer(
            QStringLiteral(
                "UPDATE materiale SET jn = (SELECT concat(j.journalaar, '/', j.journalnummer, '-') FROM journaler j "
                "WHERE j.autonr = materiale.journal) WHERE journal IN (SELECT autonr FROM journaler)"),
            {});
    });
}

void opdater_jn_for_journal(Database &db, qint64 journal)
{
    // Opens no transaction of its own, unlike opdater_jn; the one statement updates every material
    // of the journal at once.
    db.udfoer(QStringLiteral("UPDATE materiale SET jn = (SELECT concat(j.journalaar, '/', j.journalnummer, '-') "
                             "FROM journaler j WHERE j.autonr = ?1) WHERE journal = ?1"),
              {journal});
}

namespace {

// SQL fragments spliced into statements with QString::arg; they are string literals, so the
// pointers stay valid after henvisning returns.
struct Henvisning
{
    const char *fra; // FROM with the referenced row as r
    const char *udtryk; // the text
};

// One definition per table serves both the single text and the bulk update, so they agree.
bool henvisning(int tabelnummer, Henvisning &h)
{
    // Tables 0 and 14, and 2 and 16, share one text and differ only in the table read; a number
    // without a case returns false, and the callers then return empty or do nothing.
    switch (tabelnummer) {
    case 0:
    case 14:
        h.fra = tabelnummer == 0 ? "journaler r" : "skabelon_journaler r";
        h.udtryk = "concat('Journal ', r.journalaar, '/', r.journalnummer)";
        return true;
    case 1:
        h.fra = "materiale r LEFT JOIN materialetyper t ON t.autonr = r.materialetype "
                "LEFT JOIN journaler j ON j.autonr = r.journal";
        // SQLite's concat treats NULL arguments as empty, so material without a type or journal
        // still gets a text, with blanks where those parts would be.
        h.udtryk = "concat(t.betegnelse, ' ', j.journalaar, '/', j.journalnummer, '-', r.loebenummer, '   ', r.navn)";
        return true;
    case 15:
        // A template has no journal of its own.
        h.fra = "skabelon_materiale r LEFT JOIN materialetyper t ON t.autonr = r.materialetype";
        h.udtryk = "concat(t.betegnelse, ' ', r.loebenummer, '   ', r.navn)";
        return true;
    case 2:
    case 16:
        h.fra = tabelnummer == 2 ? "samlinger r LEFT JOIN samlingstyper t ON t.autonr = r.samlingstype"
                                 : "skabelon_samlinger r LEFT JOIN samlingstyper t ON t.autonr = r.samlingstype";
        h.udtryk = "concat(t.betegnelse, ' ', t.typebogstav, r.samlingsnummer, '   ', r.navn)";
        return true;
    case 4:
        h.fra = "aktorer r";
        h.udtryk = "concat('Aktør ', r.autonr, '  ', r.navn)";
        return true;
    case 5:
        h.fra = "bogsamling r";
        h.udtryk = "concat('Publikation ', r.autonr, '  ', "
                   "CASE WHEN coalesce(r.forfatter, '') <> '' THEN concat(r.forfatter, ': ') ELSE '' END, r.titel)";
        return true;
    case -2:
        h.fra = "begivenheder r LEFT JOIN tabelnavne n ON n.autonr = r.tabel";
        h.udtryk = "concat('Begivenhed ', r.autonr, ' til ', n.navn)";
        return true;
    default: return false;
    }
}

} // namespace

QList<int> henviselige_tabeller()
{
    // Lists exactly the numbers henvisning has a case for, since opdater_alle_henvisningstekster
    // walks this list.
    return {0, 1, 2, 4, 5, 14, 15, 16, -2};
}

QString henvisningstekst(Database &db, int tabelnummer, qint64 autonr)
{
    Henvisning h {};
    if (!henvisning(tabelnummer, h))
        return {};
    // Each FROM fragment names the referenced row r, so one WHERE clause serves every table.
    const QVariant v = db.vaerdi(QStringLiteral("SELECT %1 AS tx FROM %2 WHERE r.autonr = ?1")
                                     .arg(QString::fromUtf8(h.udtryk), QString::fromUtf8(h.fra)),
                                 {autonr});
    return felt_tekst(v);
}

void opdater_henvisningstekster(Database &db, int tabelnummer)
{
    Henvisning h {};
    if (!henvisning(tabelnummer, h))
        return;
    // The EXISTS guard leaves the text of a reference to a deleted record as it was instead of
    // setting it to NULL.
    db.udfoer(QStringLiteral(
                  "UPDATE Elementer SET Samlet_tekst = (SELECT %1 FROM %2 WHERE r.autonr = Elementer.Hovedfelt) "
                  "WHERE tabel = ?1 AND Metode = ?2 AND EXISTS (SELECT 1 FROM %2 WHERE r.autonr = Elementer.Hovedfelt)")
                  .arg(QString::fromUtf8(h.udtryk), QString::fromUtf8(h.fra)),
              {PostHenvisning, tabelnummer});
}

QList<qint64> opdater_henvisningstekster_til(Database &db, int tabelnummer, qint64 autonr)
{
    // One statement, as the bulk update: the text is only made when a reference exists, and only
    // a text that changes is written.
    Henvisning h {};
    QList<qint64> ud;
    if (!henvisning(tabelnummer, h))
        return ud;
    // IS NOT compares NULLs as values, so a NULL text is rewritten and one already holding the
    // current text is skipped; RETURNING post yields the owning event of each changed row.
    Saetning s(db,
               QStringLiteral("UPDATE Elementer SET Samlet_tekst = (SELECT %1 FROM %2 WHERE r.autonr = ?3) "
                              "WHERE tabel = ?1 AND Metode = ?2 AND Hovedfelt = ?3 "
                              "AND EXISTS (SELECT 1 FROM %2 WHERE r.autonr = ?3) "
                              "AND Samlet_tekst IS NOT (SELECT %1 FROM %2 WHERE r.autonr = ?3) RETURNING post")
                   .arg(QString::fromUtf8(h.udtryk), QString::fromUtf8(h.fra)));
    s.bind(1, PostHenvisning);
    s.bind(2, tabelnummer);
    s.bind(3, autonr);
    // Several elements of one event can change, so each event number is kept once, in first-seen
    // order.
    while (s.trin()) {
        if (!ud.contains(s.heltal(0)))
            ud << s.heltal(0);
    }
    return ud;
}

QList<qint64> opdater_henvisningstekster_til_journalens_materiale(Database &db, qint64 journal)
{
    QList<qint64> materiale;
    {
        // The block ends s before the updates run, so no read statement on Elementer stays open
        // while they write to it.
        Saetning s(db,
                   QStringLiteral("SELECT DISTINCT e.Hovedfelt FROM Elementer e JOIN materiale m ON m.autonr = "
                                  "e.Hovedfelt WHERE e.tabel = ?1 AND e.Metode = 1 AND m.journal = ?2"));
        // Metode = 1 limits this to references into table 1, material, whose texts include the
        // journal's number; each is then rebuilt by the per-record update.
        s.bind(1, PostHenvisning);
        s.bind(2, journal);
        while (s.trin())
            materiale << s.heltal(0);
    }
    QList<qint64> ud;
    for (const qint64 m : std::as_const(materiale)) {
        for (const qint64 b : opdater_henvisningstekster_til(db, 1, m)) {
            if (!ud.contains(b))
                ud << b;
        }
    }
    return ud;
}

void opdater_alle_henvisningstekster(Database &db)
{
    // One transaction around all tables, so a failure leaves every reference text as it was.
    db.transaktion([&] {
        for (const int t : henviselige_tabeller())
            opdater_henvisningstekster(db, t);
    });
}

} // namespace korvo::db
