// The event index text of a main record: every event and every element folded into one text for
// free-text search, built whole from the rows each time (never patched), as the reader's access
// rule allows. Parts are separated by the character of code 1.
#pragma once

#include "elements/Adgangsregel.h"

#include <QList>
#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::elements {

inline constexpr QChar Indeksskille = QChar(1);

// One element with the texts of the rows its columns point at (empty where there is none).
struct Indekselement
{
    int art = 0;
    qint64 autonr = 0;
    qint64 hovedfelt = 0;
    qint64 relation = 0;
    qint64 metode = 0;
    QString samlet_tekst, sti, arbejdskopi, bemaerkninger;
    QString relationsnavn; // opslag of relation
    QString metodenavn; // opslag of metode
    QString navn; // the period, place, category, actor or user hovedfelt points at
    QString periodetekst; // -3
    QString kode; // -5: the category's code
    QString hierarki; // -4, -5: the place's or category's hierarchy text
    QString stedtype; // -4: the place type's name (none for type 0)
    int niveau = 0; // -4: the place's level 1 … 8
    QString forfatter, titel, i_publikation; // -10
    QString serie; // -13: the series' description
    QString enhed, grundenhed; // -8: the unit and the base unit of the measure type
    // -14: the file
    QString fil_arbejdskopi, fil_beskrivelse, fil_mappe, fil_original, fil_disk, fil_ekstra;
    int fil_adgang = 0;
};

struct Indeksbegivenhed
{
    qint64 autonr = 0;
    qint64 art = 0; // opslag key of the art
    QString artsnavn;
    bool admin = false;
    int adgang = 0;
    QString bemaerkninger;
    QList<Indekselement> elementer;
};

// The text of the events the rule lets the reader see. In a web export no remark and no file
// path is taken, and files contribute as the web page publishes them (levels 0 and 1).
QString indekstekst(const QList<Indeksbegivenhed> &begivenheder, const Adgangsregel &regel);
// The part of one element: the plain text of an element (the change log records it).
QString elementtekst(const Indekselement &e, const Adgangsregel &regel);

// The rows of one record's events and elements, by display order.
QList<Indeksbegivenhed> laes_indeksdata(db::Database &db, int tabel, qint64 post);

// The index level a reader with these rights searches: 0 guests, 1 staff, 2 the full text.
int indeksniveau(int rettigheder);
inline constexpr int Indeksniveauer = 3;
// The rule a level's text is built with.
Adgangsregel regel_for_indeksniveau(int niveau);

// The main tables whose records carry events: 0, 1, 2, 4, 5 and the templates 14, 15, 16.
QList<int> indekserede_tabeller();

// Rebuilds the index of one main record in one transaction: the record's begivenheder column
// (the full text) and its row of begivenhedsindeks for each level.
void indekser_post(db::Database &db, int tabel, qint64 post);

// Rebuilds the index of every record of the tables, committing in batches; status gets
// "Indekserer begivenheder i <plural caption> - <percent> %".
void indekser_tabeller(db::Database &db, const QList<int> &tabeller,
                       const std::function<void(const QString &)> &status = {});

// Every record of every table with events: what an upgrade or an import builds.
void indekser_alt(db::Database &db, const std::function<void(const QString &)> &status = {});

// Indexes again the records that hold these events (their elements' texts changed).
void indekser_begivenhedernes_poster(db::Database &db, const QList<qint64> &begivenheder);

// After a record's reference text may have changed (a save, a move, a new type): updates the
// texts of the record references to it (for a journal also those to its material, which carry
// the journal's number) and indexes again the records holding a reference that changed. Call
// it inside the caller's transaction.
void opdater_henvisninger_til(db::Database &db, int tabel, qint64 autonr);

// Takes the index rows of deleted records away (their begivenheder column goes with the row).
void fjern_indeks(db::Database &db, int tabel, const QList<qint64> &poster);

} // namespace korvo::elements
