// A small archive for report tests, built in code: journal 1923/4 with one material record whose
// events hold an element of every kind, a confidential event, a collection it is linked to and a
// few log rows. Every text comes from t, so the same archive gives plain and hostile texts.
#pragma once

#include "support/TestDatabase.h"

#include <QDateTime>

#include <functional>

namespace korvo::test {

class Rapportarkiv
{
public:
    explicit Rapportarkiv(std::function<QString(const char *)> t = [](const char *s) { return QString::fromUtf8(s); });

    db::Database &db() { return m_db.db(); }
    QString mappe() const { return m_db.mappe(); }
    // Another workstation's connection to the same file.
    std::unique_ptr<db::Database> ny_forbindelse() const { return m_db.ny_forbindelse(); }
    QString t(const char *s) const { return m_t(s); }

    static constexpr qint64 Journal = 1;
    static constexpr qint64 Materiale = 1;
    static constexpr qint64 Samling = 1;
    static constexpr int Admin = 1; // the seeded administrator
    static QDateTime tid(int dag, int time = 10) { return QDateTime(QDate(2024, 3, dag), QTime(time, 0)); }

private:
    void element(int art, qint64 hovedfelt, qint64 relation, qint64 metode, const char *samlet = "",
                 const char *sti = "", const char *bemaerkninger = "", qint64 begivenhed = 1);

    TestDatabase m_db;
    std::function<QString(const char *)> m_t;
    int m_visnummer = 0;
};

} // namespace korvo::test
