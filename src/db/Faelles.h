// Data conventions every module shares: change stamps of the shared registers, per-run scratch
// tables, moving deleted rows into the shadow tables, and the derived texts (materiale.jn and
// the texts of record references).
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace korvo::db {

class Database;

// ---- Change stamps (sidst_rettet) ----

// Remembers, per position of sidst_rettet, the stamp this workstation last loaded or wrote, so a
// cached register is reloaded only when another workstation changed it.
class Registerstempler
{
public:
    explicit Registerstempler(Database &db);

    // Stamps the register after this workstation changed it and remembers the stamp.
    QString stempl(const QString &kolonne, const QDateTime &nu = QDateTime::currentDateTime());
    // Remembers the present stamp of a position (after the cached list was loaded).
    void husk(int position);
    // True when the stamp at the position differs from the remembered one (also when nothing is
    // remembered yet); the present stamp is then remembered.
    bool skal_genindlaese(int position);
    // Runs genindlaes when another workstation changed the register since it was loaded.
    void tjek(int position, const std::function<void()> &genindlaes);

private:
    QString laes(int position);

    Database *m_db;
    QHash<int, QString> m_husket;
};

// ---- Scratch tables ----

// Creates the connection-private table (one column post, indexed) or empties it when it exists.
void forbered_temp_tabel(Database &db, const QString &navn);

// ---- Shadow tables ----

// Moves rows into "<tabel>_slettet" by column name; throws before moving anything when the shadow
// lacks a column, so nothing is lost.
void flyt_til_skyggetabel(Database &db, const QString &tabel, const QList<qint64> &autonumre);
// Moves the log rows of one record into log_slettet2 and returns their numbers.
QList<qint64> flyt_log_til_slettet2(Database &db, int tabelnummer, qint64 post);
// Both of the above for one record, in one transaction; returns the moved log numbers.
QList<qint64> flyt_post_til_skygge(Database &db, const QString &tabel, int tabelnummer, qint64 autonr);

// ---- Derived texts ----

// The journal part of a material number: year + "/" + number + "-".
QString jn_tekst(const QVariant &journalaar, const QVariant &journalnummer);
void opdater_jn(Database &db);
void opdater_jn_for_journal(Database &db, qint64 journal);

// The text naming a referenced record (tables 0, 1, 2, 4, 5, 14, 15, 16 and -2 for events).
// Empty when the record does not exist; missing names leave their blanks, never NULL.
QString henvisningstekst(Database &db, int tabelnummer, qint64 autonr);
// Rebuilds samlet_tekst of every record reference to the table, or to one record of it.
void opdater_henvisningstekster(Database &db, int tabelnummer);
// The _til form answers the events whose reference text changed (their records' index texts
// are then stale).
QList<qint64> opdater_henvisningstekster_til(Database &db, int tabelnummer, qint64 autonr);
// The references to the material of a journal, whose texts carry the journal's number.
QList<qint64> opdater_henvisningstekster_til_journalens_materiale(Database &db, qint64 journal);
void opdater_alle_henvisningstekster(Database &db);
// The TableNumbers that record references can point to.
QList<int> henviselige_tabeller();

} // namespace korvo::db
