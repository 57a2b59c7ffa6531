/*
 * Builds the FTS5 index over begivenhedsindeks and turns typed text into an FTS5 phrase query.
 * opret_fritekstindeks creates the content table and, when asked, seeds it at level 2 from each
 * main table's Begivenheder column. It then creates the external-content FTS5 table and three
 * triggers that mirror inserts, deletes and updates. Last, it rebuilds the FTS5 data from the
 * content table.
 */
#include "db/Fritekstindeks.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

namespace korvo::db {

namespace {

// The main tables whose rows carry the begivenheder column.
const int hovedtabeller[] = {0, 1, 2, 4, 5, 14, 15, 16};
// Parallel to hovedtabeller: index i gives the table name for the table number hovedtabeller[i].
const char *const tabelnavne[] = {"Journaler",  "Materiale",          "Samlinger",          "aktorer",
                                  "Bogsamling", "Skabelon_journaler", "Skabelon_materiale", "Skabelon_samlinger"};

bool tabel_i_filen(Database &db, const QString &navn)
{
    return db
        .vaerdi(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"), {navn})
        .isValid();
}

} // namespace

void opret_fritekstindeks(Database &db, bool fyld)
{
    db.udfoer(QStringLiteral("CREATE TABLE IF NOT EXISTS begivenhedsindeks (\n"
                             "  tabel  INTEGER NOT NULL,\n"
                             "  post   INTEGER NOT NULL,\n"
                             "  niveau INTEGER NOT NULL,\n"
                             "  tekst  TEXT NOT NULL DEFAULT '',\n"
                             "  PRIMARY KEY (tabel, post, niveau))"));
    // Only an empty index is seeded, so a second call adds no duplicate rows; main tables missing
    // from the file are skipped.
    if (fyld && !db.vaerdi(QStringLiteral("SELECT 1 FROM begivenhedsindeks LIMIT 1")).isValid()) {
        // Until each record is indexed per level, the readers of full text can search already.
        for (size_t i = 0; i < std::size(hovedtabeller); ++i) {
            const QString navn = QString::fromLatin1(tabelnavne[i]);
            if (!tabel_i_filen(db, navn))
                continue;
            db.udfoer(QStringLiteral("INSERT INTO begivenhedsindeks (tabel, post, niveau, tekst) SELECT ?1, autonr, 2, "
                                     "Begivenheder FROM %1 WHERE coalesce(Begivenheder, '') <> ''")
                          .arg(citer_navn(navn)),
                      {hovedtabeller[i]});
        }
    }
    // remove_diacritics 0: with it, å would be found by a, which Danish readers never mean.
    db.udfoer(QStringLiteral(
        "CREATE VIRTUAL TABLE IF NOT EXISTS begivenhedsindeks_fts USING fts5(tekst, content='begivenhedsindeks', "
        "content_rowid='rowid', tokenize='unicode61 remove_diacritics 0');\n"
        "CREATE TRIGGER IF NOT EXISTS begivenhedsindeks_ind AFTER INSERT ON begivenhedsindeks BEGIN\n"
        "  INSERT INTO begivenhedsindeks_fts (rowid, tekst) VALUES (new.rowid, new.tekst);\n"
        "END;\n"
        "CREATE TRIGGER IF NOT EXISTS begivenhedsindeks_ud AFTER DELETE ON begivenhedsindeks BEGIN\n"
        "  INSERT INTO begivenhedsindeks_fts (begivenhedsindeks_fts, rowid, tekst) VALUES ('delete', old.rowid, "
        "old.tekst);\n"
        "END;\n"
        "CREATE TRIGGER IF NOT EXISTS begivenhedsindeks_ret AFTER UPDATE ON begivenhedsindeks BEGIN\n"
        "  INSERT INTO begivenhedsindeks_fts (begivenhedsindeks_fts, rowid, tekst) VALUES ('delete', old.rowid, "
        "old.tekst);\n"
        "  INSERT INTO begivenhedsindeks_fts (rowid, tekst) VALUES (new.rowid, new.tekst);\n"
        "END"));
    // The seed rows were inserted before the triggers existed, so this rebuild is what puts them
    // into the FTS5 table; it reindexes the whole content table on every call.
    db.udfoer(QStringLiteral("INSERT INTO begivenhedsindeks_fts (begivenhedsindeks_fts) VALUES ('rebuild')"));
}

QString fritekst_udtryk(const QString &tekst, bool helt)
{
    QStringList ord;
    QString aktuelt;
    // Any character that is neither a letter nor a digit ends a word, e.g. "Hans-Jensen, by" gives
    // Hans, Jensen, by and the query "Hans Jensen by"*, without the * when helt is set.
    for (const QChar c : tekst) {
        if (c.isLetterOrNumber()) {
            aktuelt += c;
        } else if (!aktuelt.isEmpty()) {
            ord << aktuelt;
            aktuelt.clear();
        }
    }
    if (!aktuelt.isEmpty())
        ord << aktuelt;
    if (ord.isEmpty())
        return {};
    // Only letters and digits inside the quotes: nothing typed can close them.
    return QLatin1Char('"') + ord.join(QLatin1Char(' ')) + QLatin1Char('"') + (helt ? QString() : QStringLiteral("*"));
}

} // namespace korvo::db
