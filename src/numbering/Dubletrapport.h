// The report of numbers used more than once in the unique series, and of the series nobody uses,
// as an HTML file in the report folder.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::numbering {

struct Dublet
{
    QString serie; // the series' description
    qint64 nummer = 0;
    qint64 antal = 0;
};

struct Dubletter
{
    QList<Dublet> dubletter; // by series description, then number
    QStringList ubenyttede; // "description (number)" of the live series without number elements
};

// Templates' placeholders (relation 0 or less) are not numbers and never count.
Dubletter find_dubletter(db::Database &db);
QString ingen_dubletter_tekst();

// The report page; progress gets the percentage of rows written.
QString dubletrapport_html(const Dubletter &d, const std::function<void(int)> &fremdrift = {});
// The file name: user + " - Dubletter i unikke serienumre " + time + ".html".
QString dubletrapport_filnavn(const QString &brugernavn, const QDateTime &tid);

} // namespace korvo::numbering
