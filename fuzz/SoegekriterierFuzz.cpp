// Random criteria into every kind of criterion box the catalogue gives: checking and translating
// never crash, agree with each other, and whatever is accepted becomes SQL that SQLite prepares
// and runs with exactly its bound values.
//
// Input: byte 0 picks a box, byte 1 a second box; the rest is the criterion, and after a first
// '\n' a second criterion (composed with the first) and after '\x01' an entry for list choices.
#include "db/Database.h"
#include "db/NyDatabase.h"
#include "db/SqlTekst.h"
#include "meta/Feltkatalog.h"
#include "search/Betingelse.h"
#include "search/Kriterieboks.h"
#include "search/Kriterielister.h"
#include "search/Kriterieopdeling.h"
#include "search/Kriterietolkning.h"
#include "search/Listevalg.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace korvo;
using namespace korvo::search;

namespace {

[[noreturn]] void fejl(const char *hvad, const QString &detaljer = {})
{
    std::fprintf(stderr, "%s: %s\n", hvad, detaljer.toUtf8().constData());
    std::abort();
}

struct Miljoe
{
    std::unique_ptr<db::Database> db;
    Kriterielister lister;
    std::vector<Kriterieboks> bokse;
};

QString kvalificeret_fra(const Betingelse &b)
{
    QStringList fra;
    for (const Kolonne &k : b.kolonner()) {
        const QString del = db::citer_navn(k.tabel) + QStringLiteral(" AS ") + db::citer_navn(k.kvalifikator());
        if (!fra.contains(del, Qt::CaseInsensitive))
            fra << del;
    }
    return fra.join(u", ");
}

// The boxes the search window makes for every searchable field, as its layout rules give them.
std::vector<Kriterieboks> alle_bokse()
{
    std::vector<Kriterieboks> bokse;
    const auto &katalog = meta::Feltkatalog::instans();
    for (int t : katalog.tabelnumre()) {
        for (const meta::Felt *f : katalog.tabel(t).felter_i(meta::Omraadeart::Soeg)) {
            if (!f->vises())
                continue;
            Kriterieboks b {Bokstype::Tekst, t, f->nummer, {}, {}, {}};
            const bool periode = f->opslagskolonne.compare(u"dato1", Qt::CaseInsensitive) == 0
                || f->opslagskolonne.compare(u"dato2", Qt::CaseInsensitive) == 0;
            // Element kinds as the event search pages type them, main tables as single boxes.
            const int type = meta::kode(f->type);
            const bool liste
                = t < 0 ? (type == 3 || type == -19 || type == -7 || type == -5 || type == -2) : !f->kilde.isEmpty();
            const bool tekst = t < 0 && (type == 0 || type == -16 || type == -15 || type == -4);
            if (f->kilde == QLatin1String("0")) {
                b.type = Bokstype::JaNej;
                b.opslagstabel = f->kilde;
            } else if (liste || periode) {
                b.type = periode ? Bokstype::Tal : Bokstype::Opslag;
                b.opslagstabel = f->kilde;
                b.opslagsfelt = f->opslagskolonne;
                if (t < 0)
                    b.kvalifikator = f->soegekvalifikator;
            } else if (t < 0 ? !tekst : f->type == meta::Felttype::Identnummer) {
                b.type = Bokstype::Tal;
            }
            bokse.push_back(b);
        }
    }
    bokse.push_back({Bokstype::Dato, 7, 6, {}, {}, {}});
    bokse.push_back({Bokstype::Opslag, 2, 0, QStringLiteral("samlingstyper"), {}, QStringLiteral("typebogstav")});
    bokse.push_back({Bokstype::Opslag, 3, 3, QStringLiteral("filstier"), {}, QStringLiteral("sti")});
    bokse.push_back({Bokstype::Opslag, 7, 4, QStringLiteral("logopslag"), {}, QStringLiteral("navn")});
    bokse.push_back({Bokstype::Opslag, -5, 1, QStringLiteral("Kategorier"), {}, QStringLiteral("System")});
    return bokse;
}

Miljoe lav_miljoe()
{
    Miljoe m;
    m.db = db::Database::i_hukommelsen();
    db::byg_skema_og_grunddata(*m.db);
    m.db->udfoer(QStringLiteral(
        "INSERT INTO nummerserier (beskrivelse) VALUES ('Museumsnummer'), ('Sagsnummer');"
        "INSERT INTO kategorier (System, kode, Navn, overordnet) VALUES (1, '', 'Emneord', 0), (2, '', 'DK5', 0);"
        "INSERT INTO Materiale (Navn, Beskrivelse) VALUES ('Kirke', 'a%b_c\\d'), (NULL, ''), ('Æble', 'x');"
        "INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1990, 1), (NULL, 2);"
        "INSERT INTO log (tabel, post, datering) VALUES (1, 1, '2000-01-01 12:00:00');"
        "INSERT INTO perioder (navn, dato1, dato2) VALUES ('1990''erne', 1990, 1999.1231)"));
    m.lister = laes_kriterielister(*m.db);
    // Boxes whose field has no column or whose table is missing are setup faults, not input
    // faults: name them once and leave them out.
    for (const Kriterieboks &b : alle_bokse()) {
        try {
            const Kolonne k = soegekolonne(b);
            db::Saetning s(*m.db,
                           QStringLiteral("SELECT %1 FROM %2").arg(k.sql(), kvalificeret_fra(Betingelse::kode(k, 0))));
            m.bokse.push_back(b);
        } catch (const KorvoFejl &f) {
            std::fprintf(stderr, "box (%d, %d) left out: %s\n", b.tabel, b.felt, f.tekst().toUtf8().constData());
        }
    }
    return m;
}

Miljoe &miljoe()
{
    static Miljoe m = lav_miljoe();
    return m;
}

void tjek_opdeling(const QString &tekst)
{
    for (const Kriterieled &l : opdel_kriterium(tekst)) {
        if (l.tekst.isEmpty() || l.start < 0 || l.start + l.tekst.size() > tekst.size()
            || tekst.mid(l.start, l.tekst.size()) != l.tekst)
            fejl("term outside its criterion", tekst);
    }
}

// Checks one box's text; returns its condition when it was accepted.
Betingelse tolk_og_tjek(const Kriterieboks &boks, const QString &tekst)
{
    Miljoe &m = miljoe();
    const auto tjek = tjek_kriterium(boks, tekst, m.lister);
    const Tolkning t = tolk_kriterium(boks, tekst, m.lister);
    if (tjek != t.fejl)
        fejl("check and translation disagree", tekst);
    if (t.fejl) {
        if (t.fejl->start < 0 || t.fejl->laengde < 0 || t.fejl->start + t.fejl->laengde > tekst.size())
            fejl("selection outside the text", tekst);
        return {};
    }
    // Only connectors (" or ", "not ") leave no term: that searches nothing, like an empty box.
    if (!opdel_kriterium(tekst).empty() && t.betingelse.tom())
        fejl("accepted terms gave no condition", tekst);
    (void)t.betingelse.vis();
    return t.betingelse;
}

void kør_sql(const Betingelse &b, const QString &tekst)
{
    if (b.tom())
        return;
    Miljoe &m = miljoe();
    const Sql sql = b.sql();
    const QString udsagn = QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(kvalificeret_fra(b), sql.tekst);
    try {
        db::Saetning s(*m.db, udsagn);
        if (sqlite3_bind_parameter_count(s.handle()) != sql.vaerdier.size())
            fejl("placeholders and values differ", udsagn);
        s.bind_alle(sql.vaerdier);
        if (!s.trin())
            fejl("count gave no row", udsagn);
    } catch (const KorvoFejl &f) {
        fejl("SQL refused", tekst + QStringLiteral("\n") + udsagn + QStringLiteral("\n") + f.tekst());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    Miljoe &m = miljoe();
    const Kriterieboks &a = m.bokse[data[0] % m.bokse.size()];
    const Kriterieboks &b = m.bokse[data[1] % m.bokse.size()];
    const QString alt = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    QString kriterier = alt.section(QChar(1), 0, 0);
    const QString punkt = alt.section(QChar(1), 1);
    const QString foerste = kriterier.section(QLatin1Char('\n'), 0, 0);
    const QString anden = kriterier.section(QLatin1Char('\n'), 1);

    tjek_opdeling(foerste);
    const Betingelse ba = tolk_og_tjek(a, foerste);
    const Betingelse bb = tolk_og_tjek(b, anden);
    kør_sql(ba, foerste);
    kør_sql(og(ba, bb), kriterier);

    const QString valgt = vaelg_punkt(foerste, punkt);
    if (!punkt.trimmed().isEmpty() && !er_valgt(valgt, punkt))
        fejl("chosen entry not chosen", foerste + QStringLiteral(" | ") + punkt);
    (void)fravaelg_punkt(foerste, punkt);
    return 0;
}
