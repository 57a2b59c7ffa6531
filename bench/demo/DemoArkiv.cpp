#include "demo/DemoArkiv.h"

#include "db/Database.h"
#include "db/NyDatabase.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <cstdint>

namespace korvo::demo {

namespace {

// splitmix64: small, fast and the same on every platform (std distributions are not).
class Tilfaeldig
{
public:
    explicit Tilfaeldig(std::uint64_t seed)
        : m_tilstand(seed)
    {
    }
    std::uint64_t naeste()
    {
        std::uint64_t z = (m_tilstand += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int under(int n) { return int(naeste() % std::uint64_t(n)); }
    template<size_t N> const char *vaelg(const std::array<const char *, N> &a) { return a[size_t(under(int(N)))]; }

private:
    std::uint64_t m_tilstand;
};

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

QString navn(Tilfaeldig &r)
{
    return QString::fromUtf8(r.vaelg(fornavne)) + QLatin1Char(' ') + QString::fromUtf8(r.vaelg(efternavne));
}

} // namespace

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
    auto melde = [&](int pct) {
        if (fremdrift)
            fremdrift(pct);
    };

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
                b.bind(1, db.seneste_autonr());
                b.bind(2, modtaget);
                b.trin();
                b.nulstil();
            }
        }
    });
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
            db::Saetning j(db, QStringLiteral("SELECT Journalaar, Journalnummer FROM Journaler ORDER BY autonr"));
            while (j.trin())
                journaler.emplace_back(int(j.heltal(0)), int(j.heltal(1)));
        }
        const int batch = 20000;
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
                    m.bind(9, med_begivenhed ? QVariant(artnavn + QStringLiteral(": ") + bem) : QVariant());
                    m.trin();
                    m.nulstil();
                    const qint64 mat_nr = db.seneste_autonr();
                    if (med_begivenhed) {
                        mb.bind(1, mat_nr);
                        mb.bind(2, art);
                        mb.bind(3, r.under(10) == 0 ? 1 : 0);
                        mb.bind(4, bem);
                        mb.trin();
                        mb.nulstil();
                    }
                    if (r.under(3) > 0) {
                        t.bind(1, mat_nr);
                        t.bind(2, 1 + r.under(antal_samlinger));
                        t.trin();
                        t.nulstil();
                    }
                }
            });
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
                                 "samlinger = ?1, stedtyper = ?1"),
                  {QStringLiteral("2026-01-01 00:00:00.000")});
    });
    db.udfoer(QStringLiteral("ANALYZE"));
    melde(100);
}

void lav_demo_database(const QString &sti, const DemoIndstillinger &ind, const std::function<void(int)> &fremdrift)
{
    auto db = db::opret_ny_database(sti);
    try {
        // A fresh file that nobody else sees yet: speed over crash safety while filling it.
        db->udfoer(QStringLiteral("PRAGMA synchronous=OFF"));
        fyld_demo_arkiv(*db, ind, fremdrift);
        db->udfoer(QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (...) {
        db.reset();
        QFile::remove(sti);
        throw;
    }
}

} // namespace korvo::demo
