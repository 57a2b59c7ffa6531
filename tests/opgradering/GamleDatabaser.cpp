/*
 * Test helpers that reshape a fresh database into the layouts older versions left, and compare
 * databases as text. omform rebuilds a table to a given TabelDef by passing its rows through a
 * scratch table. skemaudsnit and skematabel cut definitions out of the program schema. gammel_2_0
 * and gammel_2_1_20 chain these to reach each old layout, then write its version text. dump,
 * tabelinfo and raekker turn schema and rows into strings for equality checks, and Omgivelser
 * supplies temporary web and configuration folders plus callbacks that record status lines and
 * look up work copy sizes.
 */
#include "GamleDatabaser.h"

#include "db/SqlTekst.h"

#include <QDir>

namespace korvo::test {

using namespace korvo::db;

QString dump(Database &db)
{
    QString ud;
    QStringList tabeller;
    {
        // Ordering by type and name makes the dump independent of creation order. coalesce turns
        // the NULL sql of SQLite's automatic indexes into an empty string.
        Saetning s(db, QStringLiteral("SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name"));
        while (s.trin()) {
            ud += s.vaerdi(0).toString() + QLatin1Char(' ') + s.vaerdi(1).toString() + QStringLiteral(": ")
                + s.vaerdi(2).toString() + QLatin1Char('\n');
            // Only tables get a section of rows; indexes, triggers and views appear only as their
            // definitions.
            if (s.vaerdi(0).toString() == QLatin1String("table"))
                tabeller << s.vaerdi(1).toString();
        }
    }
    for (const QString &t : std::as_const(tabeller)) {
        // A full-text index's own tables hold what its content table already shows.
        if (db.vaerdi(QStringLiteral("SELECT 1 FROM pragma_table_list WHERE name = ?1 AND type = 'shadow'"), {t})
                .isValid())
            continue;
        // Embedded double quotes are doubled so the name can sit inside a quoted identifier.
        QString navn = t;
        navn.replace(QLatin1Char('"'), QLatin1String("\"\""));
        ud += QStringLiteral("-- %1\n").arg(t);
        // Ordering by rowid keeps the row order stable, so two dumps of the same data compare
        // equal.
        for (const QString &r : raekker(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(navn)))
            ud += r + QLatin1Char('\n');
    }
    return ud;
}

QStringList tabelinfo(Database &db, const QString &tabel)
{
    return raekker(
        db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid"),
        {tabel});
}

// Steps the statement to the end and joins each row's columns with "|". NULL is written as "∅", so
// NULL and an empty string stay distinct.
QStringList raekker(Database &db, const QString &sql, const QVariantList &parametre)
{
    QStringList ud;
    Saetning s(db, sql);
    s.bind_alle(parametre);
    while (s.trin()) {
        QStringList felter;
        for (int i = 0; i < s.antal_kolonner(); ++i)
            felter << (s.er_null(i) ? QStringLiteral("∅") : s.vaerdi(i).toString());
        ud << felter.join(QLatin1Char('|'));
    }
    return ud;
}

// Columns come out in the order asked for, matched case-insensitively; a name the schema lacks is
// skipped. Indexes keep schema order and need an exact name. An unknown table throws SkemaFejl.
TabelDef skemaudsnit(const QString &tabel, const QStringList &kolonner, const QStringList &indekser)
{
    for (const TabelDef &t : skema()) {
        if (t.navn.compare(tabel, Qt::CaseInsensitive) != 0)
            continue;
        TabelDef ud {t.navn, {}, {}, false};
        for (const QString &k : kolonner) {
            for (const KolonneDef &d : t.kolonner) {
                if (d.navn.compare(k, Qt::CaseInsensitive) == 0)
                    ud.kolonner.push_back(d);
            }
        }
        for (const IndeksDef &ix : t.indekser) {
            if (indekser.contains(ix.navn))
                ud.indekser.push_back(ix);
        }
        return ud;
    }
    throw KorvoFejl(KorvoFejl::SkemaFejl, tabel);
}

// Runs inside one db.transaktion call. It copies the table to omform_kopi, drops it, recreates it
// from the definition's DDL, copies back only the columns both shapes share, and drops the copy.
void omform(Database &db, const TabelDef &gammel)
{
    db.transaktion([&] {
        const QStringList nu = db.kolonner(gammel.navn);
        // Columns new to the shape are left out of the copy and so get their defaults. Old columns
        // missing from the shape are not copied and disappear.
        QStringList faelles;
        for (const KolonneDef &k : gammel.kolonner) {
            if (nu.contains(k.navn, Qt::CaseInsensitive))
                faelles << citer_navn(k.navn);
        }
        const QString t = citer_navn(gammel.navn);
        // CREATE TABLE AS keeps the rows but none of the constraints or indexes, which is all the
        // scratch copy needs.
        db.udfoer(QStringLiteral("CREATE TABLE omform_kopi AS SELECT * FROM %1").arg(t));
        db.udfoer(QStringLiteral("DROP TABLE %1").arg(t));
        for (const QString &sql : ddl(gammel))
            db.udfoer(sql);
        db.udfoer(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM omform_kopi")
                      .arg(t, faelles.join(QStringLiteral(", "))));
        db.udfoer(QStringLiteral("DROP TABLE omform_kopi"));
    });
}

// An UPDATE only: if no 'KorvoVersion' row exists, nothing is written.
void saet_version(Database &db, const QString &version)
{
    db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Type = 'KorvoVersion'"), {version});
}

namespace {

// Filer's columns in 2.0. mid(0, 10) drops Begivenheder for Filer_slettet, and gammel_2_1_20
// inserts two columns at index 7, right after Disk.
const QStringList filer_2_0 = {"autonr", "Arbejdskopi", "Original", "Sti",    "beskrivelse", "Adgang",
                               "Disk",   "ekstra",      "Upload",   "Bruger", "Begivenheder"};

void gamle_filer_slettet(Database &db)
{
    omform(db, skemaudsnit("Filer_slettet", filer_2_0.mid(0, 10), {"autonr"}));
}

// Unlike skemaudsnit, this matches the table name exactly and returns the whole definition.
TabelDef skematabel(const QString &navn)
{
    for (const TabelDef &t : skema()) {
        if (t.navn == navn)
            return t;
    }
    throw KorvoFejl(KorvoFejl::SkemaFejl, navn);
}

// Brugere without SkjulFil. With fortid_100 set, the fortid column's default becomes 100.
void brugere_uden_skjulfil(Database &db, bool fortid_100)
{
    TabelDef b = skematabel("Brugere");
    std::erase_if(b.kolonner, [](const KolonneDef &k) { return k.navn == QLatin1String("SkjulFil"); });
    if (fortid_100) {
        for (KolonneDef &k : b.kolonner) {
            if (k.navn == QLatin1String("fortid"))
                k.standard = QStringLiteral("100");
        }
    }
    omform(db, b);
}

} // namespace

void gammel_2_0(Database &db)
{
    // Filer gets filtype after the 2.0 columns and keeps only the sti and original indexes.
    TabelDef filer = skemaudsnit("Filer", filer_2_0 + QStringList {"filtype"}, {"sti", "original"});
    for (KolonneDef &k : filer.kolonner) {
        if (k.navn == QLatin1String("Upload"))
            k.type = KolonneType::Lang; // yes/no columns could hold NULL then
    }
    omform(db, filer);
    gamle_filer_slettet(db);
    brugere_uden_skjulfil(db, true);
    db.udfoer(QStringLiteral("DROP TABLE opryd_stier; DROP TABLE opryd_filer"));
    saet_version(db, QStringLiteral("2.0.100"));
}

void gammel_2_1_20(Database &db)
{
    QStringList filer = filer_2_0;
    filer.insert(7, "henv");
    filer.insert(7, "arbkopi_str");
    omform(db, skemaudsnit("Filer", filer + QStringList {"filtype"}, {"arbkopi_str", "henv", "sti", "original"}));
    gamle_filer_slettet(db);
    brugere_uden_skjulfil(db, false);

    // opryd_filer as 2.1.16 made it, with the unique index of that time under its bare name.
    TabelDef opryd = skematabel("opryd_filer");
    std::erase_if(opryd.indekser, [](const IndeksDef &ix) { return ix.navn == QLatin1String("fuld_sti"); });
    // The second insert counts positions after the first one, so korvoikon ends up fifth and henv
    // eighth.
    opryd.kolonner.insert(opryd.kolonner.begin() + 4, KolonneDef {"korvoikon", KolonneType::TekstBin, {}});
    opryd.kolonner.insert(opryd.kolonner.begin() + 7, KolonneDef {"henv", KolonneType::Lang, "0"});
    omform(db, opryd);
    // fuld_sti was removed from the definition, so the unique index is created here under that
    // bare name after the rebuild.
    db.udfoer(QStringLiteral("CREATE UNIQUE INDEX fuld_sti ON opryd_filer (sti, filnavn)"));
    saet_version(db, QStringLiteral("2.1.20"));
}

// Both folders are made under the temporary directory, which QTemporaryDir removes with the object
// by default.
Omgivelser::Omgivelser()
{
    QDir().mkpath(web());
    QDir().mkpath(konf());
}

QString Omgivelser::web() const
{
    return mappe.path() + QStringLiteral("/web/");
}

QString Omgivelser::konf() const
{
    return mappe.path() + QStringLiteral("/konfiguration/");
}

// The callbacks capture this, so the environment must not outlive the Omgivelser. Status lines are
// appended to status, and a work copy missing from stoerrelser measures 0.
Opgraderingsmiljoe Omgivelser::miljoe()
{
    Opgraderingsmiljoe m;
    m.webmappe = web();
    m.konfigurationsmappe = konf();
    m.status = [this](const QString &t) { status << t; };
    m.arbejdskopi_stoerrelse = [this](const QString &sti) { return stoerrelser.value(sti, 0); };
    return m;
}

} // namespace korvo::test
