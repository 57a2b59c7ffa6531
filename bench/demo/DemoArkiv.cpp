/*
 * Fills a newly created database with a demo archive that is decided by its settings. It writes
 * staff, journals with accession events, collections, and material in transactions of 20,000 rows,
 * then actors and books, then registers, rich event sets, reference texts, a creation log, the
 * index and planner statistics. Every random choice comes from one splitmix64 generator seeded
 * from the settings and used in a fixed order, so adding, removing or reordering a draw anywhere
 * changes everything drawn after it. lav_demo_database creates the file, fills it with synchronous
 * writes off, and deletes the file if filling throws.
 */
#include "demo/DemoArkiv.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/NyDatabase.h"
#include "elements/Elementarter.h"
#include "elements/Indekstekst.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace korvo::demo {

namespace {

// splitmix64: small, fast and the same on every platform (std distributions are not).
class Tilfaeldig
{
public:
    // The seed is the whole starting state, so one seed always yields one sequence.
    explicit Tilfaeldig(std::uint64_t seed)
        : m_tilstand(seed)
    {
    }
    // Each call advances the state by a fixed step and mixes a copy, so the n-th value depends
    // only on the seed and on n.
    std::uint64_t naeste()
    {
        std::uint64_t z = (m_tilstand += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The remainder of the next value gives 0 … n−1, so n must be above zero.
    int under(int n) { return int(naeste() % std::uint64_t(n)); }
    // Draws one entry of a fixed list; for example, with N = 24 it takes index 0 … 23.
    template<size_t N> const char *vaelg(const std::array<const char *, N> &a) { return a[size_t(under(int(N)))]; }

private:
    std::uint64_t m_tilstand;
};

// Resizing or reordering these lists changes which text a given draw yields, so the same seed
// would then produce a different archive.
const std::array<const char *, 24> fornavne = {
    "Anna", "Karen", "Marie", "Kirsten", "Hanne", "Mette", "Inger",  "Else",   "Ellen", "Ida",       "Sofie", "Birthe",
    "Jens", "Niels", "Søren", "Peter",   "Hans",  "Lars",  "Jørgen", "Anders", "Poul",  "Christian", "Ole",   "Morten"};
const std::array<const char *, 20> efternavne
    = {"Jensen",   "Nielsen",   "Hansen",    "Pedersen", "Andersen",  "Christensen", "Larsen",
       "Sørensen", "Rasmussen", "Jørgensen", "Petersen", "Madsen",    "Kristensen",  "Olsen",
       "Thomsen",  "Poulsen",   "Johansen",  "Møller",   "Mortensen", "Knudsen"};
const std::array<const char *, 12> titler
    = {"gårdejer", "husmand",          "smed",       "lærer",  "købmand",       "skomager", "præst",
       "bager",    "sognerådsformand", "jordemoder", "tømrer", "mejeribestyrer"};
const std::array<const char *, 18> steder = {
    "Vesterby",  "Østrup",   "Nørre Søby", "Sønderå", "Kirkeby",  "Bøgelund", "Ålstrup",   "Lindved",    "Hvidbjerg",
    "Skovsgård", "Fjelsted", "Rødding",    "Havnsø",  "Egebjerg", "Mølleå",   "Æblehaven", "Grønnegade", "Strandvejen"};
const std::array<const char *, 16> genstande = {
    "Kaffekværn", "Høstkniv",  "Dåbskjole", "Kakkelovn",  "Mælkejunge", "Skolebænk",  "Strikkepind", "Petroleumslampe",
    "Brudekiste", "Spinderok", "Plovjern",  "Kirkebøsse", "Lommeur",    "Sparebøsse", "Tinkrus",     "Vævestol"};
const std::array<const char *, 14> arkivalier = {
    "Forhandlingsprotokol", "Regnskabsbog", "Medlemsliste", "Skøde",      "Brevsamling", "Dagbog",      "Lejekontrakt",
    "Skoleprotokol",        "Fæstebrev",    "Kontrabog",    "Indbydelse", "Vedtægter",   "Mødereferat", "Erindringer"};
const std::array<const char *, 12> motiver
    = {"Gadeparti",       "Konfirmationsbillede", "Høstarbejde",       "Skoleklasse",
       "Bryllupsbillede", "Brugsforeningen",      "Jernbanestationen", "Mejeriet",
       "Havnen",          "Forsamlingshuset",     "Sportsstævne",      "Luftfoto"};
const std::array<const char *, 10> foreninger
    = {"Gymnastikforening", "Husmandsforening", "Brugsforening", "Sangforening", "Skytteforening",
       "Borgerforening",    "Ungdomsforening",  "Mejeriselskab", "Vandværk",     "Menighedsråd"};
const std::array<const char *, 10> tilstande = {"Velbevaret.",
                                                "Let slidt.",
                                                "Mindre skader på kanten.",
                                                "Restaureret.",
                                                "Falmet.",
                                                "Med påskrift på bagsiden.",
                                                "Rester af original bemaling.",
                                                "Mangler låg.",
                                                "Indbundet i skind.",
                                                "Skrøbelig, håndteres varsomt."};

// Uses two draws, one from each list, joined by a space.
QString navn(Tilfaeldig &r)
{
    return QString::fromUtf8(r.vaelg(fornavne)) + QLatin1Char(' ') + QString::fromUtf8(r.vaelg(efternavne));
}

// The registers the elements point into, and the keys the demo drew them under.
struct Registre
{
    // Keys of the register rows that the elements point into. Files with access 0 or 1 go in
    // filer_fri and the others in filer_lukket.
    QList<qint64> perioder, steder, kategorier, filer_fri, filer_lukket;
    qint64 serie = 0;
    int aktorer = 0, boeger = 0, materiale = 0;
};

// Writes periods, the place tree, a category system, a number series and file rows, in that order,
// and returns their keys together with the record counts that later draws range over.
Registre lav_registre(db::Database &db, Tilfaeldig &r, int aktorer, int boeger, int materiale)
{
    Registre g;
    g.aktorer = aktorer;
    g.boeger = boeger;
    g.materiale = materiale;
    struct Periode
    {
        const char *navn, *tekst;
        double dato1, dato2;
    };
    // Named periods whose name differs from the text, and plain datings.
    const std::array<Periode, 8> perioder {{{"", "1920", 1920, 1920.1231},
                                            {"Besættelsen", "1940-1945", 1940.0409, 1945.0505},
                                            {"", "ca. 1900", 1895, 1905.1231},
                                            {"Middelalderen", "1050-1536", 1050, 1536.1231},
                                            {"", "1.5.1911", 1911.0501, 1911.0501},
                                            {"Genforeningen", "1920", 1920.0709, 1920.0709},
                                            {"", "1870-1890", 1870, 1890.1231},
                                            {"", "før 1850", 0, 1850}}};
    // One prepared insert is reused for all eight periods. Each row goes through bind_alle, trin
    // and nulstil, and the key is read before the next insert.
    db::Saetning p(db,
                   QStringLiteral("INSERT INTO perioder (navn, tekst, dato1, dato2, startaar, slut_aar, navngiven) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    for (const Periode &x : perioder) {
        // startaar and slut_aar are the whole years of the dates; for example, 1940.0409 gives
        // 1940. navngiven is 1 only when the name's first character is not the terminator, so the
        // empty names give 0.
        p.bind_alle({QString::fromUtf8(x.navn), QString::fromUtf8(x.tekst), x.dato1, x.dato2, int(std::floor(x.dato1)),
                     int(std::floor(x.dato2)), *x.navn ? 1 : 0});
        p.trin();
        p.nulstil();
        g.perioder << db.seneste_autonr();
    }
    // Places under one municipality: parishes (7) directly, localities (8) under the first parish;
    // every place on its path of ancestors (kode) with its parent link.
    db.udfoer(QStringLiteral("INSERT INTO stednavne (navn, kode, niveau, stedtype) VALUES ('Europa', '.', 1, 0)"));
    // The root place, whose kode is just ".".
    const qint64 europa = db.seneste_autonr();
    // kode holds a place's ancestors as keys between dots. If Europa gets key 1, Danmark 2 and the
    // municipality 3, then Danmark's kode is ".1.", the municipality's is ".1.2." and its parishes
    // get ".1.2.3.".
    QString stedsti = QStringLiteral(".%1.").arg(europa);
    qint64 over = europa;
    // Inserts one place, links it under its parent in stedknyt, and returns the new key.
    const auto nyt_sted = [&](const QString &navn, int niveau, const QString &kode, qint64 foraelder) {
        db.udfoer(QStringLiteral("INSERT INTO stednavne (navn, kode, niveau, stedtype) VALUES (?1, ?2, ?3, 0)"),
                  {navn, kode, niveau});
        const qint64 nr = db.seneste_autonr();
        db.udfoer(QStringLiteral("INSERT INTO stedknyt (over, under) VALUES (?1, ?2)"), {foraelder, nr});
        return nr;
    };
    // Danmark is at level 2 under Europa, and the municipality is at level 6 under Danmark. Each
    // new key is appended to the path before the next level.
    for (const auto &[navn, niveau] : {std::pair {"Danmark", 2}, std::pair {"Egebjerg Kommune", 6}}) {
        over = nyt_sted(QString::fromUtf8(navn), niveau, stedsti, over);
        stedsti += QStringLiteral("%1.").arg(over);
    }
    const qint64 kommune = over;
    const QString kommunesti = stedsti;
    qint64 foerste_sogn = 0;
    QList<std::pair<const char *, int>> lokaliteter;
    for (const char *sted : steder) {
        // One draw per place decides parish (7) or locality (8). Localities wait in a list until
        // the first parish's key is known.
        const int niveau = 7 + r.under(2);
        if (niveau == 8) {
            lokaliteter << std::pair {sted, niveau};
            continue;
        }
        const qint64 nr = nyt_sted(QString::fromUtf8(sted), 7, kommunesti, kommune);
        if (!foerste_sogn)
            foerste_sogn = nr;
        g.steder << nr;
    }
    // Localities hang under the first parish, so their kode is the municipality path plus that
    // parish's key.
    for (const auto &[sted, niveau] : lokaliteter)
        g.steder << nyt_sted(QString::fromUtf8(sted), niveau, kommunesti + QStringLiteral("%1.").arg(foerste_sogn),
                             foerste_sogn);
    // A category system (its root row has no code) that shows codes, and its categories.
    db.udfoer(QStringLiteral("INSERT INTO kategorier (System, kode, Navn, overordnet) VALUES (1, '', 'Emneord', 0)"));
    // The system's root row; every category below points to it through overordnet (?1).
    const qint64 system = db.seneste_autonr();
    const std::array<const char *, 6> emner {"Landbrug", "Skole", "Kirke", "Handel", "Håndværk", "Foreningsliv"};
    db::Saetning k(db,
                   QStringLiteral("INSERT INTO kategorier (System, kode, Navn, overordnet) VALUES (1, ?2, ?3, ?1)"));
    for (size_t i = 0; i < emner.size(); ++i) {
        // Codes come from i / 3 and i % 3: i = 0 gives "1.1", and i = 4 gives "2.2".
        k.bind_alle({system, QStringLiteral("%1.%2").arg(1 + i / 3).arg(1 + i % 3), QString::fromUtf8(emner[i])});
        k.trin();
        k.nulstil();
        g.kategorier << db.seneste_autonr();
    }
    // The series key is used as the head field of every number reference.
    db.udfoer(QStringLiteral("INSERT INTO nummerserier (beskrivelse, kode, unik) VALUES ('Negativnr.', 'N', 1)"));
    g.serie = db.seneste_autonr();
    // File rows for attachments (the archive holds no real files): every access level 0 … 4.
    db.udfoer(QStringLiteral("INSERT INTO filstier (sti, disk) VALUES ('Billeder/Scanninger/', 'ARKIV1')"));
    const qint64 sti = db.seneste_autonr();
    db::Saetning f(db,
                   QStringLiteral("INSERT INTO Filer (Arbejdskopi, Original, Sti, beskrivelse, Adgang, Disk, henv, "
                                  "ekstra) VALUES (?1, ?2, ?3, ?4, ?5, 'ARKIV1', 0, ?6)"));
    // i % 5 gives each access level 0 … 4 twice. Level 3 rows are pdf files without extra text,
    // and the rest are jpg with "600 dpi". For example, i = 3 gives working copy "2003/103.pdf"
    // and original "scan103.pdf".
    for (int i = 0; i < 10; ++i) {
        const int adgang = i % 5;
        const bool billede = adgang != 3;
        const QString motiv = QString::fromUtf8(r.vaelg(motiver));
        const QString sted_navn = QString::fromUtf8(r.vaelg(steder));
        f.bind_alle(
            {QStringLiteral("%1/%2.%3")
                 .arg(2000 + i)
                 .arg(100 + i)
                 .arg(billede ? QStringLiteral("jpg") : QStringLiteral("pdf")),
             QStringLiteral("scan%1.%2").arg(100 + i).arg(billede ? QStringLiteral("tif") : QStringLiteral("pdf")), sti,
             QStringLiteral("%1, %2").arg(motiv, sted_navn), adgang, billede ? QStringLiteral("600 dpi") : QString()});
        f.trin();
        f.nulstil();
        (adgang <= 1 ? g.filer_fri : g.filer_lukket) << db.seneste_autonr();
    }
    return g;
}

// Draws one entry of a key list, so the list must not be empty.
template<typename T> T vaelg(Tilfaeldig &r, const QList<T> &l)
{
    return l.at(r.under(int(l.size())));
}

// Events and elements on one record: every element kind and every event access level, drawn
// from the seed.
class Begivenhedsskriver
{
public:
    // Both inserts are prepared once here and reused for every event and element the writer adds.
    Begivenhedsskriver(db::Database &db, Tilfaeldig &r, const Registre &g)
        : m_db(db)
        , m_r(r)
        , m_g(g)
        , m_b(db,
              QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, admin, Adgang, bemaerkninger, visnummer) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"))
        , m_e(db,
              QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Metode, Samlet_tekst, Sti, "
                             "arbejdskopi, Bemaerkninger, visnummer) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"))
    {
    }

    // The whole set on a main record.
    void fuld(int tabel, qint64 post, int art)
    {
        // Must come first, so the new events are numbered after those the record already has.
        foerste(tabel, post);
        using namespace elements;
        // "Fundet af" and "Tilstand" render as captions of a structured remark.
        const qint64 fremstilling = begivenhed(
            tabel, post, art, false, 0,
            m_r.under(3) == 0
                ? QStringLiteral("Fundet af: %1\nTilstand: god").arg(QString::fromUtf8(m_r.vaelg(efternavne)))
                : QString());
        // One draw per statement: the order of a call's arguments is the compiler's, the file is not.
        const qint64 periode = vaelg(m_r, m_g.perioder);
        element(Datering, fremstilling, periode, 9, m_r.under(2) ? 18 : 1);
        element(Stedsangivelse, fremstilling, vaelg(m_r, m_g.steder), 12);
        element(Kategori, fremstilling, vaelg(m_r, m_g.kategorier), 15);
        element(Deltager, fremstilling, 1 + m_r.under(m_g.aktorer), 25, 27);
        // cm runs 5 … 204. The combined text is metres in Danish form and Sti holds the
        // centimetres; for example, cm = 125 gives "1,25" and "125".
        const int cm = 5 + m_r.under(200);
        element(Maal, fremstilling, 2, 37, 4, QLocale(QLocale::Danish).toString(cm / 100.0), QString::number(cm),
                m_r.under(2) ? QStringLiteral("ca.") : QString());
        // One draw is used for both texts, so they always agree.
        const QString stk = QString::number(1 + m_r.under(4));
        element(Maal, fremstilling, 0, 35, 1, stk, stk);

        const qint64 brug = begivenhed(tabel, post, 4, false, 1, QStringLiteral("Udlånt til udstilling."));
        // The text carries both quote characters and an ampersand.
        element(Tekst, brug, 0, 34, 34, QStringLiteral("\"Til minde om %1\" & 'tak'").arg(navn(m_r)));
        const int bog = 1 + m_r.under(m_g.boeger);
        // The page number goes into the element's remark, with the book key as the head field.
        element(Boghenvisning, brug, bog, 33, 0, {}, {}, {}, QStringLiteral("s. %1").arg(1 + m_r.under(300)));
        element(Webhenvisning, brug, 0, 32, 0, QStringLiteral("Sognets hjemmeside"),
                QStringLiteral("https://sogn.example.dk/historie?side=%1&sprog=da").arg(m_r.under(50)));
        element(Webhenvisning, brug, 0, 32, 0, QStringLiteral("Kort over matriklen"),
                QStringLiteral("ftp://kort.example.dk/matrikel/%1.tif").arg(m_r.under(900)));

        const qint64 reg = begivenhed(tabel, post, 7, true, 2, QStringLiteral("Registreret ved gennemgang."));
        element(Medarbejder, reg, 2 + m_r.under(2), 21, 23);
        // Skipped when the archive has no material, because under(0) would divide by zero.
        if (m_g.materiale > 0) {
            const int henvist = 1 + m_r.under(m_g.materiale);
            element(Posthenvisning, reg, henvist, m_r.under(3), 1);
        }
        // nr runs 1000 … 9999. It is the element's relation and also the text after "N"; for
        // example, 4711 gives "N4711".
        const int nr = 1000 + m_r.under(9000);
        element(Nummerhenvisning, reg, m_g.serie, nr, 0, QStringLiteral("N%1").arg(nr));

        // Every other record keeps its files confidential; the first one does.
        const qint64 filer = begivenhed(tabel, post, 292, true, m_antal++ % 2 == 0 ? 3 : 0, {});
        // Each full set references one open file and one restricted file.
        element(Filhenvisning, filer, vaelg(m_r, m_g.filer_fri), 295, 0, {}, QStringLiteral("Set fra vejen"));
        element(Filhenvisning, filer, vaelg(m_r, m_g.filer_lukket), 295, 0, {}, QStringLiteral("Bagsiden"));
    }

    // One event of an art with a dating and a place: what most records carry.
    void enkel(int tabel, qint64 post, int art, int adgang)
    {
        // Reads the current last display number first, as fuld does.
        foerste(tabel, post);
        const qint64 b = begivenhed(tabel, post, art, adgang > 0, adgang, {});
        element(elements::Datering, b, vaelg(m_r, m_g.perioder), 1, 1);
        element(elements::Stedsangivelse, b, vaelg(m_r, m_g.steder), 11);
    }

private:
    // New events go after those the record has.
    void foerste(int tabel, qint64 post)
    {
        // coalesce turns an event-free record into 0, so its first event gets 1. Material that
        // already has its event numbered 1 gets 2 next.
        m_visnummer = int(m_db.vaerdi(QStringLiteral("SELECT coalesce(max(visnummer), 0) FROM Begivenheder "
                                                     "WHERE tabel = ?1 AND post = ?2"),
                                      {tabel, post})
                              .toLongLong());
    }

    // Pre-increments the display number and resets the element count, so elements are numbered
    // from 1 within each event. An empty remark is stored as NULL. Returns the new event's key.
    qint64 begivenhed(int tabel, qint64 post, int art, bool admin, int adgang, const QString &bem)
    {
        m_b.bind_alle(
            {tabel, post, art, admin ? 1 : 0, adgang, bem.isEmpty() ? QVariant() : QVariant(bem), ++m_visnummer});
        m_b.trin();
        m_b.nulstil();
        m_elementnr = 0;
        return m_db.seneste_autonr();
    }

    // Empty texts are bound as NULL, and each element takes the next display number within its
    // event.
    void element(int art, qint64 i_begivenhed, qint64 hovedfelt, qint64 relation, qint64 metode = 0,
                 const QString &samlet = {}, const QString &sti = {}, const QString &arbejdskopi = {},
                 const QString &bem = {})
    {
        const auto tekst = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        m_e.bind_alle({art, i_begivenhed, hovedfelt, relation, metode, tekst(samlet), tekst(sti), tekst(arbejdskopi),
                       tekst(bem), ++m_elementnr});
        m_e.trin();
        m_e.nulstil();
    }

    db::Database &m_db;
    Tilfaeldig &m_r;
    // The writer holds references only, so the database, generator and registers must outlive it.
    const Registre &m_g;
    db::Saetning m_b, m_e;
    int m_visnummer = 0;
    int m_elementnr = 0;
    // Counts fuld calls across all tables; even counts give the file event access 3.
    int m_antal = 0;
};

// The log rows a registration leaves when a journal, material or collection is created (code 5 on
// the whole record), by the staff, on dates spread over the years: what the statistics count.
// Journals in their own year, material within weeks of its journal, collections at any time.
// Drawn last, so that the records themselves are the same as without the log.
void skriv_oprettelser(db::Database &db, Tilfaeldig &r)
{
    // No log date is later than this; tid clamps any later day to it.
    const QDate sidste(2026, 11, 30);
    QList<qint64> brugere;
    {
        // Only staff with rights above zero sign entries; if there are none, key 1 is used.
        db::Saetning b(db, QStringLiteral("SELECT autonr FROM Brugere WHERE Rettigheder > 0 ORDER BY autonr"));
        while (b.trin())
            brugere << b.heltal(0);
    }
    if (brugere.isEmpty())
        brugere << 1;
    // One draw per statement, as above.
    const auto tid = [&](const QDate &dag) {
        // Hours 8 … 15, with whole minutes and seconds.
        const int time = 8 + r.under(8);
        const int minut = r.under(60);
        const int sekund = r.under(60);
        return QDateTime(std::min(dag, sidste), QTime(time, minut, sekund))
            .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    };
    // Every row is written with felt −1 and tekst 5.
    db::Saetning log(
        db,
        QStringLiteral("INSERT INTO log (tabel, post, felt, af, datering, tekst) VALUES (?1, ?2, -1, ?3, ?4, "
                       "5)"));
    // Makes one draw for the signer; the caller's tid() supplies the date.
    const auto skriv = [&](int tabel, qint64 post, const QString &datering) {
        log.bind_alle({tabel, post, vaelg(r, brugere), datering});
        log.trin();
        log.nulstil();
    };
    // Keeps each journal's log day, so its material can be dated after it.
    QHash<qint64, QDate> journaldag;
    db.transaktion([&] {
        db::Saetning j(db, QStringLiteral("SELECT autonr, Journalaar FROM Journaler ORDER BY autonr"));
        while (j.trin()) {
            const int maaned = 1 + r.under(12);
            // Room after it for the journal's material, which follows within six weeks.
            const QDate dag = std::min(QDate(int(j.heltal(1)), maaned, 1 + r.under(28)), sidste.addDays(-43));
            journaldag.insert(j.heltal(0), dag);
            skriv(0, j.heltal(0), tid(dag));
        }
        db::Saetning sa(db, QStringLiteral("SELECT autonr FROM Samlinger ORDER BY autonr"));
        while (sa.trin())
            skriv(2, sa.heltal(0), tid(QDate(1975, 1, 1).addDays(r.under(int(QDate(1975, 1, 1).daysTo(sidste))))));
    });
    // All material keys are read first, and the log is written afterwards in batches.
    QList<std::pair<qint64, qint64>> materiale;
    {
        db::Saetning m(db, QStringLiteral("SELECT autonr, Journal FROM Materiale ORDER BY autonr"));
        while (m.trin())
            materiale.append({m.heltal(0), m.heltal(1)});
    }
    // Each transaction covers 20,000 material rows.
    const qsizetype parti = 20000;
    for (qsizetype start = 0; start < materiale.size(); start += parti) {
        db.transaktion([&] {
            for (qsizetype i = start; i < std::min(materiale.size(), start + parti); ++i) {
                const auto &[nr, journal] = materiale.at(i);
                // A journal that is missing from the map falls back to the capped day.
                skriv(1, nr, tid(journaldag.value(journal, sidste.addDays(-43)).addDays(1 + r.under(42))));
            }
        });
    }
}

} // namespace

// Counts follow from the material count. For example, 500,000 gives 125,000 journals, 12,500
// collections, 50,000 actors and 10,000 books; 0 gives 1, 4, 10 and 10.
void fyld_demo_arkiv(db::Database &db, const DemoIndstillinger &ind, const std::function<void(int)> &fremdrift)
{
    Tilfaeldig r(ind.seed);
    const int antal_materiale = std::max(0, ind.materiale);
    const int antal_journaler = std::max(1, antal_materiale / 4);
    const int foerste_aar = 1975;
    const int sidste_aar = 2026;
    const int antal_samlinger = std::max(4, antal_materiale / 40);
    const int antal_aktorer = std::max(10, antal_materiale / 10);
    const int antal_boeger = std::max(10, antal_materiale / 50);
    // Progress is reported only if a callback was given.
    auto melde = [&](int pct) {
        if (fremdrift)
            fremdrift(pct);
    };

    // Each step runs in its own transaction.
    auto trin = [&](const std::function<void()> &f) { db.transaktion(f); };

    // Staff to sign journals and the log; all without a password until their first log-in.
    trin([&] {
        db.udfoer(QStringLiteral("INSERT INTO Brugere (Navn, Initialer, kodeord, Rettigheder) VALUES "
                                 "('Karen Holm', 'KH', '', 2), ('Jens Bach', 'JB', '', 1), ('Gæst', 'G', '', 0)"));
    });

    // Journals: spread over the years, numbered from 1 within each year.
    trin([&] {
        db::Saetning s(db,
                       QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer, Bemaerkninger, Begivenheder) "
                                      "VALUES (?1, ?2, ?3, ?4)"));
        // Every journal records its accession as an event.
        db::Saetning b(db,
                       QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, Adgang, bemaerkninger, visnummer) "
                                      "VALUES (0, ?1, 2, 0, ?2, 1)"));
        const std::array<const char *, 3> modtagere = {"Karen Holm", "Jens Bach", "Administrator"};
        // Spreads the journals over 52 years. With 125,000 journals each year gets 2,403, and the
        // first 44 years get one more (52 × 2,403 + 44 = 125,000).
        const int aar_i_alt = sidste_aar - foerste_aar + 1;
        for (int aar = 0, j = 0; aar < aar_i_alt; ++aar) {
            const int her = antal_journaler / aar_i_alt + (aar < antal_journaler % aar_i_alt ? 1 : 0);
            for (int n = 1; n <= her; ++n, ++j) {
                s.bind(1, foerste_aar + aar);
                s.bind(2, n);
                s.bind(3, QStringLiteral("Modtaget fra %1, %2.").arg(navn(r), QString::fromUtf8(r.vaelg(steder))));
                const QString modtaget = QStringLiteral("Modtaget af %1").arg(QString::fromUtf8(r.vaelg(modtagere)));
                s.bind(4, QStringLiteral("Modtagelse: ") + modtaget);
                s.trin();
                s.nulstil();
                // The journal's key has to be read here, before the event insert changes the last
                // key.
                b.bind(1, db.seneste_autonr());
                b.bind(2, modtaget);
                b.trin();
                b.nulstil();
            }
        }
    });
    // Journals account for the first 5 % of progress.
    melde(5);

    trin([&] {
        db::Saetning s(
            db,
            QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn, Beskrivelse, Internet) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)"));
        for (int i = 1; i <= antal_samlinger; ++i) {
            const int type = 1 + r.under(4);
            QString n;
            switch (type) {
            case 1:
                n = QString::fromUtf8(r.vaelg(steder)) + QLatin1Char(' ') + QString::fromUtf8(r.vaelg(foreninger));
                break;
            case 3: n = navn(r) + QStringLiteral("s arkiv"); break;
            default:
                n = QString::fromUtf8(r.vaelg(motiver)) + QStringLiteral(" fra ") + QString::fromUtf8(r.vaelg(steder));
            }
            s.bind(1, type);
            s.bind(2, i);
            s.bind(3, n);
            s.bind(4, QStringLiteral("Samlet af arkivets frivillige."));
            // One collection in three is marked for the internet.
            s.bind(5, r.under(3) == 0 ? 1 : 0);
            s.trin();
            s.nulstil();
        }
    });

    // Material in batches, so 500,000 rows commit in pieces and report progress.
    {
        db::Saetning m(
            db,
            QStringLiteral(
                "INSERT INTO Materiale (Journal, Loebenummer, Navn, Beskrivelse, Bemaerkninger, Materialetype, "
                "jn, museumsnr, Begivenheder) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
        db::Saetning mb(db,
                        QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, Adgang, bemaerkninger, visnummer) "
                                       "VALUES (1, ?1, ?2, ?3, ?4, 1)"));
        db::Saetning t(db,
                       QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Relation, Primaer, visnummer) "
                                      "VALUES (1, ?1, ?2, 16, 1, 1)"));
        // Journal year and number by autonr, to write jn without reading back.
        std::vector<std::pair<int, int>> journaler;
        {
            // Indexed by journal − 1, so this relies on journal keys running 1 … N in the order
            // they are read.
            db::Saetning j(db, QStringLiteral("SELECT Journalaar, Journalnummer FROM Journaler ORDER BY autonr"));
            while (j.trin())
                journaler.emplace_back(int(j.heltal(0)), int(j.heltal(1)));
        }
        const int batch = 20000;
        // Each journal gets 1 … 7 material rows. Once the last journal is reached, it keeps all
        // the rest and its running numbers keep rising.
        int journal = 1, loebenr = 0, per_journal = 1 + r.under(7);
        for (int start = 0; start < antal_materiale; start += batch) {
            trin([&] {
                for (int i = start; i < std::min(antal_materiale, start + batch); ++i) {
                    if (loebenr >= per_journal && journal < int(journaler.size())) {
                        ++journal;
                        loebenr = 0;
                        per_journal = 1 + r.under(7);
                    }
                    ++loebenr;
                    // Type 1 is an archive item, types 2, 7 and 8 are photographs, and the rest
                    // are objects.
                    const int type = 1 + r.under(8);
                    QString n, beskrivelse;
                    const QString sted = QString::fromUtf8(r.vaelg(steder));
                    switch (type) {
                    case 1:
                        n = QString::fromUtf8(r.vaelg(arkivalier)) + QStringLiteral(" for ") + sted + QLatin1Char(' ')
                            + QString::fromUtf8(r.vaelg(foreninger));
                        beskrivelse = QStringLiteral("%1 sider, %2–%3.")
                                          .arg(10 + r.under(400))
                                          .arg(1880 + r.under(80))
                                          .arg(1960 + r.under(60));
                        break;
                    case 2:
                    case 7:
                    case 8:
                        n = QString::fromUtf8(r.vaelg(motiver)) + QStringLiteral(", ") + sted;
                        beskrivelse = QStringLiteral("Fotografi af %1, ca. %2.").arg(navn(r)).arg(1890 + r.under(120));
                        break;
                    default:
                        n = QString::fromUtf8(r.vaelg(genstande));
                        beskrivelse = QStringLiteral("Brugt af %1, %2 i %3.")
                                          .arg(navn(r), QString::fromUtf8(r.vaelg(titler)), sted);
                    }
                    const auto [aar, nr] = journaler[size_t(journal - 1)];
                    m.bind(1, journal);
                    m.bind(2, loebenr);
                    m.bind(3, n);
                    m.bind(4, beskrivelse);
                    m.bind(5, QString::fromUtf8(r.vaelg(tilstande)));
                    m.bind(6, type);
                    // jn is journal year and number followed by a dash; for example, year 1975,
                    // number 3 gives "1975/3-".
                    m.bind(7, QStringLiteral("%1/%2-").arg(aar).arg(nr));
                    m.bind(8, i + 1);
                    // Some material tells when it was made or photographed.
                    const int art = (type == 2 || type == 7 || type == 8) ? 6 : 3;
                    const bool med_begivenhed = r.under(2) == 0;
                    const QString bem
                        = QStringLiteral("%1 ca. %2")
                              .arg(art == 6 ? QStringLiteral("Fotograferet") : QStringLiteral("Fremstillet"))
                              .arg(1880 + r.under(120));
                    const QString artnavn = art == 6 ? QStringLiteral("Fotografering") : QStringLiteral("Fremstilling");
                    // Material with an event also carries its summary in its own Begivenheder
                    // column, and the rest carry NULL.
                    m.bind(9, med_begivenhed ? QVariant(artnavn + QStringLiteral(": ") + bem) : QVariant());
                    m.trin();
                    m.nulstil();
                    const qint64 mat_nr = db.seneste_autonr();
                    if (med_begivenhed) {
                        mb.bind(1, mat_nr);
                        mb.bind(2, art);
                        // One event in ten has access 1.
                        mb.bind(3, r.under(10) == 0 ? 1 : 0);
                        mb.bind(4, bem);
                        mb.trin();
                        mb.nulstil();
                    }
                    // Two rows in three are linked to a random collection numbered 1 … the
                    // collection count.
                    if (r.under(3) > 0) {
                        t.bind(1, mat_nr);
                        t.bind(2, 1 + r.under(antal_samlinger));
                        t.trin();
                        t.nulstil();
                    }
                }
            });
            // Material takes progress from 5 up to 90. For example, the first batch of 500,000
            // gives 5 + int(85 × 0.04) = 8. max(1, …) prevents division by zero when there is no
            // material.
            melde(5 + int(85.0 * std::min(antal_materiale, start + batch) / std::max(1, antal_materiale)));
        }
    }

    trin([&] {
        db::Saetning s(db, QStringLiteral("INSERT INTO aktorer (Titel, Navn, Bemaerkninger) VALUES (?1, ?2, ?3)"));
        for (int i = 0; i < antal_aktorer; ++i) {
            s.bind(1, QString::fromUtf8(r.vaelg(titler)));
            s.bind(2, navn(r));
            s.bind(3, QStringLiteral("Boede i %1.").arg(QString::fromUtf8(r.vaelg(steder))));
            s.trin();
            s.nulstil();
        }
        db::Saetning b(
            db,
            QStringLiteral("INSERT INTO Bogsamling (forfatter, Titel, Forlag, Udgivelsessted, Udgivelsesaar) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)"));
        for (int i = 0; i < antal_boeger; ++i) {
            const QString sted = QString::fromUtf8(r.vaelg(steder));
            // One book in five is written with an empty author.
            b.bind(1, r.under(5) == 0 ? QString() : navn(r));
            b.bind(2, QStringLiteral("%1 sogns historie, bind %2").arg(sted).arg(1 + r.under(4)));
            b.bind(3, QStringLiteral("Lokalhistorisk Forlag"));
            b.bind(4, sted);
            b.bind(5, QString::number(1950 + r.under(75)));
            b.trin();
            b.nulstil();
        }
        // Fixed stamps: the same settings give the same file.
        db.udfoer(QStringLiteral("UPDATE sidst_rettet SET brugere = ?1, opslag = ?1, perioder = ?1, kategorier = ?1, "
                                 "stednavne = ?1, aktorer = ?1, bogsamling = ?1, nummerserier = ?1, lister = ?1, "
                                 "samlinger = ?1, stedtyper = ?1, materialetyper = ?1, samlingstyper = ?1, "
                                 "maaleenheder = ?1"),
                  {QStringLiteral("2026-01-01 00:00:00.000")});
    });
    // Events with elements of every kind on some of each kind of record (1 in 20, the first of each
    // always), then the index texts of every record.
    trin([&] {
        // The registers are made inside this step, after all records. Their draws therefore come
        // after every record draw, and keys 1 … the counts already exist for the elements to point
        // at.
        const Registre g = lav_registre(db, r, antal_aktorer, antal_boeger, antal_materiale);
        Begivenhedsskriver b(db, r, g);
        // The first record of each table always gets the full set, and about 1 in 20 of the others
        // do. Of the remaining records, 1 in 4 get a single event with access 0 … 3.
        const auto rige = [&](int tabel, int antal, int art) {
            for (int i = 1; i <= antal; ++i) {
                if (i == 1 || r.under(20) == 0)
                    b.fuld(tabel, i, art);
                else if (r.under(4) == 0)
                    b.enkel(tabel, i, art, r.under(4));
            }
        };
        rige(0, antal_journaler, 5); // ownership before the accession
        rige(2, antal_samlinger, 6);
        rige(4, antal_aktorer, 5);
        // Material already has its one event; the rich ones get theirs after it.
        for (int i = 1; i <= antal_materiale; ++i) {
            if (i == 1 || r.under(20) == 0)
                b.fuld(1, i, 3);
        }
        // henv becomes the number of file-reference elements pointing at each file row.
        db.udfoer(QStringLiteral("UPDATE Filer SET henv = (SELECT count(*) FROM Elementer e WHERE e.tabel = ?1 AND "
                                 "e.Hovedfelt = Filer.autonr)"),
                  {elements::Filhenvisning});
        db::opdater_alle_henvisningstekster(db);
    });
    skriv_oprettelser(db, r);
    melde(93);
    // Indexing and ANALYZE run after the log, so the planner statistics cover every table as
    // finally written.
    elements::indekser_alt(db);
    db.udfoer(QStringLiteral("ANALYZE"));
    melde(100);
}

// The file is created new; if filling throws anything, the file is deleted and the exception is
// passed on.
void lav_demo_database(const QString &sti, const DemoIndstillinger &ind, const std::function<void(int)> &fremdrift)
{
    auto db = db::opret_ny_database(sti);
    try {
        // A fresh file that nobody else sees yet: speed over crash safety while filling it.
        db->udfoer(QStringLiteral("PRAGMA synchronous=OFF"));
        fyld_demo_arkiv(*db, ind, fremdrift);
        // Restored once the fill is done, so later use of the file writes with full syncing.
        db->udfoer(QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (...) {
        // The connection is released before the file is removed, so the file is no longer held
        // open when it is deleted.
        db.reset();
        QFile::remove(sti);
        throw;
    }
}

} // namespace korvo::demo
