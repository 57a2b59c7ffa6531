/*
 * Defines the menu tree as one constant table of rows, each naming an item and its parent.
 * menutrae converts the table once, in table order, into Menupunktdef values, and menupunkt finds
 * an item through a hash built on first use. An item is visible only when its own Synlighed and
 * that of every ancestor pass for the user's rights level and the program title. maa_bruge also
 * requires the item to be built.
 */
#include "app/Menuer.h"

#include <QHash>

namespace korvo::app {

namespace {

using P = Menupunkt;
using S = Synlighed;

// A plain row with const char* text, so the table can be a static array. menutrae converts the
// texts to QString.
struct Raekke
{
    // The item's identity and the key menupunkt looks up. If two rows shared a value, the hash
    // would keep the later row's position.
    P punkt;
    // Menupunkt::Ingen marks a top-level entry. synlig follows these links up to Ingen, checking
    // each item on the way.
    P foraelder;
    // The caption, where "&" marks the letter used as the menu accelerator, as in "&Oprydning".
    const char *tekst;
    // The shortcut text, empty when the item has none.
    const char *genvej;
    // The help topic. Several rows share one, such as the three confirmation items and the four
    // list views.
    const char *emne;
    // Who sees the item, judged by egen_synlighed.
    S synlighed;
    // A row with Nej stays in the tree, but maa_bruge refuses it even when it is visible.
    bool bygget;
    // The row opens a submenu rather than doing an action.
    bool menu;
    // The item carries a check mark, as with the organisation and list-view choices.
    bool afkrydses;
};

// Readable names for the three boolean columns of the table.
constexpr bool Ja = true;
constexpr bool Nej = false;

// Item, menu, caption, shortcut, help topic, who sees it, built, is a menu, has a check mark.
// clang-format off
const Raekke Trae[] = {
    {P::Filer, P::Ingen, "Filer", "", "filer", S::Alle, Ja, Ja, Nej},
    {P::Oprydning, P::Filer, "&Oprydning", "", "filer.oprydning", S::Medarbejder, Ja, Ja, Nej},
    {P::KontrollerFiler, P::Oprydning, "&Kontrollér om filer findes", "", "filer.oprydning.kontrollér", S::Medarbejder, Ja, Nej, Nej},
    {P::FlytOriginalfiler, P::Oprydning, "&Flyt originalfiler", "", "filer.oprydning.flyt", S::Betroet, Ja, Nej, Nej},
    {P::Billedrapport, P::Oprydning, "&Lav rapport over alle billedfiler", "", "filer.oprydning.billedrapport", S::Alle, Ja, Nej, Nej},
    {P::RetStednavne, P::Oprydning, "Ret &stednavne fra DMI og Veltrik", "", "filer.oprydning.stednavne", S::Medarbejder, Ja, Nej, Nej},
    {P::ReparerRaekkefoelge, P::Oprydning, "&Reparér rækkefølgen i begivenheder", "", "filer.oprydning.rækkefølge", S::Medarbejder, Ja, Nej, Nej},
    {P::ReparerIndeksering, P::Oprydning, "Reparér &indekseringen af begivenheder", "", "filer.oprydning.indeksering", S::Medarbejder, Ja, Nej, Nej},
    {P::KonverterDispositionspunkter, P::Oprydning, "Konvertér dispositionspunkter til &begivenheder", "", "filer.oprydning.konvertér", S::Alle, Nej, Nej, Nej},
    {P::FindDubletter, P::Oprydning, "Find &dubletter i serienumre", "", "filer.oprydning.dubletter", S::Medarbejder, Ja, Nej, Nej},
    {P::SlaaAktoererSammen, P::Oprydning, "Slå &aktører sammen", "", "filer.oprydning.aktører", S::Alle, Ja, Nej, Nej},
    {P::Komprimer, P::Oprydning, "K&omprimer og reparer databasen", "", "filer.oprydning.komprimer", S::Betroet, Ja, Nej, Nej},
    {P::EksporterInternet, P::Filer, "&Eksportér til Internet", "", "filer.internet", S::Medarbejder, Ja, Nej, Nej},
    {P::EksporterVexholm, P::Filer, "Eksporter til Vexholm", "", "filer.vexholm", S::Vexholm, Nej, Nej, Nej},
    {P::OpretPersonsamlinger, P::Filer, "Opret personsamlinger", "", "filer.personsamlinger", S::Medarbejder, Ja, Nej, Nej},
    {P::Rapport, P::Filer, "Rapport", "Ctrl+R", "filer.rapport", S::Betroet, Ja, Nej, Nej},
    {P::Statistik, P::Filer, "Statistik", "", "filer.statistik", S::Medarbejder, Ja, Nej, Nej},
    {P::Udskriv, P::Filer, "Udskriv", "Ctrl+P", "filer.udskriv", S::Medarbejder, Ja, Nej, Nej},
    {P::FortrydAendringer, P::Filer, "Fortryd ændringer", "", "filer.fortryd ændringer", S::Betroet, Ja, Nej, Nej},
    {P::Afslut, P::Filer, "Afslut", "Ctrl+Q", "filer.afslut", S::Alle, Ja, Nej, Nej},
    {P::Tabeller, P::Filer, "&Tabeller", "", "filer.tabeller", S::Aldrig, Nej, Nej, Nej},
    {P::ImporterOffline, P::Filer, "Importér offline database", "", "filer.importér", S::Aldrig, Nej, Nej, Nej},
    {P::EksporterOffline, P::Filer, "Eksportér offline database", "", "filer.eksportér", S::Aldrig, Nej, Nej, Nej},

    {P::Redigere, P::Ingen, "&Redigér", "", "redigér", S::Medarbejder, Ja, Ja, Nej},
    {P::Fortryd, P::Redigere, "Fortryd", "Ctrl+Z", "redigér.fortryd", S::Alle, Ja, Nej, Nej},
    {P::Kopier, P::Redigere, "K&opiér", "Ctrl+C", "redigér.kopiér", S::Alle, Ja, Nej, Nej},
    {P::Klip, P::Redigere, "&Klip", "Ctrl+X", "redigér.klip", S::Alle, Nej, Nej, Nej},
    {P::Slet, P::Redigere, "Sle&t", "Del", "redigér.slet", S::Alle, Nej, Nej, Nej},
    {P::SaetInd, P::Redigere, "Sæt &ind", "Ctrl+V", "redigér.sæt ind", S::Alle, Nej, Nej, Nej},
    {P::MarkerAlt, P::Redigere, "Markér &alt", "Ctrl+A", "redigér.markér alt", S::Alle, Ja, Nej, Nej},
    {P::IndsaetDispositionspunkt, P::Redigere, "Indsæt &dispositionspunkt", "", "redigér.dispositionspunkt", S::Alle, Ja, Ja, Nej},
    {P::IndsaetFraListe, P::Redigere, "Indsæt fra &liste", "", "redigér.liste", S::Alle, Ja, Ja, Nej},

    {P::Indstillinger, P::Ingen, "Indstillinger", "", "indstillinger", S::Alle, Ja, Ja, Nej},
    {P::OrganiserJournaler, P::Indstillinger, "Organisér efter journaler", "F11", "Indstillinger.Organisér efter journaler", S::Alle, Ja, Nej, Ja},
    {P::OrganiserSamlinger, P::Indstillinger, "Organisér efter samlinger", "F12", "Indstillinger.Organisér efter samlinger", S::Alle, Ja, Nej, Ja},
    {P::Bekraeftelser, P::Indstillinger, "Bekræftelser", "", "Indstillinger.bekræft", S::Medarbejder, Ja, Ja, Nej},
    {P::BekraeftAlle, P::Bekraeftelser, "Bekræft alle ændringer", "", "Indstillinger.bekræft", S::Alle, Ja, Nej, Ja},
    {P::BekraeftSletning, P::Bekraeftelser, "Bekræft sletning af poster", "", "Indstillinger.bekræft", S::Alle, Ja, Nej, Ja},
    {P::IngenBekraeftelser, P::Bekraeftelser, "Ingen bekræftelser", "", "Indstillinger.bekræft", S::Alle, Ja, Nej, Ja},
    // Not among the items a guest sees: the title is shared by every user of the database.
    {P::Programtitel, P::Indstillinger, "Programmets titel", "", "Indstillinger.Programmets titel", S::Medarbejder, Ja, Nej, Nej},
    {P::Listevisning, P::Indstillinger, "Visning af lister", "", "Indstillinger.Visning af lister", S::Alle, Ja, Ja, Nej},
    {P::ListeKort, P::Listevisning, "&Kort", "", "Indstillinger.Visning af lister", S::Alle, Ja, Nej, Ja},
    {P::ListeStandard, P::Listevisning, "&Standard", "", "Indstillinger.Visning af lister", S::Alle, Ja, Nej, Ja},
    {P::ListeKomplet, P::Listevisning, "&Komplet", "", "Indstillinger.Visning af lister", S::Alle, Ja, Nej, Ja},
    {P::ListeHierarki, P::Listevisning, "Komplet med &hierarki", "", "Indstillinger.Visning af lister", S::Alle, Ja, Nej, Ja},
    {P::VisningKategorier, P::Indstillinger, "Visning af kategorier", "", "Indstillinger.Visning af kategorier", S::Medarbejder, Ja, Nej, Nej},
    {P::VisningSteder, P::Indstillinger, "Visning af steder", "", "Indstillinger.Visning af steder", S::Medarbejder, Ja, Nej, Nej},
    {P::Multimedie, P::Indstillinger, "Multimedie-indstillinger", "", "Indstillinger.Multimedie", S::Medarbejder, Ja, Nej, Nej},
    {P::Datoadvarsler, P::Indstillinger, "Dato-advarsler", "", "Indstillinger.dato-advarsler", S::Medarbejder, Ja, Nej, Nej},
    {P::Opslag, P::Indstillinger, "Opslag", "", "Indstillinger.Opslag", S::Medarbejder, Ja, Nej, Nej},
    {P::Materialetyper, P::Indstillinger, "Materialetyper", "", "Indstillinger.Materialetyper", S::Medarbejder, Ja, Nej, Nej},
    {P::Samlingstyper, P::Indstillinger, "Samlingstyper", "", "Indstillinger.Samlingstyper", S::Medarbejder, Ja, Nej, Nej},
    {P::Nummerserier, P::Indstillinger, "Nummerserier", "", "Indstillinger.Nummerserier", S::Medarbejder, Ja, Nej, Nej},
    {P::Netvaerk, P::Indstillinger, "Netværk", "", "Indstillinger.Netværk", S::Medarbejder, Nej, Nej, Nej},
    {P::Webserver, P::Indstillinger, "Web-server", "", "Indstillinger.Web-server", S::Administrator, Ja, Nej, Nej},
    {P::Dispositionslister, P::Indstillinger, "Dispositionslister", "", "Indstillinger.Dispositionslister", S::Medarbejder, Ja, Nej, Nej},
    {P::Vinduesfarver, P::Indstillinger, "Vinduesfarver", "", "Indstillinger.Vinduesfarver", S::Medarbejder, Ja, Nej, Nej},
    {P::Brugere, P::Indstillinger, "Brugere", "", "Indstillinger.Brugere", S::Administrator, Ja, Nej, Nej},
    {P::Skrift, P::Indstillinger, "Skrift", "", "Indstillinger.Skrift", S::Medarbejder, Nej, Nej, Nej},
    {P::Sortering, P::Indstillinger, "Sortering", "", "Indstillinger.Sortering", S::Aldrig, Nej, Nej, Nej},

    {P::Skabeloner, P::Ingen, "Skabeloner", "", "skabeloner", S::Medarbejder, Ja, Ja, Nej},
    {P::SkabelonJournaler, P::Skabeloner, "Journaler", "", "skabeloner.journaler", S::Alle, Ja, Nej, Nej},
    {P::SkabelonMateriale, P::Skabeloner, "Materiale", "", "skabeloner.materiale", S::Alle, Ja, Nej, Nej},
    {P::SkabelonSamlinger, P::Skabeloner, "Samlinger", "", "skabeloner.samlinger", S::Alle, Ja, Nej, Nej},

    {P::Vindue, P::Ingen, "&Vindue", "", "vindue", S::Alle, Ja, Ja, Nej},
    {P::GendanVinduer, P::Vindue, "Gendan vinduer", "", "Vindue.gendan vinduer", S::Alle, Ja, Nej, Nej},
    {P::Vinduesopsaetninger, P::Vindue, "Vinduesopsætninger", "", "Vindue.vinduesopsætninger", S::Alle, Ja, Ja, Nej},
    {P::GemOpsaetning, P::Vinduesopsaetninger, "&Gem", "", "Vindue.gem", S::Alle, Ja, Nej, Nej},
    {P::GemOpsaetningSom, P::Vinduesopsaetninger, "Gem s&om", "", "Vindue.gem som", S::Alle, Ja, Nej, Nej},
    {P::SletOpsaetning, P::Vinduesopsaetninger, "&Slet", "", "Vindue.slet", S::Alle, Ja, Nej, Nej},
    {P::Oversigt, P::Vindue, "Oversigt", "", "Vindue.oversigt", S::Aldrig, Nej, Nej, Nej},

    {P::Hjaelp, P::Ingen, "&Hjælp", "", "hjælp", S::Alle, Ja, Ja, Nej},
    {P::VisHjaelp, P::Hjaelp, "&Vis hjælp", "", "Hjælp.Vis hjælp", S::Alle, Ja, Nej, Ja},
    {P::HjaelpenFoelgerMed, P::Hjaelp, "&Hjælpen følger med", "", "Hjælp.Hjælpen følger med", S::Alle, Ja, Nej, Ja},
    {P::Pegehjaelp, P::Hjaelp, "&Pegehjælp", "F1", "Hjælp.Pegehjælp", S::Alle, Ja, Nej, Ja},
    {P::OmKorvo, P::Hjaelp, "&Om Korvo", "", "Hjælp.om korvo", S::Alle, Ja, Nej, Nej},
    {P::Hjemmeside, P::Hjaelp, "Korvo på &internettet", "", "Hjælp.hjemmeside", S::Betroet, Nej, Nej, Nej},

    {P::TilfoejSoegeresultat, P::Ingen, "Tilføj søgeresultat til samling", "", "søgeresultat til samling", S::Betroet, Ja, Nej, Nej},
    {P::Soeg, P::Ingen, "Søg", "", "søg", S::Alle, Ja, Nej, Nej},

};
// clang-format on

} // namespace

const QList<Menupunktdef> &menutrae()
{
    // A function-local static is initialised once, on the first call, and that initialisation is
    // thread-safe in C++. Later calls return the same list.
    static const QList<Menupunktdef> trae = [] {
        QList<Menupunktdef> t;
        for (const Raekke &r : Trae)
            t << Menupunktdef {r.punkt,
                               r.foraelder,
                               QString::fromUtf8(r.tekst),
                               QString::fromUtf8(r.genvej),
                               QString::fromUtf8(r.emne),
                               r.synlighed,
                               r.bygget,
                               r.menu,
                               r.afkrydses};
        return t;
    }();
    return trae;
}

const Menupunktdef &menupunkt(Menupunkt p)
{
    // Maps each item's enum value to its position in menutrae, built on the first call.
    static const QHash<int, qsizetype> indeks = [] {
        QHash<int, qsizetype> i;
        for (qsizetype n = 0; n < menutrae().size(); ++n)
            i.insert(int(menutrae()[n].punkt), n);
        return i;
    }();
    // QHash::value returns 0 for a missing key, so an item without a row of its own resolves to
    // the first row, Filer.
    return menutrae()[indeks.value(int(p))];
}

QString vexholm_titel()
{
    return QStringLiteral("Vexholm Auktioner");
}

// Rights are compared as levels. For example, r 1 passes Medarbejder but not Betroet, r 2 passes
// Betroet, and only r 3 passes Administrator. Aldrig never passes, at any level.
bool egen_synlighed(Synlighed s, int r, const QString &programtitel)
{
    switch (s) {
    case Synlighed::Alle: return true;
    case Synlighed::Medarbejder: return r > 0;
    case Synlighed::Betroet: return r > 1;
    case Synlighed::Administrator: return r == 3;
    case Synlighed::Aldrig: return false;
    // This check depends on the program title alone, not on the rights, so EksporterVexholm shows
    // only under the title "Vexholm Auktioner".
    case Synlighed::Vexholm: return programtitel == vexholm_titel();
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

bool synlig(Menupunkt p, int rettigheder, const QString &programtitel)
{
    // For example, FlytOriginalfiler (Betroet) leads to Oprydning (Medarbejder), then to Filer
    // (Alle), then to Ingen. With rights 1 the first step already fails, and with rights 2 every
    // step passes.
    for (Menupunkt x = p; x != Menupunkt::Ingen;) {
        const Menupunktdef &d = menupunkt(x);
        if (!egen_synlighed(d.synlighed, rettigheder, programtitel))
            return false;
        x = d.foraelder;
    }
    return true;
}

bool maa_bruge(Menupunkt p, int rettigheder, const QString &programtitel)
{
    // A visible row can still be refused. Klip is visible to all (Alle) but not built, so
    // maa_bruge answers false for it at every rights level.
    return synlig(p, rettigheder, programtitel) && menupunkt(p).bygget;
}

} // namespace korvo::app
