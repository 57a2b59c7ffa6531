// Writes an HTML report about records of one table: for each record its heading, its fields, its
// events, its log and its material, from the rendering structure through the HTML writer, so
// every text is escaped. The file carries the rights level it was written at and its writer, so
// the report list shows it only to those who may see what it holds.
#pragma once

#include "reports/Rapportindstillinger.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class QTextStream;

namespace korvo::db {
class Database;
}

namespace korvo::reports {

struct Rapportmiljoe
{
    int bruger = 0;
    int rettigheder = 0;
    QHash<int, QString> brugernavne;
    QString billedmappe; // where the work copies of pictures are read from
    // The material window's search condition on Materiale, for the material under a journal or a
    // collection; empty: all of it.
    QString materialefilter;
    QVariantList materialeparametre;
    // Material reports say which journal they come from (the journal window's current record).
    qint64 journalaar = 0;
    qint64 journalnummer = 0;
    // Progress: records written so far of the whole.
    std::function<void(int skrevet, int i_alt)> fremgang;
    QDateTime nu = QDateTime::currentDateTime();
};

// The report's file name: plural caption + " dd-mm-yyyy hh.nn.ss.html".
QString rapportfilnavn(int tabel, const QDateTime &nu);

// The opening of every report and statistics page: a valid document that links "korvo.css" and
// carries the access level (rettigheder) and writer.
QString html_start(const QString &titel, int rettigheder, int bruger);
QString html_slut();

// Writes the report about the records poster (autonr of valg.tabel, in this order) to ud.
void skriv_rapport(db::Database &db, const Rapportvalg &valg, const QList<qint64> &poster, const Rapportmiljoe &m,
                   QTextStream &ud);

// The same into a new file in mappe (any file of that name is replaced); returns its path.
// Throws KorvoFejl when the file cannot be written.
QString skriv_rapportfil(db::Database &db, const Rapportvalg &valg, const QList<qint64> &poster, const Rapportmiljoe &m,
                         const QString &mappe);

} // namespace korvo::reports
