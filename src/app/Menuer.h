// The main window's menu tree as data: captions, shortcuts, help topics, who may see each item
// and whether the feature behind it is part of the program yet. The window builds its menus from
// this table, and every action asks maa_bruge() again before it runs.
#pragma once

#include <QList>
#include <QString>

namespace korvo::app {

enum class Menupunkt : int {
    Ingen = -1,
    // Menus and submenus
    Filer,
    Oprydning,
    Redigere,
    IndsaetDispositionspunkt,
    IndsaetFraListe,
    Indstillinger,
    Bekraeftelser,
    Listevisning,
    Skabeloner,
    Vindue,
    Vinduesopsaetninger,
    Hjaelp,
    // "Filer"
    KontrollerFiler,
    FlytOriginalfiler,
    Billedrapport,
    RetStednavne,
    ReparerRaekkefoelge,
    ReparerIndeksering,
    KonverterDispositionspunkter,
    FindDubletter,
    SlaaAktoererSammen,
    Komprimer,
    EksporterInternet,
    EksporterVexholm,
    OpretPersonsamlinger,
    Rapport,
    Statistik,
    Udskriv,
    FortrydAendringer,
    Afslut,
    Tabeller,
    ImporterOffline,
    EksporterOffline,
    // "&Redigér"
    Fortryd,
    Kopier,
    Klip,
    Slet,
    SaetInd,
    MarkerAlt,
    // "Indstillinger"
    OrganiserJournaler,
    OrganiserSamlinger,
    BekraeftAlle,
    BekraeftSletning,
    IngenBekraeftelser,
    Programtitel,
    ListeKort,
    ListeStandard,
    ListeKomplet,
    ListeHierarki,
    VisningKategorier,
    VisningSteder,
    Multimedie,
    Datoadvarsler,
    Opslag,
    Materialetyper,
    Samlingstyper,
    Nummerserier,
    Netvaerk,
    Webserver,
    Dispositionslister,
    Vinduesfarver,
    Brugere,
    Skrift,
    Sortering,
    // "Skabeloner"
    SkabelonJournaler,
    SkabelonMateriale,
    SkabelonSamlinger,
    // "&Vindue"
    GendanVinduer,
    GemOpsaetning,
    GemOpsaetningSom,
    SletOpsaetning,
    Oversigt,
    // "&Hjælp"
    VisHjaelp,
    HjaelpenFoelgerMed,
    Pegehjaelp,
    OmKorvo,
    Hjemmeside,
    // Items of the menu bar itself
    TilfoejSoegeresultat,
    Soeg,
};

// Who sees an item (set when the main window loads).
enum class Synlighed {
    Alle,
    Medarbejder, // rights above 0
    Betroet, // rights above 1
    Administrator, // rights exactly 3
    Aldrig,
    Vexholm, // only under the one program title of that export
};

struct Menupunktdef
{
    Menupunkt punkt;
    Menupunkt foraelder; // Ingen for the menu bar
    QString tekst; // with & accelerators
    QString genvej; // portable key sequence text, "" for none
    QString hjaelpeemne; // the anchor in the help page
    Synlighed synlighed;
    bool bygget; // false: shown disabled, its feature is not part of the program yet
    bool menu = false; // holds items
    bool afkrydses = false; // carries a check mark
};

// The whole tree in menu order (a menu before its items).
const QList<Menupunktdef> &menutrae();
const Menupunktdef &menupunkt(Menupunkt p);

// The program title that shows the auction-house export.
QString vexholm_titel();

// The item's own rule, without its menus.
bool egen_synlighed(Synlighed s, int rettigheder, const QString &programtitel);
// Visible: its own rule and that of every menu above it.
bool synlig(Menupunkt p, int rettigheder, const QString &programtitel);
// What an action checks before it runs: visible to this user and part of the program.
bool maa_bruge(Menupunkt p, int rettigheder, const QString &programtitel);

} // namespace korvo::app
