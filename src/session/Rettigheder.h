// Rights levels and the one place that answers "may this user do X". Windows ask it to hide
// what a user cannot use, and every action asks it again where it runs.
#pragma once

#include <QString>

namespace korvo::session {

enum class Rettighed : int { Gaest = 0, Medarbejder = 1, BetroetMedarbejder = 2, Systemadministrator = 3 };

QString rettighedsnavn(int niveau); // "Gæst" … "Systemadministrator"; empty outside 0–3

enum class Handling {
    AendrePoster, // change fields, lists, templates, files; new and delete records
    BrugeSoegeresultat, // the search-result commands
    Brugerregister,
    Webindstillinger,
    SletTommeDispositionspunkter,
    RetListeposter, // edit or delete disposition list entries
    OpretListeposter, // pick and create entries
    Nummerseriestyring, // new/edit/delete in the number-series and record-type windows
    MenuerForBetroede, // the menu items for rights above 1
    Laase, // lock a record
};

bool maa(int rettigheder, Handling h);
// Events and files a user may see by their access levels.
bool maa_se_begivenhed(int rettigheder, int adgang);
bool maa_se_fil(int rettigheder, int adgang);
// May a user unlock a record locked by another user with the given rights?
bool maa_laase_op(int rettigheder, int egen_bruger, int laaser, int laaserens_rettigheder);

// The refusal texts.
QString ingen_rettigheder_tekst(bool med_punktum = true); // "Du har ikke rettigheder til at foretage ændringer."
QString ingen_rettigheder_felt_tekst(); // "… ændringer i Korvo."
QString ingen_rettigheder_funktion_tekst(); // "Du har ikke rettigheder til at bruge denne funktion."

} // namespace korvo::session
