// The tables of an archive database. Column order is part of the schema: record windows and the
// log window read rows by ordinal position.
//
// Choices where the old layout left a name or type open:
// - materiale position 7 holds `jn` (the window shows collection links there, read from
//   tilknytninger, so any column fits);
// - opslag positions 2–21 are `omraade2` … `omraade21`, named after the area each one switches;
// - sidst_rettet positions 6–10 are `bogsamling`, `nummerserier`, `lister`, `samlinger`,
//   `stedtyper`; 11–13 `materialetyper`, `samlingstyper`, `maaleenheder`;
// - relationer: autonr, navn, unik, slettet; Adresser gets `visnummer` after the listed columns;
// - filer position 6 `Disk` text, 9 `ekstra` text, 10 `Upload` yes/no; måleenheder.faktor and
//   log.foerkode are REAL and INTEGER;
// - log is laid out autonr, tabel, felt, post, tekst, af, datering, foertekst, foerkode so that
//   the log window finds post, event, user, time and old text at positions 3–7;
// - Skabelon_materiale position 9 and Skabelon_samlinger after position 10 hold `bruger`;
// - text columns compared the Danish way carry no index, so a stock sqlite3 (which lacks the
//   DANSK collation) can still run integrity_check on the file. Indexed text is BINARY (paths,
//   codes) or NOCASE (setting types, disposition points).
#include "db/Skema.h"

namespace korvo::db {

namespace {

using T = KolonneType;

// standard is pasted verbatim after DEFAULT by type_sql, so a text default must carry its own
// quotes, as "''" does for begivenhedsindeks; an empty standard means no DEFAULT. paakraevet stays
// false.
KolonneDef k(const char *navn, KolonneType type, const char *standard = "")
{
    return {QString::fromUtf8(navn), type, QString::fromUtf8(standard)};
}

// Same as k but marks the column NOT NULL. That has no effect for Taeller, Noegle and JaNej, whose
// SQL type_sql returns before adding the suffix.
KolonneDef kraevet(const char *navn, KolonneType type, const char *standard = "")
{
    KolonneDef d = k(navn, type, standard);
    d.paakraevet = true;
    return d;
}

// The name is stored without the table prefix; ddl and tjek_skema add it through indeksnavn.
// Column order is kept because tjek_skema compares it position by position.
IndeksDef ix(const char *navn, std::initializer_list<const char *> kolonner, bool unik = false)
{
    IndeksDef d {QString::fromUtf8(navn), {}, unik};
    for (const char *c : kolonner)
        d.kolonner << QString::fromUtf8(c);
    return d;
}

// Positions: autonr 0, navn 1, omraade2 at 2 through omraade21 at 21, then over 22, nr 23 and
// slettet 24, for 25 columns in all.
std::vector<KolonneDef> opslag_kolonner()
{
    std::vector<KolonneDef> v {k("autonr", T::Taeller), k("navn", T::Tekst)};
    for (int omr = 2; omr <= 21; ++omr)
        v.push_back({QStringLiteral("omraade%1").arg(omr), T::JaNej, {}});
    v.push_back(k("over", T::Lang, "0"));
    v.push_back(k("nr", T::Lang, "0"));
    v.push_back(k("slettet", T::JaNej));
    return v;
}

// Shared by log, log_slettet and log_slettet2, so the three tables have one layout, column for
// column.
std::vector<KolonneDef> log_kolonner()
{
    return {k("autonr", T::Taeller), k("tabel", T::Heltal),   k("felt", T::Heltal),
            k("post", T::Lang),      k("tekst", T::Lang),     k("af", T::Lang),
            k("datering", T::Dato),  k("foertekst", T::Memo), k("foerkode", T::Lang)};
}

// The aggregate initialisers below fill TabelDef in member order: navn, kolonner, indekser,
// skygge, faste. Members left out keep their defaults: no shadow, faste -1 (all positions fixed)
// and no composite key. Vector order is the order in which tjek_skema reports tables.
std::vector<TabelDef> byg_skema()
{
    std::vector<TabelDef> s;

    // ---- Main records (positions fixed) ----
    s.push_back({QStringLiteral("Journaler"),
                 {k("autonr", T::Taeller), k("Journalaar", T::Lang), k("Journalnummer", T::Lang),
                  k("Bemaerkninger", T::Memo), k("Begivenheder", T::Memo), k("bruger", T::Lang, "0")},
                 {ix("aar_nummer", {"Journalaar", "Journalnummer"}), ix("bruger", {"bruger"})},
                 true,
                 5});
    // faste 9 fixes autonr through Begivenheder at positions 0–8; museumsnr, sagsnr, sagsbogstav,
    // bruger and iok may follow in any order.
    s.push_back({QStringLiteral("Materiale"),
                 {k("autonr", T::Taeller), k("Journal", T::Lang), k("Loebenummer", T::Lang), k("Navn", T::Tekst),
                  k("Beskrivelse", T::Memo), k("Bemaerkninger", T::Memo), k("Materialetype", T::Lang),
                  k("jn", T::Tekst), k("Begivenheder", T::Memo), k("museumsnr", T::Lang), k("sagsnr", T::Lang),
                  k("sagsbogstav", T::Tekst), k("bruger", T::Lang, "0"), k("iok", T::JaNej)},
                 {ix("journal", {"Journal", "Loebenummer"}), ix("materialetype", {"Materialetype"}),
                  ix("museumsnr", {"museumsnr"}), ix("bruger", {"bruger"})},
                 true,
                 9});
    // faste 8 fixes autonr through Begivenheder (positions 0–7); bruger and iok may stand in
    // either order after them.
    s.push_back({QStringLiteral("Samlinger"),
                 {k("autonr", T::Taeller), k("Samlingstype", T::Lang), k("Samlingsnummer", T::Lang),
                  k("Navn", T::Tekst), k("Beskrivelse", T::Memo), k("Bemaerkninger", T::Memo), k("Internet", T::JaNej),
                  k("Begivenheder", T::Memo), k("bruger", T::Lang, "0"), k("iok", T::JaNej)},
                 {ix("samlingstype", {"Samlingstype", "Samlingsnummer"})},
                 true,
                 8});
    // faste 4 fixes autonr, Titel, Navn and Bemaerkninger; Begivenheder and bruger may follow in
    // any order.
    s.push_back({QStringLiteral("aktorer"),
                 {k("autonr", T::Taeller), k("Titel", T::Tekst), k("Navn", T::Tekst), k("Bemaerkninger", T::Memo),
                  k("Begivenheder", T::Memo), k("bruger", T::Lang, "0")},
                 {},
                 true,
                 4});
    // faste 10 fixes every column except the last, bruger, at position 10.
    s.push_back(
        {QStringLiteral("Bogsamling"),
         {k("autonr", T::Taeller), k("forfatter", T::Tekst), k("Titel", T::Tekst), k("I_Publikation", T::Tekst),
          k("Forlag", T::Tekst), k("Udgivelsessted", T::Tekst), k("Udgivelsesaar", T::Tekst), k("ISBN", T::Tekst),
          k("Bemaerkninger", T::Memo), k("Begivenheder", T::Memo), k("bruger", T::Lang, "0")},
         {},
         true,
         10});
    // faste 13 fixes positions 0–12, autonr through Begivenheder; korvoikon, filtype and
    // fingeraftryk may follow in any order. The indexed text columns Original and fingeraftryk are
    // TekstBin, so their indexes use no DANSK collation.
    s.push_back({QStringLiteral("Filer"),
                 {k("autonr", T::Taeller), k("Arbejdskopi", T::TekstBin), k("Original", T::TekstBin), k("Sti", T::Lang),
                  k("beskrivelse", T::Memo), k("Adgang", T::Heltal, "0"), k("Disk", T::TekstBin),
                  k("arbkopi_str", T::Lang, "0"), k("henv", T::Lang, "0"), k("ekstra", T::Tekst), k("Upload", T::JaNej),
                  k("Bruger", T::Lang, "0"), k("Begivenheder", T::Memo), k("korvoikon", T::TekstBin),
                  k("filtype", T::Heltal, "0"), k("fingeraftryk", T::TekstBin)},
                 {ix("arbkopi_str", {"arbkopi_str"}), ix("henv", {"henv"}), ix("sti", {"Sti"}),
                  ix("original", {"Original"}), ix("fingeraftryk", {"fingeraftryk"})},
                 true,
                 13});

    // ---- Templates ----
    s.push_back({QStringLiteral("Skabelon_journaler"),
                 {k("autonr", T::Noegle), k("Journalaar", T::Lang), k("Journalnummer", T::Lang),
                  k("Bemaerkninger", T::Memo), k("IntervalStart", T::Lang), k("IntervalSlut", T::Lang),
                  k("Begivenheder", T::Memo), k("SKB_ekstra", T::Tekst)},
                 {}});
    // With no faste given, every column of the template tables is fixed, and no shadow is
    // generated.
    s.push_back({QStringLiteral("Skabelon_materiale"),
                 {k("autonr", T::Taeller), k("SKB_ekstra", T::Tekst), k("Loebenummer", T::Lang), k("Navn", T::Tekst),
                  k("Beskrivelse", T::Memo), k("Bemaerkninger", T::Memo), k("Materialetype", T::Lang),
                  k("IntervalStart", T::Lang), k("IntervalSlut", T::Lang), k("bruger", T::Lang, "0"),
                  k("Begivenheder", T::Memo)},
                 {ix("bruger", {"bruger"})}});
    s.push_back({QStringLiteral("Skabelon_samlinger"),
                 {k("autonr", T::Taeller), k("Samlingstype", T::Lang), k("Samlingsnummer", T::Lang),
                  k("Navn", T::Tekst), k("Beskrivelse", T::Memo), k("Bemaerkninger", T::Memo), k("Internet", T::JaNej),
                  k("SKB_ekstra", T::Tekst), k("IntervalStart", T::Lang), k("IntervalSlut", T::Lang),
                  k("Begivenheder", T::Memo), k("bruger", T::Lang, "0")},
                 {ix("bruger", {"bruger"})}});

    // ---- Elements ----
    s.push_back(
        {QStringLiteral("Elementer"),
         {k("autonr", T::Taeller), k("tabel", T::Heltal), k("post", T::Lang), k("Hovedfelt", T::Lang),
          k("Relation", T::Lang), k("Bemaerkninger", T::Memo), k("Metode", T::Lang), k("Samlet_tekst", T::Tekst),
          k("Sti", T::Tekst), k("arbejdskopi", T::Tekst), k("visnummer", T::Lang, "0"), k("sagsnr", T::Lang)},
         {ix("post", {"post", "tabel"}), ix("hovedfelt", {"tabel", "Hovedfelt"}),
          ix("metode", {"Metode", "Hovedfelt"})},
         true});
    // The record-link tables index (post, tabel) with post first; they have a shadow, but no faste
    // is given, so both the table and its shadow have every column position fixed.
    s.push_back(
        {QStringLiteral("Begivenheder"),
         {k("autonr", T::Taeller), k("tabel", T::Heltal), k("post", T::Lang), k("art", T::Lang), k("admin", T::JaNej),
          k("Adgang", T::Heltal, "0"), k("bemaerkninger", T::Memo), k("visnummer", T::Lang, "0")},
         {ix("post", {"post", "tabel"}), ix("art", {"art"})},
         true});
    s.push_back(
        {QStringLiteral("Tilknytninger"),
         {k("autonr", T::Taeller), k("tabel", T::Heltal), k("post", T::Lang), k("Samling", T::Lang),
          k("Relation", T::Lang), k("Bemaerkninger", T::Memo), k("Primaer", T::JaNej), k("visnummer", T::Lang, "0")},
         {ix("post", {"post", "tabel"}), ix("samling", {"Samling"})},
         true});
    s.push_back(
        {QStringLiteral("Adresser"),
         {k("autonr", T::Taeller), k("tabel", T::Heltal), k("post", T::Lang), k("Atype", T::Lang),
          k("Relation", T::Lang), k("hovedfelt", T::Tekst), k("bemaerkninger", T::Memo), k("visnummer", T::Lang, "0")},
         {ix("post", {"post", "tabel"})},
         true});
    // The event index text per access level (0: guests, 1: staff, 2: full text), one row each
    // for every record with events; free-text search reads the row of the reader's level.
    {
        // The table has no counter column; the key (tabel, post, niveau) allows at most one row
        // per record and level. All four columns are NOT NULL, and tekst defaults to the empty SQL
        // string.
        TabelDef b {QStringLiteral("begivenhedsindeks"),
                    {kraevet("tabel", T::Lang), kraevet("post", T::Lang), kraevet("niveau", T::Lang),
                     kraevet("tekst", T::TekstBin, "''")},
                    {}};
        // Assigned after construction because the braced initialiser above stops at indekser.
        b.primaernoegle = {QStringLiteral("tabel"), QStringLiteral("post"), QStringLiteral("niveau")};
        s.push_back(std::move(b));
    }

    // ---- Registers ----
    s.push_back({QStringLiteral("opslag"), opslag_kolonner(), {ix("over", {"over"})}});
    // The index on (System, kode) uses kode as TekstBin, matching the rule that indexed text is
    // BINARY or NOCASE.
    s.push_back({QStringLiteral("kategorier"),
                 {k("autonr", T::Taeller), k("System", T::Lang), k("kode", T::TekstBin), k("Navn", T::Tekst),
                  k("overordnet", T::Lang, "0"), k("slettet", T::JaNej)},
                 {ix("system_kode", {"System", "kode"}), ix("overordnet", {"overordnet"})}});
    s.push_back(
        {QStringLiteral("stednavne"),
         {k("autonr", T::Taeller), k("navn", T::Tekst), k("kode", T::TekstBin), k("niveau", T::Heltal),
          k("stedtype", T::Lang, "0"), k("topnr", T::Tekst), k("stednr", T::Tekst), k("off_nr", T::Tekst),
          k("alt_navn", T::Tekst), k("kvalificering", T::Tekst), k("bemaerkninger", T::Memo), k("slettet", T::JaNej)},
         {ix("kode", {"kode"})}});
    // Neither column is Taeller or Noegle and no composite key is set, so ddl writes no PRIMARY
    // KEY and SQLite gives the rows only its implicit rowid.
    s.push_back({QStringLiteral("stedknyt"),
                 {k("over", T::Lang), k("under", T::Lang)},
                 {ix("over", {"over"}), ix("under", {"under"})}});
    // The unique index on nr makes SQLite reject a second row with the same nr, although nr is not
    // the table's key.
    s.push_back({QStringLiteral("stedtyper"), {k("nr", T::Heltal), k("navn", T::Tekst)}, {ix("nr", {"nr"}, true)}});
    // dato1 and dato2 are Tal, stored as REAL, and the datoer index covers them in that order.
    s.push_back({QStringLiteral("perioder"),
                 {k("autonr", T::Taeller), k("navn", T::Tekst), k("tekst", T::Tekst), k("dato1", T::Tal),
                  k("dato2", T::Tal), k("usik1", T::JaNej), k("usik2", T::JaNej), k("startaar", T::Heltal),
                  k("slut_aar", T::Heltal), k("navngiven", T::JaNej)},
                 {ix("datoer", {"dato1", "dato2"})}});
    s.push_back({QStringLiteral("materialetyper"),
                 {k("autonr", T::Taeller), k("typebogstav", T::Tekst), k("betegnelse", T::Tekst),
                  k("overordnet", T::Lang, "0"), k("slettet", T::JaNej)},
                 {}});
    s.push_back({QStringLiteral("samlingstyper"),
                 {k("autonr", T::Taeller), k("typebogstav", T::Tekst), k("betegnelse", T::Tekst),
                  k("overordnet", T::Lang, "0"), k("slettet", T::JaNej)},
                 {}});
    s.push_back({QStringLiteral("adressetyper"), {k("autonr", T::Taeller), k("navn", T::Tekst)}, {}});
    // The table name contains a non-ASCII letter and passes through QStringLiteral, while the
    // sidst_rettet column for it is spelled maaleenheder.
    s.push_back({QStringLiteral("måleenheder"),
                 {k("autonr", T::Taeller), k("navn", T::Tekst), k("gruppe", T::Heltal, "0"), k("grundenhed", T::JaNej),
                  k("faktor", T::Tal, "1")},
                 {ix("gruppe", {"gruppe"})}});
    s.push_back({QStringLiteral("nummerserier"),
                 {k("autonr", T::Taeller), k("beskrivelse", T::Tekst), k("kode", T::TekstBin), k("unik", T::JaNej),
                  k("slettet", T::JaNej)},
                 {}});
    s.push_back({QStringLiteral("filstier"),
                 {k("autonr", T::Taeller), k("sti", T::TekstBin), k("disk", T::TekstBin)},
                 {ix("sti_disk", {"sti", "disk"}), ix("navn", {"sti"})}});
    // Noegle writes plain INTEGER PRIMARY KEY without AUTOINCREMENT, as the numbers here are
    // supplied by the program.
    s.push_back({QStringLiteral("logopslag"), {k("autonr", T::Noegle), k("navn", T::Tekst)}, {}});
    s.push_back({QStringLiteral("tabelnavne"), {k("autonr", T::Noegle), k("navn", T::Tekst)}, {}});
    s.push_back({QStringLiteral("relationer"),
                 {k("autonr", T::Noegle), k("navn", T::Tekst), k("unik", T::JaNej), k("slettet", T::JaNej)},
                 {}});

    // ---- Users, settings, runs ----
    s.push_back({QStringLiteral("Brugere"),
                 {k("autonr", T::Taeller),
                  k("Navn", T::Tekst),
                  k("Initialer", T::Tekst),
                  k("kodeord", T::TekstBin),
                  k("Bemaerkninger", T::Memo),
                  k("Rettigheder", T::Heltal, "0"),
                  k("skjult", T::JaNej),
                  k("modus", T::JaNej),
                  k("Bekraeftelser", T::Heltal, "0"),
                  k("HjaelpenFlytterMed", T::JaNej),
                  k("netvaerk", T::JaNej),
                  k("BrugerFarveskema", T::Tekst),
                  k("Farveskema", T::Heltal, "0"),
                  k("stedvisning", T::Byte, "0"),
                  k("Materialetype", T::Lang, "0"),
                  k("AutoMaterialetype", T::JaNej),
                  k("Samlingstype", T::Lang, "0"),
                  k("Autosamlingstype", T::JaNej),
                  k("baggrundsfarve", T::Heltal),
                  k("tilknyt_kvalitet", T::Heltal),
                  k("BilledMax", T::Heltal),
                  k("ekstern_viser", T::TekstBin),
                  k("kopi_andre", T::Byte, "0"),
                  k("viser_prefix", T::TekstBin),
                  k("viser_suffix", T::TekstBin),
                  k("SkjulFil", T::JaNej),
                  k("fremtid", T::JaNej),
                  k("fortid", T::Tal, "0"),
                  k("vinduesopsaetning", T::Tekst),
                  k("browserValgtFiltype", T::Heltal),
                  k("browserVindueVenstre", T::Tal),
                  k("browserVindueTop", T::Tal),
                  k("browserVindueBredde", T::Tal),
                  k("browserVindueHoejde", T::Tal)},
                 {},
                 false,
                 6});
    // Brugere above has faste 6, so positions 0–5 (autonr through skjult) are fixed. Type here is
    // TekstNocase with a plain, non-unique index.
    s.push_back({QStringLiteral("brugeroplysninger"),
                 {k("Autonr", T::Taeller), k("Type", T::TekstNocase), k("Bruger", T::Lang, "0"),
                  k("Indstilling", T::Memo), k("Slettet", T::JaNej)},
                 {ix("Bruger", {"Bruger"}), ix("Type", {"Type"}), ix("Slettet", {"Slettet"})}});
    s.push_back({QStringLiteral("logon"),
                 {k("Autonr", T::Taeller), k("logind", T::Dato), k("maskine", T::Tekst), k("Bruger", T::Lang),
                  k("logud", T::Dato)},
                 {}});
    s.push_back({QStringLiteral("bogmaerker"),
                 {k("autonr", T::Taeller), k("bruger", T::Lang), k("tabel", T::Heltal), k("idnummer", T::Lang),
                  k("beskrivelse", T::Tekst)},
                 {ix("bruger", {"bruger", "tabel"})}});
    // Like stedknyt, Soegninger has no key column, so ddl writes no PRIMARY KEY.
    s.push_back({QStringLiteral("Soegninger"),
                 {k("bruger", T::Lang), k("tabel", T::Heltal), k("felt", T::Heltal), k("box", T::Heltal),
                  k("tekst", T::Tekst), k("sidst", T::JaNej)},
                 {ix("bruger", {"bruger", "tabel"})}});
    // Fourteen Dato columns with no key, each named after the register it stamps.
    s.push_back({QStringLiteral("sidst_rettet"),
                 {k("brugere", T::Dato), k("opslag", T::Dato), k("perioder", T::Dato), k("kategorier", T::Dato),
                  k("stednavne", T::Dato), k("aktorer", T::Dato), k("bogsamling", T::Dato), k("nummerserier", T::Dato),
                  k("lister", T::Dato), k("samlinger", T::Dato), k("stedtyper", T::Dato), k("materialetyper", T::Dato),
                  k("samlingstyper", T::Dato), k("maaleenheder", T::Dato)},
                 {}});

    // ---- Change tracking ----
    s.push_back({QStringLiteral("log"), log_kolonner(), {ix("post", {"post", "tabel"}), ix("datering", {"datering"})}});
    // These two are built from log_kolonner, not by the shadow loop below, so their autonr keeps
    // Taeller and stays INTEGER PRIMARY KEY AUTOINCREMENT.
    s.push_back({QStringLiteral("log_slettet"), log_kolonner(), {ix("post", {"post", "tabel"})}});
    s.push_back({QStringLiteral("log_slettet2"), log_kolonner(), {ix("post", {"post", "tabel"})}});

    // ---- Disposition lists ----
    s.push_back({QStringLiteral("lister"),
                 {k("autonr", T::Lang, "0"), k("dispositionspunkt", T::TekstNocase), k("Status", T::Heltal, "1"),
                  k("Felt1", T::Tekst), k("Felt2", T::Tekst), k("Felt3", T::Tekst), k("Felt4", T::Tekst),
                  k("StedKat", T::Byte, "0")},
                 {ix("dispositionspunkt", {"dispositionspunkt"}, true)}});

    // ---- File clean-up ----
    s.push_back({QStringLiteral("opryd_stier"),
                 {k("autonr", T::Noegle), k("sti", T::TekstBin), k("disk", T::TekstBin)},
                 {ix("sti_disk", {"sti", "disk"})}});
    // Non-ASCII column names such as størrelse pass through k, which decodes them with
    // QString::fromUtf8.
    s.push_back({QStringLiteral("opryd_filer"),
                 {k("autonr", T::Noegle), k("grundsti", T::Lang), k("sti", T::Lang), k("korvofil", T::Lang, "0"),
                  k("oprydikon", T::TekstBin), k("status", T::Lang, "0"), k("ikon", T::JaNej), k("filtype", T::Heltal),
                  k("filnavn", T::TekstBin), k("fildato", T::Dato), k("størrelse", T::Lang), k("tjekket", T::JaNej)},
                 {ix("filnavn", {"filnavn"}), ix("fuld_sti", {"sti", "filnavn"}), ix("korvofil", {"korvofil"})}});

    // Shadow tables: the same columns in the same order; the key is a plain number there.
    const size_t antal = s.size();
    // The bound is fixed before the loop, so the shadows appended inside it are never visited.
    // Indexing by position rather than with references or iterators matters because push_back may
    // reallocate the vector. Ten tables set skygge.
    for (size_t i = 0; i < antal; ++i) {
        if (!s[i].skygge)
            continue;
        // The shadow copies the columns and faste of its table. Its name becomes e.g.
        // "Materiale_slettet", and its only index is a non-unique one on autonr, named
        // "Materiale_slettet_autonr" by ddl. skygge is false, so a shadow never gets a shadow of
        // its own.
        TabelDef skygge {
            s[i].navn + QStringLiteral("_slettet"), s[i].kolonner, {ix("autonr", {"autonr"})}, false, s[i].faste};
        for (KolonneDef &c : skygge.kolonner) {
            // Turning Taeller into Lang makes type_sql write plain INTEGER, so in the shadow
            // autonr is neither a key nor AUTOINCREMENT, and the same number may occur more than
            // once.
            if (c.type == T::Taeller)
                c.type = T::Lang;
        }
        s.push_back(std::move(skygge));
    }
    // Shadows stand after all other tables in the returned order.
    return s;
}

} // namespace

const std::vector<TabelDef> &skema()
{
    // The schema is built once, on the first call; C++ makes that initialisation of a
    // function-local static thread-safe. The same vector then backs every reference and pointer
    // handed out by skema, find_tabel and find_kolonne.
    static const std::vector<TabelDef> s = byg_skema();
    return s;
}

} // namespace korvo::db
