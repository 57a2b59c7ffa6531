/*
 * Answers the table-name, event-kind and element-kind-name lookups from three constant tables,
 * each searched linearly for the given number. Names are held as UTF-8 literals and become QString
 * only when asked for; a number missing from a table gives an empty string or 0.
 */
#include "meta/Tabelnavne.h"

#include <array>

namespace korvo::meta {

namespace {

struct Navneraekke
{
    int tabel;
    const char *databasetabel;
    const char *flertal;
    const char *ental;
    const char *kort;
};

// One row per table number from -28 to 16, 45 in all, as the size derived from the header
// constants demands; the row order need not follow the numbers, because find() scans every row.
// Several element kinds share one database table (Elementer, Begivenheder, Adresser), so only the
// number tells them apart.
constexpr std::array<Navneraekke, SidsteTabelnummer - FoersteTabelnummer + 1> Navne {{
    // Number, database table, plural caption, singular caption, short caption ("" where none)
    // Main tables and program areas
    {0, "Journaler", "Journaler", "Journal", "Jour"},
    {1, "Materiale", "Materiale", "Materiale", "Mat"},
    {2, "Samlinger", "Samlinger", "Samling", "Saml"},
    {3, "elementer", "Fil-henvisninger", "Fil", "Filer"},
    {4, "aktorer", "Aktører", "Aktør", "Akt"},
    {5, "Bogsamling", "Bogsamling", "Publikation", "Bog"},
    {6, "Filer", "Alle filer", "Fil", "Filer"},
    {7, "Log", "Log", "Log", "Log"},
    {8, "", "Notesblok", "", "Blok"},
    {9, "", "Rapporter", "", "Rap"},
    {10, "", "Filoversigt", "", "Filovs"},
    {11, "", "Hjælp", "", "Hj"},
    {12, "Log", "Fortryd", "", ""},
    {13, "Brugere", "Brugere", "Bruger", ""},
    {14, "Skabelon_journaler", "Skabelon til journaler", "Skabelon til journaler", ""},
    {15, "Skabelon_materiale", "Skabelon til materiale", "Skabelon til materiale", ""},
    {16, "Skabelon_samlinger", "Skabelon til samlinger", "Skabelon til samlinger", ""},
    // Element kinds
    {-1, "Tilknytninger", "Samlingstilknytninger", "Samlingstilknytning", "Tilknyt"},
    {-2, "Begivenheder", "Begivenheder", "Begivenhed", ""},
    {-3, "Elementer", "Dateringer", "Datering", ""},
    {-4, "Elementer", "Stedsangivelser", "Stedsangivelse", ""},
    {-5, "Elementer", "Kategorier", "Kategori", ""},
    {-6, "Elementer", "Deltagere", "Deltager", ""},
    {-7, "Elementer", "Medarbejdere", "Medarbejder", ""},
    {-8, "Elementer", "Mål", "Mål", ""},
    {-9, "Elementer", "Tekst", "Tekst", ""},
    {-10, "Elementer", "Litteraturhenvisninger", "Bog-henvisning", "Litt"},
    {-11, "Elementer", "Web-henvisninger", "Web-henvisning", ""},
    {-12, "Elementer", "Post-henvisninger", "Post-henvisning", ""},
    {-13, "Elementer", "Nummer-henvisninger", "Nummer-henvisning", ""},
    {-14, "Elementer", "Fil-henvisninger", "Fil-henvisning", ""},
    {-15, "Adresser", "Adresser", "Adresse", ""},
    {-16, "Elementer", "Ansættelser", "Ansættelse", ""},
    {-17, "Begivenheder", "Begivenheder til journal", "Begivenhed til journal", ""},
    {-18, "Begivenheder", "Begivenheder til materiale", "Begivenhed til materiale", ""},
    {-19, "Begivenheder", "Begivenheder til samling", "Begivenhed til samling", ""},
    {-20, "Begivenheder", "Begivenheder til aktør", "Begivenhed til aktør", ""},
    {-21, "Begivenheder", "Begivenheder til bogsamling", "Begivenhed til bogsamling", ""},
    {-22, "Begivenheder", "Begivenheder til journal-skabelon", "Begivenhed til journal-skabelon", ""},
    {-23, "Begivenheder", "Begivenheder til materiale-skabelon", "Begivenhed til materiale-skabelon", ""},
    {-24, "Begivenheder", "Begivenheder til samling-skabelon", "Begivenhed til samling-skabelon", ""},
    {-25, "Tilknytninger", "Samlingstilknytninger til skabelon", "Tilknytning til skabelon", ""},
    {-26, "Elementer", "Ansættelse", "Ansættelse", ""},
    {-27, "Adresser", "Adresser", "Adresse", ""},
    {-28, "Adresser", "Adresser", "Adresse", ""},
}};

struct Begivenhedsart
{
    int tabel;
    int art;
};

// Pairs each table that has events with its event element kind; tables absent here, such as 3 or
// 13, get 0 from begivenhedsart_for_tabel.
constexpr std::array<Begivenhedsart, 8> Begivenhedsarter {{
    {0, -17},
    {1, -18},
    {2, -19},
    {4, -20},
    {5, -21},
    {14, -22},
    {15, -23},
    {16, -24},
}};

struct Elementartsnavn
{
    int art;
    const char *navn;
};

// Short names for kinds -1 to -16 only; kinds -17 to -28 have no entry here and yield an empty
// name.
constexpr std::array<Elementartsnavn, 16> Elementartsnavne {{
    {-1, "Tilknytning"},
    {-2, "Begivenhed"},
    {-3, "Datering"},
    {-4, "Sted"},
    {-5, "Kategori"},
    {-6, "Deltager"},
    {-7, "Medarbejder"},
    {-8, "Mål"},
    {-9, "Tekst"},
    {-10, "Bog"},
    {-11, "Web"},
    {-12, "Post"},
    {-13, "Nummer"},
    {-14, "Fil"},
    {-15, "Adresse"},
    {-16, "Ansættelse"},
}};

// The first row whose number matches, or nullptr; no number occurs twice in Navne, so the first
// match is the only one.
const Navneraekke *find(int t)
{
    for (const auto &r : Navne) {
        if (r.tabel == t)
            return &r;
    }
    return nullptr;
}

} // namespace

QString tabelnavn(int t, Navneform form)
{
    const Navneraekke *r = find(t);
    if (!r)
        return {};
    // An empty literal in the chosen column, like the database table of 8 to 11, comes back as an
    // empty QString, the same as for an unknown number.
    switch (form) {
    case Navneform::Databasetabel: return QString::fromUtf8(r->databasetabel);
    case Navneform::Flertal: return QString::fromUtf8(r->flertal);
    case Navneform::Ental: return QString::fromUtf8(r->ental);
    case Navneform::Kort: return QString::fromUtf8(r->kort);
    }
    // Reached only for a Navneform value outside the four enumerators, which the int overload
    // never passes.
    return {};
}

QString tabelnavn(int t, int form)
{
    // Forms outside 0..3 are rejected before the cast, so no out-of-range enum value reaches the
    // switch; tabelnavn(1, 4), for example, is empty.
    if (form < 0 || form > 3)
        return {};
    return tabelnavn(t, static_cast<Navneform>(form));
}

int begivenhedsart_for_tabel(int t)
{
    for (const auto &b : Begivenhedsarter) {
        if (b.tabel == t)
            return b.art;
    }
    return 0;
}

QString elementartsnavn(int art)
{
    for (const auto &e : Elementartsnavne) {
        if (e.art == art)
            return QString::fromUtf8(e.navn);
    }
    return {};
}

} // namespace korvo::meta
