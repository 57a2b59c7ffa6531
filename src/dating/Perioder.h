// The period table: finding a period by key, by name or by its four values, and storing the
// current dating. Rows are shared by every dating with the same values and never deleted here.
#pragma once

#include "dating/Periode.h"

#include <QList>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::dating {

// The year a period's start or end falls in, as kept beside the DateNumbers in startaar and
// slut_aar (0 for no date, 1000000 for the open end), so a year range can be read by index.
int periodeaar(double dato);

class Perioder
{
public:
    explicit Perioder(db::Database &db);

    std::optional<Periode> find(qint64 autonr);
    // The periods of several keys in one statement (a page of the table view); missing keys are
    // left out.
    QList<Periode> find(const QList<qint64> &noegler);
    // Values match within dato_tolerance. With duplicates the named row wins, then the oldest,
    // so every workstation picks the same row.
    std::optional<Periode> find(double dato1, bool usik1, double dato2, bool usik2);
    // Named periods whose name contains the text (* and ? as wildcards, case ignored), ordered
    // by name and text. An empty text finds nothing.
    QList<Periode> find_navngivne(const QString &navn);
    // Every named period, ordered by name.
    QList<Periode> alle_navngivne();

    // Loads the period with these values into the current dating, or makes it a new period.
    void indlaes(AktuelDatering &aktuel, double dato1, bool usik1, double dato2, bool usik2);

    // Finds the row with the current dating's four values or adds it, in one transaction so two
    // workstations never add twins; returns its autonr and keeps it in the current dating.
    qint64 gem(AktuelDatering &aktuel);

private:
    db::Database &m_db;
};

} // namespace korvo::dating
