// Databases in the shapes older versions left, built in code from a new one, and what the
// upgrade tests need around them: a web and configuration folder, a recorded status line, work
// copy sizes, and text dumps to compare before and after.
#pragma once

#include "db/Database.h"
#include "db/Opgraderinger.h"
#include "db/Skema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korvo::test {

// Every table's definition and rows, as text.
QString dump(db::Database &db);
// name|type|notnull|default|pk of each column.
QStringList tabelinfo(db::Database &db, const QString &tabel);
// The rows of a query, their values joined by "|" (NULL as "∅").
QStringList raekker(db::Database &db, const QString &sql, const QVariantList &parametre = {});

// The schema's table with only the named columns (in that order) and indexes.
db::TabelDef skemaudsnit(const QString &tabel, const QStringList &kolonner, const QStringList &indekser);
// Replaces the table with one of the given shape; rows are kept by column name.
void omform(db::Database &db, const db::TabelDef &gammel);

void saet_version(db::Database &db, const QString &version);

// As 2.0 left it: filer without arbkopi_str, henv, korvoikon (ekstra … Begivenheder right after
// Disk, Upload nullable), filer_slettet without them and without Begivenheder and filtype,
// brugere without SkjulFil and with fortid defaulting to 100, no opryd_* tables.
void gammel_2_0(db::Database &db);
// As 2.1.20 left it: filer without korvoikon, filer_slettet as in 2.0, brugere without SkjulFil,
// opryd_filer with korvoikon and henv and a unique index "fuld_sti".
void gammel_2_1_20(db::Database &db);

struct Omgivelser
{
    Omgivelser();
    QTemporaryDir mappe;
    QStringList status;
    QHash<QString, int> stoerrelser; // work copy → longest side
    QString web() const;
    QString konf() const;
    db::Opgraderingsmiljoe miljoe();
};

} // namespace korvo::test
