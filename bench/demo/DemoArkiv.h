// A believable Danish demo archive for trying Korvo and for benchmarks: journals over many years,
// material of several types, collections, actors and books. The same settings always give the
// same file.
#pragma once

#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::demo {

struct DemoIndstillinger
{
    int materiale = 300;
    unsigned seed = 1923;
};

// Fills a new database (made by opret_ny_database). fremdrift gets 0–100.
void fyld_demo_arkiv(db::Database &db, const DemoIndstillinger &ind, const std::function<void(int)> &fremdrift = {});

// Makes the file and fills it; refuses to overwrite. The file is removed again on failure.
void lav_demo_database(const QString &sti, const DemoIndstillinger &ind,
                       const std::function<void(int)> &fremdrift = {});

} // namespace korvo::demo
