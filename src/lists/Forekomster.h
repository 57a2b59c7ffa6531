// Reading the record texts back against a list: the point lines written in the memo fields of the
// six main tables, what follows each point (and the column lines under it), grouped and counted,
// matched against the list's entries, and written as an HTML report.
#pragma once

#include "lists/Dispositionslister.h"
#include "lists/Listeposter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace korvo::db {
class Database;
}

namespace korvo::lists {

// Leading blanks, tabs, colons, commas, full stops, semicolons, hyphens and underscores skipped,
// every double quote removed, trailing blanks cut.
QString rens(const QString &tekst);

// A memo field of a main table that users write points into.
struct Skannefelt
{
    int tabel = 0;
    QString tabelnavn; // the database table
    QString kolonne;
    int felt = 0; // field number, as the change log names it
    QString overskrift; // "<plural caption>.<field caption>" for the status line
};
const QList<Skannefelt> &skannede_felter();

// A stored value split into lines at CR LF (a lone LF or CR also ends a line), and the line
// break to write it back with.
struct Linjer
{
    QStringList linjer;
    QString skift = QStringLiteral("\r\n");
};
Linjer del_linjer(const QString &vaerdi);

// One point line and the column lines that belong to it.
struct Punktlinje
{
    int foerste = 0; // the point line's index
    int antal = 1; // lines it covers, the column lines included
    QString tekst; // the rest after the point, normalised
    QStringList niveauer; // rest of each column line read, normalised
    QString noegle() const;
};
QList<Punktlinje> find_punktlinjer(const QStringList &linjer, const QString &punkt, const QStringList &kolonnenavne);

struct Forekomst
{
    QString tekst;
    QStringList niveauer {QString(), QString(), QString(), QString()};
    QStringList koder;
    qint64 post = 0;
    bool passer = false;
    int antal = 0;
    QString fuld_kode() const { return koder.join(QLatin1Char('.')); }
};

// Ordered by key, Danish and without regard to case; equal keys are one row.
struct Noegleorden
{
    bool operator()(const QString &a, const QString &b) const;
};
struct Forekomster
{
    std::map<QString, Forekomst, Noegleorden> raekker;
    int tomme = 0; // point lines with nothing after them
};

using Fremdrift = std::function<void(const QString &tekst)>;

// Every point line of the list in the scanned fields.
Forekomster find_forekomster(db::Database &db, const Liste &l, const Fremdrift &fremdrift = {});

// Matches one occurrence against the list's entries.
class Matcher
{
public:
    Matcher(const Liste &l, Listeindhold ind);
    void tolk(Forekomst &f) const;

private:
    bool efter_kode(Forekomst &f) const;
    bool efter_tekst(Forekomst &f) const;
    bool efter_dele(Forekomst &f) const;
    bool efter_kolonner(Forekomst &f) const;
    const Listepost *post(const QStringList &koder) const;

    Liste m_liste;
    Listeindhold m_ind;
    std::vector<int> m_laengste_foerst;
};

// The report's file name: "Liste_" + the point, then the time; no character a file name cannot hold.
QString rapportfilnavn(const QString &punkt, const QDateTime &nu);
// The report as HTML, every value escaped.
QString rapport_html(const Liste &l, const Forekomster &f, const Matcher &m, const QDateTime &nu);
// Writes the report into mappe and returns the file's path; throws KorvoFejl when it cannot.
QString skriv_rapport(db::Database &db, const Liste &l, const QString &mappe, const QDateTime &nu,
                      const Fremdrift &fremdrift = {});

} // namespace korvo::lists
