/*
 * Creates each test's database file in the temporary folder, fully or as a bare file, and opens
 * the first connection to it.
 */
#include "support/TestDatabase.h"

#include "db/NyDatabase.h"

namespace korvo::test {

// m_mappe is declared before m_sti, so the folder already exists when the path is taken from it.
TestDatabase::TestDatabase(bool komplet)
    : m_sti(m_mappe.filePath(QStringLiteral("test.korvo")))
{
    if (komplet)
        db::opret_ny_database(m_sti);
    else
        db::Database::opret_fil(m_sti);
    m_db = db::Database::aabn(m_sti);
}

std::unique_ptr<db::Database> TestDatabase::ny_forbindelse() const
{
    return db::Database::aabn(m_sti);
}

} // namespace korvo::test
