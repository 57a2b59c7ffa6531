// A fresh database in a temporary folder for one test, built in code.
#pragma once

#include "db/Database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace korvo::test {

class TestDatabase
{
public:
    // complet = true makes the full schema with its seed rows; false an empty file.
    explicit TestDatabase(bool komplet = true);

    db::Database &db() { return *m_db; }
    const QString &sti() const { return m_sti; }
    QString mappe() const { return m_mappe.path(); }
    // A second connection to the same file, as another workstation would have.
    std::unique_ptr<db::Database> ny_forbindelse() const;

private:
    QTemporaryDir m_mappe;
    QString m_sti;
    std::unique_ptr<db::Database> m_db;
};

// The first column of the first row of a query, as a number.
inline qint64 antal(db::Database &db, const QString &sql, const QVariantList &p = {})
{
    return db.vaerdi(sql, p).toLongLong();
}

} // namespace korvo::test
