// The picture overview: HTML reports in the archive's "Rapporter" that show the icon, the work
// copy and a reduced copy of the original of every registered picture side by side, so that a
// wrong work copy or a changed original is easy to see.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::files {

inline constexpr int BilledtjekSide = 400;
inline constexpr int BilledtjekKvalitet = 90;

struct Billedtjekmiljoe
{
    QString arkivmappe;
    int rettigheder = 0; // files above what this level may see are left out
    int pr_rapport = 100; // pictures per report; 0: all in one
    bool brug_eksisterende = true; // keep reduced originals made by an earlier run
    // The picture being done and the total; false stops after the current picture.
    std::function<bool(int, int)> fremdrift;
};

struct Billedtjekresultat
{
    QStringList rapporter; // paths, first report first
    int billeder = 0;
    int konverteret = 0;
    bool afbrudt = false;
    QString fejl; // the reports could not be written
};

Billedtjekresultat lav_billedtjek(db::Database &db, const Billedtjekmiljoe &m);

} // namespace korvo::files
