// Writing a picked entry into a text field: the text the list window's options give, where in
// the field it goes (the point's line), and the field's text afterwards. Plain text with "\n"
// between lines, as the record windows' text boxes hold it; bold stretches are given apart.
#pragma once

#include "lists/Dispositionslister.h"
#include "lists/Listeposter.h"

#include <QList>
#include <QString>

namespace korvo::lists {

// The five output options of the list window: 0 clear, 1 ticked, 2 greyed.
struct Udskriftsvalg
{
    bool kode = true;
    bool beskrivelse = true;
    bool overordnede = false;
    bool punkt = false;
    bool kolonnenavne = false;

    // Options that are disabled count as clear: the parents need the description, the column
    // names need both and a list with a first column name.
    Udskriftsvalg gaeldende(const Liste &l) const;
};

struct Tekststykke
{
    QString tekst;
    bool fed = false;
};

struct Fedstykke
{
    int start = 0;
    int laengde = 0;
};

// The text for an entry, as runs; empty when neither code nor description is chosen.
QList<Tekststykke> udskrift(const Liste &l, const Listeindhold &ind, int post, const Udskriftsvalg &v);
QString intet_at_skrive_tekst();

struct Indsat
{
    QString tekst; // the whole field afterwards
    int markoer = 0; // just after what was written
    QList<Fedstykke> fede; // where the bold runs landed
};

// Replaces erstat characters at start with the runs; a line break follows when the rest of the
// line is not blank or no line break follows it.
Indsat indsaet(const QString &felt, int start, int erstat, const QList<Tekststykke> &stykker);

// The point on the cursor's line, as Ctrl+D in a text field finds it.
struct Punktfund
{
    int linjestart = 0;
    int erstat = 0; // the point itself is replaced when nothing but blanks follows it
    QString punkt; // empty: no point on this line
};
Punktfund find_punkt(const QString &felt, int markoer);

// "Indsæt dispositionspunkt": the point and a blank in bold at the start of the cursor's line,
// then a line break.
Indsat indsaet_punkt(const QString &felt, int markoer, const QString &punkt);

// The user's view of a list: a string of eight digits kept per user and point.
struct Listevisning
{
    int valg[5] = {1, 1, 0, 0, 0};
    bool automatisk_nummer = true;
    int visning = 0; // 0 tree, 1 list
    int sortering = 1; // 1 "Kode", 2–5 the level columns

    static Listevisning fra_tekst(const QString &otte_cifre);
    QString tekst() const;
};
Listevisning laes_listevisning(db::Database &db, int bruger, const QString &punkt);
void gem_listevisning(db::Database &db, int bruger, const QString &punkt, const Listevisning &v);

} // namespace korvo::lists
