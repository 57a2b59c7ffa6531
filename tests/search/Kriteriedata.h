// A small archive for the search tests: a few rows in each table a box type searches, and the
// helpers that make boxes and run a condition against the rows.
#pragma once

#include "search/Betingelse.h"
#include "search/Kriterieboks.h"
#include "search/Kriterielister.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvo::search::test {

// Readable names for the rows of a table of cases: every row struct has a `navn`.
struct Raekkenavn
{
    template<class Raekke> std::string operator()(const ::testing::TestParamInfo<Raekke> &r) const
    {
        return r.param.navn;
    }
};

Kriterieboks tekstboks(int tabel, int felt);
Kriterieboks talboks(int tabel, int felt);
Kriterieboks datoboks(int tabel, int felt);
Kriterieboks janejboks(int tabel, int felt);
Kriterieboks listeboks(int tabel, int felt, const char *kilde, const char *kolonne = "", const char *kvalifikator = "");

class Kriteriedata
{
public:
    Kriteriedata();

    db::Database &db() { return m_db.db(); }
    const Kriterielister &lister() const { return m_lister; }

    // The autonr of the rows of fra (a table, optionally with joins; the first table gives the
    // key) that the condition selects, ascending.
    std::vector<qint64> udvaelg(const QString &fra, const Betingelse &betingelse);
    // Prepares a select over the tables the condition names; throws when SQLite refuses it.
    void forbered(const Betingelse &betingelse);

private:
    korvo::test::TestDatabase m_db;
    Kriterielister m_lister;
};

// A table of cases over one shared archive, made once for the suite.
template<class Raekke> class MedKriteriedata : public ::testing::TestWithParam<Raekke>
{
protected:
    static void SetUpTestSuite() { data = new Kriteriedata; }
    static void TearDownTestSuite()
    {
        delete data;
        data = nullptr;
    }
    inline static Kriteriedata *data = nullptr;
};

} // namespace korvo::search::test
