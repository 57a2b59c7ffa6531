/*
 * Decides which criterion boxes the search window shows for a table and field, and feeds the
 * boxes' texts into a criteria store. soegelayout gives a fixed box set for certain (table, field)
 * pairs, an event search with a free-text page and thirteen element-kind pages for a field
 * captioned Begivenheder, or one box derived from the field's type and source. saml_kriterier
 * parses each text against its box into the store. saml_soegning wraps it for the window's
 * buttons: it switches other criteria off for a new search, records the steps on the Soegning and
 * remembers each box text. saml_fritekstsoegning checks and runs a search with only the free-text
 * box filled.
 */
#include "search/Soegelayout.h"

#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "search/Soegning.h"

namespace korvo::search {

namespace {

using meta::Felttype;

// kilde and kolonne default to empty strings for boxes that look nothing up.
Kriterieboks boks(Bokstype type, int tabel, int felt, const char *kilde = "", const char *kolonne = "")
{
    return Kriterieboks {type, tabel, felt, QString::fromUtf8(kilde), {}, QString::fromUtf8(kolonne)};
}

Boksdef def(int nr, const char *overskrift, const Kriterieboks &b)
{
    return {nr, QString::fromUtf8(overskrift), b, 0};
}

// A field's box by its type and source, in an ordinary search.
Kriterieboks almindelig_boks(int tabel, const meta::Felt &f)
{
    // Source "0" marks a yes/no field and must be tested first, since "0" is also a non-empty
    // source that would otherwise count as a lookup table.
    if (f.kilde == QLatin1String("0"))
        return Kriterieboks {Bokstype::JaNej, tabel, f.nummer, QStringLiteral("0"), {}, {}};
    if (!f.kilde.isEmpty())
        return Kriterieboks {Bokstype::Opslag, tabel, f.nummer, f.kilde, {}, f.opslagskolonne};
    // Without a source, only Identnummer fields get a number box; every other field is searched as
    // text.
    if (f.type == Felttype::Identnummer)
        return Kriterieboks {Bokstype::Tal, tabel, f.nummer, {}, {}, {}};
    return Kriterieboks {Bokstype::Tekst, tabel, f.nummer, {}, {}, {}};
}

// A field of an element kind on its event search page.
Kriterieboks elementboks(int art, const meta::Felt &f)
{
    // The box type comes from meta::kode. The first list of codes gives text, and the second list
    // or the caption "Periode" gives a lookup (yes/no when the source is "0"). Any other code
    // keeps the number type.
    const int kode = meta::kode(f.type);
    Kriterieboks b {Bokstype::Tal, art, f.nummer, {}, {}, {}};
    if (kode == 0 || kode == -16 || kode == -15 || kode == -4)
        b.type = Bokstype::Tekst;
    else if (kode == 3 || kode == -19 || kode == -7 || kode == -5 || kode == -2
             || f.overskrift == QLatin1String("Periode"))
        b.type = f.kilde == QLatin1String("0") ? Bokstype::JaNej : Bokstype::Opslag;
    // Lookup data is copied for a number box with a source too, because the step below turns such
    // a box into a lookup.
    if (b.type == Bokstype::Opslag || b.type == Bokstype::JaNej || !f.kilde.isEmpty()) {
        b.opslagstabel = f.kilde;
        b.kvalifikator = f.soegekvalifikator;
        b.opslagsfelt = f.opslagskolonne;
    }
    // For code -19 the lookup column is always Beskrivelse, the same word soegelayout uses as that
    // box's caption.
    if (kode == -19)
        b.opslagsfelt = QStringLiteral("Beskrivelse");
    const QString kol = f.opslagskolonne.toLower();
    // A field looked up through dato1 or dato2 is searched as a number whatever was chosen above.
    // Otherwise a number box with a source becomes a lookup; for example, an unlisted code with
    // source "brugere" ends as Opslag.
    if (kol == QLatin1String("dato1") || kol == QLatin1String("dato2"))
        b.type = Bokstype::Tal;
    else if (b.type == Bokstype::Tal && !f.kilde.isEmpty())
        b.type = Bokstype::Opslag;
    return b;
}

} // namespace

void saml_kriterier(Kriterielager &lager, const Soegetrin &trin, const Soegelayout &layout,
                    const Kriterielister &lister)
{
    const Soegefelt aabnet {trin.tabel, trin.felt};
    const Soegeart art = layout.begivenheder ? Soegeart::Begivenheder : Soegeart::Almindelig;
    const std::vector<QString> &tekster = trin.tekster;
    // Journal year and number (table 0, fields 1 and 2) share one window but are separate fields.
    // Each field whose box has a non-blank text is started afresh under its own field number, and
    // a blank box leaves its field's criteria alone.
    const bool journal = trin.tabel == 0 && (trin.felt == 1 || trin.felt == 2);
    if (journal) {
        for (size_t i = 0; i < layout.bokse.size() && i < tekster.size(); ++i) {
            if (!tekster[i].trimmed().isEmpty())
                lager.begynd(0, layout.bokse[i].boks.felt);
        }
    } else {
        lager.begynd(trin.tabel, trin.felt);
    }
    if (layout.begivenheder) {
        // Every page starts empty: what is composed now is the whole event search.
        for (const Boksdef &b : layout.bokse) {
            // Only boxes with a negative table number, the element-kind pages, have their event
            // criteria cleared here.
            if (b.boks.tabel < 0)
                lager.toem_begivenhedskriterium(trin.tabel, b.boks.tabel, b.boks.felt);
        }
    }
    // The loop stops at the shorter of the box list and the text list, so extra texts or boxes are
    // ignored.
    for (size_t i = 0; i < layout.bokse.size() && i < tekster.size(); ++i)
        parsning(lager, aabnet, art, layout.bokse[i].boks, tekster[i], lister);
}

void saml_soegning(Soegning &s, const Sted &sted, const Soegelayout &layout, const std::vector<QString> &tekster,
                   bool kombineret, int side, const Kriterielister &lister)
{
    // A combined search keeps every other criterion on; a plain one switches them all off before
    // composing.
    if (!kombineret)
        s.lager().sluk_alle();
    const Soegetrin trin {sted.tabel, sted.felt, tekster, side};
    saml_kriterier(s.lager(), trin, layout, lister);
    if (sted.tabel == 0 && (sted.felt == 1 || sted.felt == 2)) {
        // The journal year and number boxes each search their own field: one step per field,
        // so each follows its own lamp.
        for (size_t i = 0; i < layout.bokse.size() && i < tekster.size(); ++i) {
            if (tekster[i].trimmed().isEmpty())
                continue;
            // Each journal step gets a text list as long as the original with only its own box
            // filled. Texts {"2001", ""} thus give one step for field 1 holding {"2001", ""}, and
            // rebuilding it composes just that field.
            Soegetrin felt {0, layout.bokse[i].boks.felt, std::vector<QString>(tekster.size()), side};
            felt.tekster[i] = tekster[i];
            s.husk_trin(felt);
        }
    } else {
        s.husk_trin(trin);
    }
    for (size_t i = 0; i < layout.bokse.size() && i < tekster.size(); ++i) {
        const Boksdef &b = layout.bokse[i];
        // Every box text, blank ones included, is remembered under the box number, with the last
        // argument true for yes/no boxes.
        husk_kriterium(s.db(), sted, b.nr, tekster[i], b.boks.type == Bokstype::JaNej);
    }
    // The event search's page is remembered as a number under Sideraekke, after the box texts.
    if (layout.begivenheder)
        husk_kriterium(s.db(), sted, Sideraekke, QString::number(side), true);
}

std::optional<Kriteriefejl> saml_fritekstsoegning(Soegning &s, int bruger, int tabel, const QString &tekst,
                                                  const Kriterielister &lister)
{
    const int felt = meta::soegevinduets_begivenhedsfelt(tabel);
    const Soegelayout layout = soegelayout(tabel, felt);
    // A table without an events field, or whose field gives no event layout or no boxes, is
    // refused. This also means bokse[0] exists below.
    if (felt == 0 || !layout.begivenheder || layout.bokse.empty())
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("Der kan ikke søges i begivenhederne i tabel %1").arg(tabel));
    // The free-text box is the first box, on the first page.
    std::vector<QString> tekster(layout.bokse.size());
    tekster[0] = tekst;
    // Only the free-text box is checked. A refusal returns before saml_soegning, so the store and
    // the remembered texts are unchanged.
    if (const std::optional<Boksfejl> f = tjek_bokse({{layout.bokse[0].boks, tekst}}, lister))
        return f->fejl;
    // kombineret false and page 0: a new search on the free-text page.
    saml_soegning(s, {bruger, tabel, felt}, layout, tekster, false, 0, lister);
    return std::nullopt;
}

QString soegevinduets_titel(int tabel, int felt)
{
    const meta::Felt *f = meta::Feltkatalog::instans().felt(tabel, felt);
    // An unknown field leaves an empty caption between "Søg i " and the separator.
    return QStringLiteral("Søg i ") + (f ? f->overskrift : QString()) + QStringLiteral("  -  ")
        + meta::tabelnavn(tabel, meta::Navneform::Flertal) + QStringLiteral("-vinduet");
}

Soegelayout soegelayout(int tabel, int felt)
{
    Soegelayout l;
    const meta::Feltkatalog &kat = meta::Feltkatalog::instans();
    const meta::Felt *f = kat.felt(tabel, felt);
    const auto par = [&](int t, int n) { return tabel == t && felt == n; };
    // The fixed layouts come first, so these pairs never reach the Begivenheder or single-field
    // branches below.
    if (par(4, 4)) {
        l.bokse = {def(0, "Adressetype", boks(Bokstype::Opslag, -15, 3, "Adressetyper", "navn")),
                   def(1, "Kvalificering af adressen", boks(Bokstype::Opslag, -15, 4, "opslag", "navn")),
                   def(2, "Selve adressen", boks(Bokstype::Tekst, -15, 5)),
                   def(3, "Bemærkninger", boks(Bokstype::Tekst, -15, 6))};
    } else if (par(0, 1) || par(0, 2)) {
        l.bokse = {def(0, "Journalår", boks(Bokstype::Tal, 0, 1)), def(1, "Journalnummer", boks(Bokstype::Tal, 0, 2))};
    } else if (par(1, 7)) {
        l.bokse = {def(0, "Samlingens navn", boks(Bokstype::Opslag, -1, 3, "Samlinger", "navn")),
                   def(1, "Relation", boks(Bokstype::Opslag, -1, 4, "opslag", "navn")),
                   def(2, "Bemærkninger", boks(Bokstype::Tekst, -1, 5)),
                   def(3, "Primær", boks(Bokstype::JaNej, -1, 6, "0"))};
    } else if (par(2, 2)) {
        l.bokse = {def(0, "Bogstav", boks(Bokstype::Opslag, 2, 0, "samlingstyper", "typebogstav")),
                   def(1, "Nummer", boks(Bokstype::Tal, 2, 2))};
    } else if (par(3, 3)) {
        l.bokse = {def(0, "Filens beskrivelse", boks(Bokstype::Opslag, 3, 0, "Filer", "Beskrivelse")),
                   def(1, "Arbejdskopi", boks(Bokstype::Opslag, 3, 1, "Filer", "Arbejdskopi")),
                   def(2, "Originalens filnavn", boks(Bokstype::Opslag, 3, 2, "Filer", "Original")),
                   def(3, "Originalens sti", boks(Bokstype::Opslag, 3, 3, "filstier", "sti")),
                   def(4, "Disk", boks(Bokstype::Opslag, 3, 4, "filstier", "disk"))};
    } else if (par(7, 4)) {
        l.bokse = {def(0, "Hændelse", boks(Bokstype::Opslag, 7, 4, "logopslag", "navn"))};
    } else if (par(7, 5)) {
        l.bokse = {def(0, "Medarbejder", boks(Bokstype::Opslag, 7, 5, "brugere", "navn"))};
    } else if (par(7, 6)) {
        l.bokse = {def(0, "Datering", boks(Bokstype::Dato, 7, 6))};
    } else if (f && f->overskrift == QLatin1String("Begivenheder") && meta::soegevinduets_begivenhedsfelt(tabel) != 0) {
        l.begivenheder = true;
        l.sider.push_back({0, QStringLiteral("Fritekst")});
        l.bokse.push_back({0, QStringLiteral("Fritekst - søg overalt i begivenhederne"),
                           boks(Bokstype::Tekst, tabel, meta::soegevinduets_begivenhedsfelt(tabel)), 0});
        // Pages 1 to 13 map to element kinds by art = -(k + 1), so page 1 is kind -2 and page 13
        // is kind -14. Box numbers are 10 * k plus the field number: field 5 on page 2 is box 25.
        for (int k = 1; k <= 13; ++k) {
            const int art = -(k + 1);
            l.sider.push_back({k, meta::tabelnavn(art, meta::Navneform::Ental)});
            for (const meta::Felt *ef : kat.tabel(art).felter_i(meta::Omraadeart::Soeg)) {
                // Hidden fields and fields without a caption get no box.
                if (ef->type == Felttype::Skjult || ef->overskrift.isEmpty())
                    continue;
                const QString overskrift = meta::kode(ef->type) == -19 ? QStringLiteral("Beskrivelse") : ef->overskrift;
                l.bokse.push_back({10 * k + ef->nummer, overskrift, elementboks(art, *ef), k});
            }
        }
    } else if (f) {
        // Any other known field gets a single box numbered 0; an unknown field gives an empty
        // layout.
        l.bokse = {{0, f->overskrift, almindelig_boks(tabel, *f), 0}};
    }
    return l;
}

} // namespace korvo::search
