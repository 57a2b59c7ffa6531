// The entries of one disposition list: a code list of up to four levels in "Liste_" + N, each
// entry holding its code per level (kode0 … kode3, at most five characters, no ".") and a text.
// An entry's parent is the entry whose codes are its own without the last one.
#pragma once

#include "lists/Dispositionslister.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvo::db {
class Database;
}

namespace korvo::lists {

struct Listepost
{
    qint64 autonr = 0;
    QString tekst;
    QStringList koder; // one per level; the size is the level
    int foraelder = -1; // index of the parent in the list read; -1 at the root
    bool foraeldreloes = false; // its own parent is missing: hung under the nearest ancestor

    int niveau() const { return int(koder.size()); }
    QString fuld_kode() const { return koder.join(QLatin1Char('.')); }
};

// The entries in code order, every parent before its children.
class Listeindhold
{
public:
    const std::vector<Listepost> &poster() const { return m_poster; }
    // Index of the entry with this full code, -1 when none.
    int find(const QString &fuld_kode) const { return m_indeks.value(fuld_kode, -1); }
    int find_autonr(qint64 autonr) const;
    bool har_boern(int i) const;
    // The texts of the entry and its ancestors by level (empty where an ancestor is missing).
    QStringList niveautekster(int i) const;

private:
    friend Listeindhold laes_listeposter(db::Database &db, qint64 nr);
    std::vector<Listepost> m_poster;
    QHash<QString, int> m_indeks;
};

// Reads the entries; an entry whose parent is missing (a database damaged by an old renumbering)
// hangs under its nearest existing ancestor, or at the root, instead of failing.
Listeindhold laes_listeposter(db::Database &db, qint64 nr);

// The refusal for a typed last code, empty when it can be used.
QString nummer_afvisning(const QString &nummer);

struct Postaendring
{
    QStringList foraelder; // the parent's codes; empty for level 1
    QString nummer; // the last code as typed; empty with automatisk
    bool automatisk = false;
    QString tekst;
};

struct Postsvar
{
    Listepost post; // koder filled, foraelder not set
    QString afvisning;
};

// Who changes which list. Each change checks the rights and, inside its transaction, that the
// list is still active and not locked.
struct Listeadgang
{
    Liste liste;
    int rettigheder = 0;
};

// Adds an entry in one transaction; with automatisk the first free of "0001", "0002", …
Postsvar opret_listepost(db::Database &db, const Listeadgang &l, const Postaendring &a);
// Changes an entry's text and last code; a new code is carried down to all its sub-entries in
// the same transaction.
Postsvar ret_listepost(db::Database &db, const Listeadgang &l, qint64 autonr, const Postaendring &a);
// The number of entries under the entry with these codes.
int antal_underpunkter(db::Database &db, qint64 nr, const QStringList &koder);
// Deletes the entry and everything under it; returns the refusal, empty when done.
QString slet_listepost(db::Database &db, const Listeadgang &l, const QStringList &koder, int *slettet = nullptr);
// The first free automatic number under a parent at its next level.
QString automatisk_nummer(db::Database &db, qint64 nr, const QStringList &foraelder);

} // namespace korvo::lists
