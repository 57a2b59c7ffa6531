// The field catalogue, typed in once. Each row: field number, column, caption, short caption,
// type, required, source (register table or fixed-list digit), lookup column, lookup group,
// search qualifier, list kind, header buttons.
#include "meta/FeltkatalogData.h"

namespace korvo::meta::katalogdata {

namespace {

using enum Felttype;
using enum Knapper;
// Named constants for the required column, so each row reads ja or nej instead of a bare true or
// false.
constexpr bool ja = true;
constexpr bool nej = false;

// Table 0 (Journaler)
constexpr Feltraekke Journaler[] = {
    {1, "Journalaar", "Journalår", "J år", Identnummer, ja, "", "", 0, "", 0, Ingen},
    {2, "Journalnummer", "Journalnummer", "J nr", Identnummer, ja, "", "", 0, "", 0, Ingen},
    {3, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {4, "Begivenheder", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -17, PlusMinus},
};

// Table 1 (Materiale)
constexpr Feltraekke Materiale[] = {
    {1, "Journal", "Journal", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {2, "Loebenummer", "Løbenummer", "L nr", Identnummer, ja, "", "", 0, "", 0, Ingen},
    {3, "Navn", "Navn", "", Fritekst, ja, "", "", 0, "", 0, Ingen},
    {4, "Beskrivelse", "Beskrivelse", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {5, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Materialetype", "Materialetype", "", Posttype, ja, "Materialetyper", "Betegnelse", 0, "", 0, Plus},
    {7, "", "Samlinger", "", Elementliste, nej, "", "", 0, "", -1, PlusMinus},
    {8, "Begivenheder", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -18, PlusMinus},
};

// Table 2 (Samlinger)
constexpr Feltraekke Samlinger[] = {
    {1, "Samlingstype", "Samlingstype", "S Type", Posttype, ja, "Samlingstyper", "Betegnelse", 0, "", 0, Plus},
    {2, "Samlingsnummer", "Samlingsnummer", "S nr", Samlingsnummer, ja, "", "", 0, "", 0, Ingen},
    {3, "Navn", "Navn", "", Fritekst, ja, "", "", 0, "", 0, Ingen},
    {4, "Beskrivelse", "Beskrivelse", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {5, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Internet", "Internet", "", Valgliste, nej, "0", "", 0, "", 0, Ingen},
    {7, "Begivenheder", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -19, PlusMinus},
};

// Table 3 (Fil-henvisninger)
constexpr Feltraekke Filhenvisninger[] = {
    {2, "art", "Begivenhedens art", "Begivenhed", Registerpost, nej, "Opslag", "navn", 0, "OpslagBeg", 0, Plus},
    {3, "Hovedfelt", "Fil", "Fil", Fil, ja, "", "", 0, "", 0, Plus},
    {4, "Relation", "Henvisningens art", "Henvisningens art", Valgliste, ja, "Opslag", "navn", 12, "OpslagHen", 0,
     Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Metode", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {7, "Samlet_tekst", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {8, "Sti", "Billedtekst", "Billedtekst", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {9, "begtab", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {10, "art", "Begivenhed", "Begivenhed", HenvisningensBegivenhed, nej, "Opslag", "navn", 0, "", 0, Plus},
};

// Table 4 (Aktører)
constexpr Feltraekke Aktoerer[] = {
    {1, "Titel", "Titel", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {2, "Navn", "Navn", "", Navnetekst, ja, "", "", 0, "", 0, Ingen},
    {3, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {4, "", "Kontaktadresser", "Adresse", Elementliste, nej, "", "", 0, "", -15, PlusMinus},
    {5, "Begivenheder", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -20, PlusMinus},
    {6, "", "Ansættelser", "", Elementliste, nej, "", "", 0, "", -16, PlusMinus},
};

// Table 5 (Bogsamling)
constexpr Feltraekke Bogsamling[] = {
    {1, "forfatter", "Forfatter", "", Navnetekst, ja, "", "", 0, "", 0, Ingen},
    {2, "Titel", "Titel", "", Navnetekst, ja, "", "", 0, "", 0, Ingen},
    {3, "I_Publikation", "I publikation", "Publ", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {4, "Forlag", "Forlag", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {5, "Udgivelsessted", "Udgivelsessted", "Sted", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Udgivelsesaar", "Udgivelsesår", "År", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {7, "ISBN", "ISBN-nummer", "ISBN", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {8, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {9, "Begivenheder", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -21, PlusMinus},
};

// Table 6 (Alle filer)
constexpr Feltraekke AlleFiler[] = {
    {1, "Arbejdskopi", "Arbejdskopi", "", Beregnet, nej, "", "", 0, "", 0, Ingen},
    {2, "Original", "Original", "", Beregnet, nej, "", "", 0, "", 0, Ingen},
    {3, "Sti", "Sti", "", Registerpost, nej, "Filstier", "Sti", 0, "", 0, Ingen},
    {4, "beskrivelse", "Beskrivelse", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {5, "Adgang", "Adgang", "Adgang", Valgliste, ja, "5", "", 0, "", 0, Ingen},
    {6, "Disk", "Disk", "", Registerpost, nej, "Filstier", "Disk", 0, "", 0, Ingen},
    {7, "arbkopi_str", "Størrelse af arbejdskopi", "Str arbkopi", Beregnet, nej, "", "", 0, "", 0, Ingen},
    {8, "henv", "Henvisning findes", "Henv", Beregnet, nej, "", "", 0, "", 0, Ingen},
};

// Table 7 (Log)
constexpr Feltraekke Log[] = {
    {3, "Post", "Post", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {4, "Tekst", "Hændelse", "", Loghaendelse, nej, "LogOpslag", "Navn", 0, "", 0, Ingen},
    {5, "af", "Medarbejder", "", Bruger, nej, "Brugere", "Navn", 0, "", 0, Ingen},
    {6, "Datering", "Datering", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {7, "Foertekst", "Tekst inden rettelsen", "Førtekst", Fritekst, nej, "", "", 0, "", 0, Ingen},
};

// Table 12 (Fortryd)
constexpr Feltraekke Fortryd[] = {
    {2, "Tabel", "Tabel", "", Registerpost, nej, "", "", 0, "", 0, Ingen},
    {3, "Felt", "Felt", "", Registerpost, nej, "", "", 0, "", 0, Ingen},
    {4, "Tekst", "Hændelse", "", Registerpost, nej, "LogOpslag", "Navn", 0, "", 0, Ingen},
    {5, "af", "Medarbejder", "", Bruger, nej, "Brugere", "Navn", 0, "", 0, Ingen},
    {6, "Datering", "Datering", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {7, "Foertekst", "Tekst inden hændelsen", "Før", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {8, "", "Tekst efter hændelsen", "Efter", TekstEfterHaendelse, nej, "", "", 0, "", 0, Ingen},
};

// Table 13 (Brugere)
constexpr Feltraekke Brugere[] = {
    {1, "Navn", "Navn", "", Navnetekst, ja, "", "", 0, "", 0, Ingen},
    {2, "Initialer", "Initialer", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {3, "", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {4, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {5, "Rettigheder", "Rettigheder", "", Valgliste, ja, "", "", 0, "", 0, Ingen},
    {6, "", "Adresser", "", Elementliste, nej, "", "", 0, "", -15, PlusMinus},
    {7, "", "Ansættelser", "", Elementliste, nej, "", "", 0, "", -16, PlusMinus},
};

// Table 14 (Skabelon til journaler)
constexpr Feltraekke SkabelonJournaler[] = {
    {1, "Journalaar", "Journalår", "J år", Aarstal, nej, "", "", 0, "", 0, Ingen},
    {2, "Journalnummer", "Journalnummer", "J nr", Valgliste, nej, "", "", 0, "", 0, Ingen},
    {3, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {4, "Intervalstart", "Interval start", "", Tal, nej, "", "", 0, "", 0, Ingen},
    {5, "IntervalSlut", "Interval slut", "", Tal, nej, "", "", 0, "", 0, Ingen},
    {6, "", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -22, PlusMinus},
};

// Table 15 (Skabelon til materiale)
constexpr Feltraekke SkabelonMateriale[] = {
    {1, "SKB_Ekstra", "Beskrivelse af skabelonen", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {2, "Loebenummer", "Løbenummer", "L nr", Valgliste, nej, "", "", 0, "", 0, Ingen},
    {3, "Navn", "Navn", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {4, "Beskrivelse", "Beskrivelse", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {5, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Materialetype", "Materialetype", "", Posttype, nej, "Materialetyper", "Betegnelse", 0, "", 0, Plus},
    {7, "Intervalstart", "Interval start", "", Tal, nej, "", "", 0, "", 0, Ingen},
    {8, "IntervalSlut", "Interval slut", "", Tal, nej, "", "", 0, "", 0, Ingen},
    {9, "", "Samlinger", "", Elementliste, nej, "", "", 0, "", -1, PlusMinus},
    {10, "", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -23, PlusMinus},
};

// Table 16 (Skabelon til samlinger)
constexpr Feltraekke SkabelonSamlinger[] = {
    {1, "Samlingstype", "Samlingstype", "S Type", Posttype, nej, "Samlingstyper", "Betegnelse", 0, "", 0, Plus},
    {2, "Samlingsnummer", "Samlingsnummer", "S nr", Valgliste, nej, "", "", 0, "", 0, Ingen},
    {3, "Navn", "Navn", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {4, "Beskrivelse", "Beskrivelse", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {5, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Internet", "Internet", "", Valgliste, nej, "", "", 0, "", 0, Ingen},
    {7, "SKB_Ekstra", "Beskrivelse af skabelonen", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {8, "Intervalstart", "Interval start", "", Tal, nej, "", "", 0, "", 0, Ingen},
    {9, "IntervalSlut", "Interval slut", "", Tal, nej, "", "", 0, "", 0, Ingen},
    {10, "", "Begivenheder", "", Begivenhedsliste, nej, "", "", 0, "", -24, PlusMinus},
};

// Element kind -1 (Samlingstilknytninger)
constexpr Feltraekke Samlingstilknytninger[] = {
    {3, "Samling", "Samling", "", Registerpost, ja, "samlinger", "navn", 0, "", 0, Plus},
    {4, "Relation", "Relation", "", Valgliste, ja, "Opslag", "Navn", 6, "", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Primaer", "Primær", "", Valgliste, nej, "0", "", 0, "", 0, Ingen},
    {7, "visnummer", "", "", Fritekst, nej, "0", "", 0, "", 0, Ingen},
};

// Element kind -2 (Begivenheder)
constexpr Feltraekke Begivenheder[] = {
    {3, "art", "Begivenhedens art", "Begivenhedens art", Valgliste, ja, "Opslag", "navn", 2, "Begivenheder0", 0, Plus},
    {4, "admin", "Administrativ begivenhed", "Administrativ begivenhed", Valgliste, ja, "0", "", 0, "", 0, Ingen},
    {5, "Adgang", "Adgang", "Adgang", Valgliste, ja, "1", "", 0, "", 0, Ingen},
    {6, "bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
};

// Element kind -3 (Dateringer)
constexpr Feltraekke Dateringer[] = {
    {3, "Hovedfelt", "Periode", "Datering", Periode, ja, "Perioder", "Navn", 0, "", 0, Plus},
    {4, "Relation", "Dateringens art", "Dateringens art", Valgliste, ja, "Opslag", "navn", 3, "Dateringer0", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Metode", "Dateringsmetode", "Metode", Valgliste, nej, "Opslag", "navn", 7, "Dateringsmetode0", 0, Plus},
    {7, "Hovedfelt", "Periodens start", "Periodens start", Fritekst, nej, "Perioder", "dato1", 0, "", 0, Ingen},
    {8, "Hovedfelt", "Periodens slut", "Periodens slut", Fritekst, nej, "Perioder", "dato2", 0, "", 0, Plus},
};

// Element kind -4 (Stedsangivelser)
constexpr Feltraekke Stedsangivelser[] = {
    {2, "", "", "", Registerpost, nej, "", "", 0, "", 0, Ingen},
    {3, "Hovedfelt", "Sted", "Sted", Registerpost, ja, "Stednavne", "Navn", 0, "", 0, Plus},
    {4, "Relation", "Stedets art", "Stedets art", Valgliste, ja, "Opslag", "navn", 4, "steder0", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Hovedfelt", "Topografisk nummer", "", Registerpost, nej, "Stednavne", "topnr", 0, "", 0, Ingen},
    {7, "Hovedfelt", "Stednummer / ejerlavsnummer", "", Registerpost, nej, "Stednavne", "stednr", 0, "", 0, Ingen},
};

// Element kind -5 (Kategorier)
constexpr Feltraekke Kategorier[] = {
    {1, "Hovedfelt", "Kategorisystem", "", Registerpost, ja, "Kategorier", "System", 0, "", 0, Plus},
    {2, "Hovedfelt", "Kategoriens kode", "", Registerpost, ja, "Kategorier", "kode", 0, "", 0, Plus},
    {3, "Hovedfelt", "Kategoriens navn", "Kategori", Registerpost, ja, "Kategorier", "Navn", 0, "", 0, Plus},
    {4, "Relation", "Kategoriens art", "Kategoriens art", Valgliste, ja, "Opslag", "navn", 5, "", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
};

// Element kind -6 (Deltagere)
constexpr Feltraekke Deltagere[] = {
    {3, "Hovedfelt", "Deltager", "Deltager", Registerpost, ja, "Aktorer", "Navn", 0, "", 0, Plus},
    {4, "Relation", "Deltagerens rolle", "Rolle", Valgliste, ja, "Opslag", "navn", 10, "Deltager_roller0", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Metode", "Deltagerens rolle, mere specifikt", "Rolle, specifikt", Valgliste, nej, "Opslag", "navn", 0,
     "Deltager_roller1", 0, Plus},
};

// Element kind -7 (Medarbejdere)
constexpr Feltraekke Medarbejdere[] = {
    {3, "Hovedfelt", "Medarbejder", "Medarbejder", Valgliste, ja, "brugere", "Navn", 0, "", 0, Ingen},
    {4, "Relation", "Medarbejderens rolle", "Rolle", Valgliste, ja, "Opslag", "navn", 9, "Medarbejder_roller0", 0,
     Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Metode", "Medarbejderens rolle, mere specifikt", "Rolle, specifikt", Valgliste, nej, "Opslag", "navn", 0,
     "Medarbejder_roller1", 0, Plus},
};

// Element kind -8 (Mål)
constexpr Feltraekke Maal[] = {
    {3, "hovedfelt", "Måltype", "Måltype", Valgliste, ja, "6", "", 0, "", 0, Ingen},
    {4, "Relation", "Målets art", "Målets art", Valgliste, ja, "Opslag", "navn", 0, "Målart0", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Metode", "Måleenhed", "Måleenhed", Valgliste, ja, "Måleenheder", "navn", 0, "Måleenhed0", 0, PlusMinus},
    {7, "Samlet_tekst", "Omregnet mål", "Omregnet mål", Beregnet, nej, "Mål", "Metrisk", 0, "", 0, Ingen},
    {8, "sti", "Mål", "Mål", Maalevaerdi, ja, "", "", 0, "", 0, Ingen},
    {9, "arbejdskopi", "Præcision", "Præcision", Fritekst, nej, "", "", 0, "", 0, Ingen},
};

// Element kind -9 (Tekst)
constexpr Feltraekke Tekst[] = {
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Relation", "Teksttype", "Teksttype", Valgliste, ja, "Opslag", "navn", 15, "Teksttype0", 0, Plus},
    {7, "Samlet_tekst", "Tekst", "Tekst", Fritekst, ja, "", "", 0, "", 0, Ingen},
};

// Element kind -10 (Litteraturhenvisninger)
constexpr Feltraekke Litteraturhenvisninger[] = {
    {3, "Hovedfelt", "Publikation", "Bog", Registerpost, ja, "Bogsamling", "autonr", 0, "", 0, Plus},
    {4, "Relation", "Henvisningens art", "Henvisningens art", Valgliste, ja, "Opslag", "navn", 14, "", 0, Plus},
    {5, "Bemaerkninger", "Sidetal og bemærkninger", "Sidetal", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Hovedfelt", "Forfatter", "", Fritekst, nej, "bogsamling", "Forfatter", 0, "", 0, Ingen},
    {7, "Hovedfelt", "Titel", "", Fritekst, nej, "bogsamling", "Titel", 0, "", 0, Ingen},
    {8, "Hovedfelt", "Publikation", "", Fritekst, nej, "bogsamling", "i_Publikation", 0, "", 0, Ingen},
};

// Element kind -11 (Web-henvisninger)
constexpr Feltraekke Webhenvisninger[] = {
    {4, "Relation", "Henvisningens art", "Henvisningens art", Valgliste, ja, "Opslag", "navn", 13, "", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {7, "Samlet_tekst", "Navn", "Navn", Navnetekst, ja, "", "", 0, "", 0, Ingen},
    {8, "Sti", "URL", "URL", Navnetekst, ja, "", "", 0, "", 0, Ingen},
};

// Element kind -12 (Post-henvisninger)
constexpr Feltraekke Posthenvisninger[] = {
    {4, "Relation", "Relation", "Relation", Valgliste, ja, "3", "", 0, "", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "Metode", "Link-tabel", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {7, "Samlet_tekst", "Post der henvises til", "Post", Posthenvisning, nej, "", "", 0, "", 0, Ingen},
};

// Element kind -13 (Nummer-henvisninger)
constexpr Feltraekke Nummerhenvisninger[] = {
    {3, "hovedfelt", "Serie", "Serie", Valgliste, ja, "4", "", 0, "", 0, Plus},
    {4, "relation", "Nummer", "Nummer", Nummerserienummer, ja, "", "", 0, "", 0, Ingen},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {7, "samlet_Tekst", "Tekst", "Tekst", Fritekst, ja, "", "", 0, "", 0, Ingen},
    {8, "", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
};

// Element kind -14 (Fil-henvisninger)
constexpr Feltraekke Filelementer[] = {
    {1, "hovedfelt", "Original", "Original", Registerpost, nej, "Filer", "Original", 0, "", 0, Ingen},
    {2, "hovedfelt", "Arbejdskopi", "Arbejdskopi", Registerpost, nej, "Filer", "Arbejdskopi", 0, "", 0, Ingen},
    {3, "hovedfelt", "Fil", "Fil", Fil, ja, "Filer", "autonr", 0, "", 0, Plus},
    {4, "Relation", "Henvisningens art", "Henvisningens art", Valgliste, ja, "Opslag", "navn", 12, "", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {7, "", "", "", Skjult, nej, "", "", 0, "", 0, Ingen},
    {8, "Sti", "Billedtekst", "Billedtekst", Fritekst, nej, "", "", 0, "", 0, Ingen},
};

// Element kind -15 (Adresser)
constexpr Feltraekke Adresser[] = {
    {3, "Atype", "Adressetype", "Adressetype", Valgliste, ja, "Adressetyper", "navn", 0, "", 0, Ingen},
    {4, "Relation", "Adressens art", "Adressens art", Valgliste, ja, "Opslag", "navn", 11, "adresser0", 0, Plus},
    {5, "hovedfelt", "Adresse", "Adresse", Navnetekst, ja, "", "", 0, "", 0, Ingen},
    {6, "bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
};

// Element kind -16 (Ansættelser)
constexpr Feltraekke Ansaettelser[] = {
    {3, "Hovedfelt", "Ansættelsesperiode", "Ansættelsesperiode", Periode, ja, "Perioder", "Navn", 0, "", 0, Plus},
    {4, "Relation", "Stilling", "Stilling", Valgliste, ja, "Opslag", "navn", 8, "ansættelse0", 0, Plus},
    {5, "Bemaerkninger", "Bemærkninger", "Bemærkninger", Fritekst, nej, "", "", 0, "", 0, Ingen},
    {6, "", "Periodens start", "Periodens start", Fritekst, nej, "Perioder", "dato1", 0, "", 0, Ingen},
    {7, "", "Periodens slut", "Periodens slut", Fritekst, nej, "Perioder", "dato2", 0, "", 0, Ingen},
};
// Field ranges, events field and design size (twips) of the main tables.
constexpr Tabelraekke Tabeller[] = {
    // No. Fields              Data     Form      Search    Report   Sort     Events     Design size
    {0, Journaler, {1, 3}, {1, 4}, {1, 4}, {3, 3}, {1, 2}, {4, -17}, {3390, 2205}},
    {1, Materiale, {2, 6}, {2, 8}, {2, 8}, {3, 6}, {1, 7}, {8, -18}, {3390, 2805}},
    {2, Samlinger, {1, 6}, {1, 7}, {1, 7}, {1, 5}, {0, 4}, {7, -19}, {4125, 2205}},
    {3, Filhenvisninger, {4, 8}, {3, 10}, {2, 10}, {}, {}, {}, {3390, 2805}},
    {4, Aktoerer, {1, 3}, {1, 6}, {1, 5}, {1, 5}, {0, 3}, {5, -20}, {4125, 2805}},
    {5, Bogsamling, {1, 8}, {1, 9}, {1, 9}, {1, 9}, {0, 7}, {9, -21}, {4125, 3405}},
    {6, AlleFiler, {4, 5}, {1, 8}, {1, 8}, {1, 8}, {}, {}, {3390, 2205}},
    {7, Log, {}, {4, 7}, {4, 7}, {}, {0, 7}, {}, {3390, 2205}},
    {12, Fortryd, {}, {2, 8}, {2, 8}, {}, {}, {}, {3390, 2805}},
    {13, Brugere, {1, 5}, {1, 7}, {1, 7}, {}, {}, {}, {}},
    {14, SkabelonJournaler, {1, 5}, {1, 6}, {1, 6}, {}, {}, {6, -22}, {}},
    {15, SkabelonMateriale, {1, 8}, {1, 10}, {1, 10}, {}, {}, {10, -23}, {}},
    {16, SkabelonSamlinger, {1, 9}, {1, 10}, {}, {}, {}, {10, -24}, {}},
};

// Element kinds: data, form and search range (search apart where it differs) and the design
// size in the element editor; only the event window has its own width.
constexpr Elementraekke Elementarter[] = {
    // Kind Fields                  Range    Search   Design size
    {-1, Samlingstilknytninger, {3, 6}, {}, {0, 3975}},
    {-2, Begivenheder, {3, 6}, {}, {4125, 3375}},
    {-3, Dateringer, {3, 6}, {3, 8}, {0, 3675}},
    {-4, Stedsangivelser, {3, 5}, {3, 7}, {0, 2775}},
    {-5, Kategorier, {3, 5}, {1, 5}, {0, 2775}},
    {-6, Deltagere, {3, 6}, {}, {0, 3375}},
    {-7, Medarbejdere, {3, 6}, {}, {0, 3375}},
    {-8, Maal, {3, 9}, {}, {0, 5175}},
    {-9, Tekst, {5, 7}, {}, {0, 2775}},
    {-10, Litteraturhenvisninger, {3, 5}, {4, 8}, {0, 2775}},
    {-11, Webhenvisninger, {5, 8}, {}, {0, 2775}},
    {-12, Posthenvisninger, {4, 7}, {}, {0, 2775}},
    {-13, Nummerhenvisninger, {3, 7}, {}, {0, 3375}},
    {-14, Filelementer, {3, 8}, {1, 8}, {0, 3375}},
    {-15, Adresser, {3, 6}, {}, {0, 3375}},
    {-16, Ansaettelser, {3, 5}, {3, 7}, {0, 2775}},
};

} // namespace

// Returns the main-table rows as a span over the constexpr array, whose static storage keeps the
// span valid for the whole program. Rows exist for 0 to 7 and 12 to 16, so numbers 8 to 11 keep
// empty slots in the catalogue. In each row the events pair repeats the number and listeart of
// that table's Begivenhedsliste field. For example, table 1 has {8, -18}, matching its field 8
// with list kind -18, and table 5 has {9, -21}, matching its field 9.
std::span<const Tabelraekke> tabeller()
{
    return Tabeller;
}
// Returns the sixteen element-kind rows, -1 to -16, as a span over static storage. An empty search
// range here makes the constructor fall back to the kind's data range. Only kind -2 gives a design
// width; every other kind has width 0. Elementliste fields in the main tables point at these kinds
// through listeart. For example, Materiale field 7 points at -1, and Aktører fields 4 and 6 point
// at -15 and -16.
std::span<const Elementraekke> elementarter()
{
    return Elementarter;
}

} // namespace korvo::meta::katalogdata
