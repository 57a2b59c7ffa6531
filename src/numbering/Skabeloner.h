// Templates of new material and collections: the chooser's list and buttons, the choice stored in
// the user's row, deleting a template with its events and links, making a new one, and which
// template a new record comes from. The windows only show what these answer.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}
namespace korvo::session {
struct Brugerindstillinger;
}

namespace korvo::numbering {

// Material (art 1) or collections (art 2).
struct Skabelonkontekst
{
    int art = 1;
    int hovedtabel = 1; // TableNumber of the records made
    int skabelontabel = 15;
    QString hovedtabelnavn; // "Materiale", "Samlinger"
    QString skabelontabelnavn; // "Skabelon_materiale", "Skabelon_samlinger"
    QString typekolonne; // "Materialetype", "Samlingstype"
    QString autokolonne; // "AutoMaterialetype", "Autosamlingstype"
    QString typetabel; // "materialetyper", "samlingstyper"
    QString flertal; // "materiale", "samlinger"
};
// TableNumber 1 or 15 gives the material context, anything else the collection context.
Skabelonkontekst skabelonkontekst(int tabel);

struct Skabelonpost
{
    QString tekst; // the type's name, or "Aktuel post"
    QString beskrivelse;
    QString bogstav;
    QString brugernavn;
    qint64 nummer = 0; // the template; 0 or less for "Aktuel post" (minus the record's type)
    int ejer = 0; // user number, 0 (System) for "Aktuel post"
    qint64 type = 0; // the record type
    QString typenavn; // its betegnelse
    bool aktuel_post = false;
};

// "Aktuel post" first when aktuel_post (the current record's autonr) is above 0, then the
// templates of live types: the user's own, or everyone's when vis_alle.
QList<Skabelonpost> skabelonliste(db::Database &db, const Skabelonkontekst &k, int bruger, bool vis_alle,
                                  const QHash<int, QString> &brugernavne, qint64 aktuel_post);

struct Vaelgerknapper
{
    bool slet = false;
    bool rediger = false;
    bool rediger_synlig = true;
    bool ok = false;
};
// valgt nullptr: nothing selected. A template window open (the chooser opened from one, or one
// still open elsewhere) hides "Redigér"; "OK" then needs a real template.
Vaelgerknapper vaelgerknapper(const Skabelonpost *valgt, int bruger, bool skabelonvindue_aabent);

// A template is available while its row exists and its type is not deleted.
bool skabelon_findes(db::Database &db, const Skabelonkontekst &k, qint64 nr);

// "OK" in the chooser: the choice and the auto flag go to the user's row and to ind. False (and
// the memory reset to 0) when the template has gone meanwhile: the caller says
// skabelon_mangler_tekst() and keeps the chooser open.
bool vaelg_skabelon(db::Database &db, const Skabelonkontekst &k, int bruger, qint64 nummer, bool automatisk,
                    session::Brugerindstillinger &ind);
QString skabelon_mangler_tekst();

// "Slet": only the owner's template goes, with its events, their elements and its collection
// links. False when it was not deleted (gone already, or another user's).
bool slet_skabelon(db::Database &db, const Skabelonkontekst &k, qint64 nr, int bruger);

struct Nyskabelon
{
    qint64 type = 0; // the record type (material or collection type)
    QString typetekst;
    QString ekstra; // "Ekstra beskrivelse"
    qint64 kilde = 0; // the source entry: a template, or 0 or less for the current record
    qint64 aktuel_post = 0; // the current record of the main table
    bool kopier = true; // "Kopiér oplysningerne fra kilden"
};
struct Opretsvar
{
    qint64 nr = 0; // the new template, 0 when none was made
    QString besked; // why not
};
// The new-template dialog's "OK".
Opretsvar opret_skabelon(db::Database &db, const Skabelonkontekst &k, int bruger, const Nyskabelon &ny);

// Which template a new record is made from, before anything is made.
struct Nypostvalg
{
    bool spoerg = true; // open the chooser
    qint64 skabelon = 0; // otherwise this (0 or less: a copy of the current record)
};
// With the auto flag and an available remembered template (or the current record) it is used;
// a remembered template that has gone resets the memory and opens the chooser.
Nypostvalg skabelon_til_ny_post(db::Database &db, const Skabelonkontekst &k, int bruger,
                                session::Brugerindstillinger &ind);

} // namespace korvo::numbering
