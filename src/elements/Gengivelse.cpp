/*
 * Turns the index data of a record's events into rendered lines, plus an index of the rows those
 * lines come from. Events must pass the access rule, and their file elements are filtered, before
 * Skriver writes each event's heading and elements. The edition (window, report, web) and the view
 * (short, complete, complete with hierarchy) choose the caption, level and layout of every line.
 * Every line is tagged with its row's kind and id, and each index entry records where its row's
 * lines start. struktureret_bemaerkning splits remark texts into caption and value lines.
 */
#include "elements/Gengivelse.h"

#include "elements/Elementarter.h"
#include "elements/Elementtekster.h"
#include "meta/FasteLister.h"
#include "meta/Tabelnavne.h"

#include <QStringList>

#include <algorithm>

#include <array>

namespace korvo::elements {

namespace {

// Numbers of the fixed lists that meta::fast_liste_tekst looks values up in: event access, file
// access and measure kinds.
constexpr int BegivenhedensAdgang = 1; // fixed lists
constexpr int FilensAdgang = 5;
constexpr int Maalearter = 6;

// Names of place levels 1 … 8, used when a place has no type of its own.
constexpr std::array<const char *, 8> Stedniveauer {"Verdensdel", "Land",    "Amt",  "Gammelt amt",
                                                    "Herred",     "Kommune", "Sogn", "Lokalitet"};

// Joins two texts with the separator only when both are non-empty: ("A", " - ", "") gives "A".
QString sammen(const QString &a, const QString &skille, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + skille + b;
}

QString sted(const Indekselement &e)
{
    QString type = e.stedtype;
    // A place named N at level 2 with no type reads "N (Land)". With no type and a level outside 1
    // … 8, the name shows alone.
    if (type.isEmpty() && e.niveau >= 1 && e.niveau <= int(Stedniveauer.size()))
        type = QString::fromUtf8(Stedniveauer[std::size_t(e.niveau - 1)]);
    return type.isEmpty() ? e.navn : e.navn + QStringLiteral(" (") + type + QLatin1Char(')');
}

bool er_billede(const QString &arbejdskopi)
{
    // Only .jpg and .gif working copies count as pictures, whatever their case.
    return arbejdskopi.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
        || arbejdskopi.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
}

// Collects the lines and index entries of one rendering. It keeps a reference to the options, so
// it must not outlive them, and resultat moves the output out, so it is called once, at the end.
class Skriver
{
public:
    explicit Skriver(const Gengivelsesvalg &valg)
        : m_valg(valg)
    {
    }

    void begivenhed(const Indeksbegivenhed &b)
    {
        // The index entry is added before the heading line, so its start points at that line.
        const QString navn = b.artsnavn + (b.admin ? QStringLiteral(" (Adm)") : QString());
        indeks(Begivenhed, b.autonr, navn);
        const QString adgang = meta::fast_liste_tekst(BegivenhedensAdgang, b.adgang);
        // In the window, the heading is the event name alone at level 3; reports and the web use
        // the caption "Begivenhed" instead.
        if (m_valg.udgave == Udgave::Vindue) {
            skriv({3, navn}, Begivenhed, b.autonr);
            if (komplet()) {
                // Only admin events show their access level, as a level-5 line.
                if (b.admin)
                    skriv({5, QStringLiteral("Adgang"), adgang}, Begivenhed, b.autonr);
                // Window remarks stay a single level-4 line; reports split them with
                // struktureret_bemaerkning, and the web shows no event remarks.
                if (!b.bemaerkninger.isEmpty())
                    skriv({4, QStringLiteral("Bemærkninger"), b.bemaerkninger}, Begivenhed, b.autonr);
            }
        } else {
            skriv({3, QStringLiteral("Begivenhed"), navn}, Begivenhed, b.autonr);
            // In the short view, the report and web forms end after the heading, before access and
            // remarks.
            if (m_valg.visning == Visning::Kort)
                return;
            if (b.admin)
                skriv({5, QStringLiteral("Adgang"), adgang}, Begivenhed, b.autonr);
            if (m_valg.udgave == Udgave::Rapport)
                bemaerkning(b.bemaerkninger, Begivenhed, b.autonr);
        }
        // The short view lists no elements in any edition.
        if (m_valg.visning == Visning::Kort)
            return;
        for (const Indekselement &e : b.elementer)
            element(e, b.art);
    }

    Gengivelse resultat() { return std::move(m_ud); }

private:
    bool komplet() const { return m_valg.visning == Visning::Komplet || m_valg.visning == Visning::KompletMedHierarki; }

    // start is the current line count, so the entry points at the first line written after it.
    void indeks(int art, qint64 autonr, const QString &overskrift = {})
    {
        Linje l;
        l.art = art;
        l.autonr = autonr;
        l.overskrift = overskrift;
        l.start = int(m_ud.linjer.size());
        m_ud.indeks.tilfoej(l);
    }

    // The line's kind and id are set here, overriding whatever the caller left in them.
    void skriv(Gengivelseslinje l, int art, qint64 autonr)
    {
        l.art = art;
        l.autonr = autonr;
        m_ud.linjer << l;
    }

    void bemaerkning(const QString &tekst, int art, qint64 autonr)
    {
        for (const Gengivelseslinje &l : struktureret_bemaerkning(tekst, QStringLiteral("Bemærkninger")))
            skriv(l, art, autonr);
    }

    // A sub-line of the multi-line form; an empty value gives none.
    void under(const QString &overskrift, const QString &vaerdi, const Indekselement &e)
    {
        if (!vaerdi.isEmpty())
            skriv({5, overskrift, vaerdi}, e.art, e.autonr);
    }

    void element(const Indekselement &e, qint64 begivenhedsart)
    {
        indeks(e.art, e.autonr);
        // A qualifier of 1 or less is no qualifier, and one equal to the event's art says nothing.
        const QString relation = e.relation > 1 && e.relation != begivenhedsart ? e.relationsnavn : QString();
        // The web always uses the multi-line form, even in the short view; the window and reports
        // use it only in the complete views.
        const bool flerlinjet = komplet() || m_valg.udgave == Udgave::Web;
        if (flerlinjet)
            flere_linjer(e, relation);
        else
            en_linje(e, relation);
        // Element remarks are left out on the web; in the other editions they follow the element's
        // own lines.
        if (m_valg.udgave != Udgave::Web)
            bemaerkning(e.bemaerkninger, e.art, e.autonr);
    }

    QString rolle(const Indekselement &e, const QString &relation) const
    {
        // Joins the qualifier and the method with ", ": qualifier R and method M give "R, M". A
        // method of 1 or less adds nothing.
        return sammen(relation, QStringLiteral(", "), e.metode > 1 ? e.metodenavn : QString());
    }

    void en_linje(const Indekselement &e, const QString &relation)
    {
        // One level-4 line captioned with the kind's name. A qualifier, when there is one,
        // prefixes the value as "R - ".
        Gengivelseslinje l {4, overskrift(e.art)};
        const QString med_relation = relation.isEmpty() ? QString() : relation + QStringLiteral(" - ");
        switch (e.art) {
        case Datering: l.vaerdi = med_relation + periodetekst(e); break;
        case Stedsangivelse: l.vaerdi = med_relation + sted(e); break;
        case Kategori: l.vaerdi = med_relation + kategoritekst(e); break;
        case Deltager:
        case Medarbejder: {
            const QString r = rolle(e, relation);
            l.vaerdi = (r.isEmpty() ? QString() : r + QStringLiteral(" - ")) + e.navn;
            break;
        }
        case Maal: {
            // A measure is captioned by its kind from the measure list, and a kind other than 0
            // appends the unit after the value.
            l.overskrift = meta::fast_liste_tekst(Maalearter, int(e.hovedfelt));
            QString v = e.arbejdskopi.isEmpty() ? e.sti : e.arbejdskopi + QLatin1Char(' ') + e.sti;
            if (e.hovedfelt != 0 && !e.enhed.isEmpty())
                v += QLatin1Char(' ') + e.enhed;
            l.vaerdi = med_relation + v;
            break;
        }
        case Tekst: l.vaerdi = sammen(relation, QStringLiteral(" - "), e.samlet_tekst); break;
        case Boghenvisning: l.vaerdi = med_relation + sammen(e.forfatter, QStringLiteral(": "), e.titel); break;
        case Webhenvisning: l.vaerdi = e.samlet_tekst; break;
        case Posthenvisning:
            l.overskrift = henvisningsetiket(e);
            l.vaerdi = e.samlet_tekst;
            break;
        case Nummerhenvisning:
            // The series shows only when hovedfelt is above 1.
            l.vaerdi = sammen(e.hovedfelt > 1 ? e.serie : QString(), QStringLiteral(" - "), e.samlet_tekst);
            break;
        case Filhenvisning:
            l.vaerdi = med_relation + (e.fil_beskrivelse.isEmpty() ? e.fil_original : e.fil_beskrivelse);
            break;
        default: break;
        }
        skriv(l, e.art, e.autonr);
        // In reports with pictures on, a picture file gets an extra level-6 line with the image,
        // taken from billedmappe and sized by billedbredde.
        if (e.art == Filhenvisning && m_valg.udgave == Udgave::Rapport && m_valg.billeder
            && er_billede(e.fil_arbejdskopi)) {
            Gengivelseslinje b(6);
            b.billede = Billede(m_valg.billedmappe + filnavn(e.fil_arbejdskopi), m_valg.billedbredde);
            skriv(b, e.art, e.autonr);
        }
    }

    void hierarki(const Indekselement &e)
    {
        // Hierarchy lines need both the hierarchy view and a hierarchy callback, and they are
        // tagged as the element's own lines.
        if (m_valg.visning != Visning::KompletMedHierarki || !m_valg.hierarki)
            return;
        for (const Gengivelseslinje &l : m_valg.hierarki(e.art, e.hovedfelt))
            skriv(l, e.art, e.autonr);
    }

    void hoved(const Indekselement &e, const QString &vaerdi, const QString &overskrift_ = {})
    {
        skriv({4, overskrift_.isEmpty() ? overskrift(e.art) : overskrift_, vaerdi}, e.art, e.autonr);
    }

    void flere_linjer(const Indekselement &e, const QString &relation)
    {
        switch (e.art) {
        case Datering:
            hoved(e, periodetekst(e));
            under(QStringLiteral("Art"), relation, e);
            under(QStringLiteral("Dateringsmetode"), e.metode > 1 ? e.metodenavn : QString(), e);
            break;
        case Stedsangivelse:
        case Kategori:
            hoved(e, e.art == Kategori ? kategoritekst(e) : sted(e));
            hierarki(e);
            under(QStringLiteral("Art"), relation, e);
            break;
        case Deltager:
        case Medarbejder:
            hoved(e, e.navn);
            under(QStringLiteral("Rolle"), rolle(e, relation), e);
            break;
        case Maal:
            hoved(e, {}, meta::fast_liste_tekst(Maalearter, int(e.hovedfelt)));
            under(QStringLiteral("Målets art"), relation, e);
            // Kind 0 is a count with no unit; other kinds show the measure with its unit and the
            // converted measure with the base unit.
            if (e.hovedfelt == 0) {
                under(QStringLiteral("Antal"), e.sti, e);
            } else {
                under(QStringLiteral("Mål"), sammen(e.sti, QStringLiteral(" "), e.enhed), e);
                under(QStringLiteral("Omregnet mål"), sammen(e.samlet_tekst, QStringLiteral(" "), e.grundenhed), e);
            }
            under(QStringLiteral("Præcision"), e.arbejdskopi, e);
            break;
        case Tekst:
            hoved(e, e.samlet_tekst);
            under(QStringLiteral("Relation"), relation, e);
            break;
        case Boghenvisning:
            hoved(e, {});
            under(QStringLiteral("Forfatter"), e.forfatter, e);
            under(QStringLiteral("Titel"), e.titel, e);
            under(QStringLiteral("Publikation"), e.i_publikation, e);
            break;
        case Webhenvisning:
            hoved(e, {});
            if (m_valg.udgave == Udgave::Vindue) {
                under(QStringLiteral("Navn"), e.samlet_tekst, e);
                under(QStringLiteral("URL"), e.sti, e);
            } else if (!e.sti.isEmpty()) {
                // Outside the window, a web reference becomes one level-8 line: its text (or the
                // URL when the text is empty) with the URL as value. With no URL, nothing follows
                // the empty head.
                skriv({8, e.samlet_tekst.isEmpty() ? e.sti : e.samlet_tekst, e.sti}, e.art, e.autonr);
            }
            break;
        case Posthenvisning:
            hoved(e, e.samlet_tekst);
            under(QStringLiteral("Relation"), henvisningsetiket(e), e);
            break;
        case Nummerhenvisning:
            hoved(e, e.samlet_tekst);
            under(QStringLiteral("Serie"), e.hovedfelt > 1 ? e.serie : QString(), e);
            break;
        case Filhenvisning:
            filhoved(e);
            under(QStringLiteral("Relation"), relation, e);
            under(QStringLiteral("Billedtekst"), e.sti, e);
            under(QStringLiteral("Beskrivelse"), e.fil_beskrivelse, e);
            // Original, disk and access stay out of web output.
            if (m_valg.udgave != Udgave::Web) {
                under(QStringLiteral("Original"), e.fil_mappe + e.fil_original, e);
                under(QStringLiteral("Disk"), e.fil_disk, e);
                under(QStringLiteral("Adgang"), meta::fast_liste_tekst(FilensAdgang, e.fil_adgang), e);
            }
            break;
        default: break;
        }
    }

    void filhoved(const Indekselement &e)
    {
        // In the window every file gets an empty head line; in the other editions only pictures
        // get a head line.
        if (m_valg.udgave == Udgave::Vindue) {
            hoved(e, {});
            return;
        }
        if (!er_billede(e.fil_arbejdskopi))
            return; // other files have no head line in reports and on the web
        const QString navn = filnavn(e.fil_arbejdskopi);
        Gengivelseslinje l {4, overskrift(e.art), navn};
        if (m_valg.udgave == Udgave::Rapport) {
            // With pictures on, the report head shows the image in place of the file name; with
            // pictures off, it keeps the name.
            if (m_valg.billeder) {
                l.vaerdi.clear();
                l.billede = Billede(m_valg.billedmappe + navn, m_valg.billedbredde);
            }
        } else {
            // The icon name replaces the last four characters, the extension, so "b.jpg" becomes
            // "b_ikon.jpg". Access 0 gives the icon with the file name, and access 1 gives the
            // icon alone.
            const QString ikon = navn.left(navn.size() - 4) + QStringLiteral("_ikon.jpg");
            l.vaerdi.clear();
            if (e.fil_adgang == 0)
                l.billede = Billede(ikon, 0, navn);
            else if (e.fil_adgang == 1)
                l.billede = Billede(ikon);
        }
        skriv(l, e.art, e.autonr);
    }

    const Gengivelsesvalg &m_valg;
    Gengivelse m_ud;
};

} // namespace

QList<Indeksbegivenhed> laes_synlige_begivenheder(db::Database &db, int tabel, qint64 post, const Adgangsregel &regel)
{
    QList<Indeksbegivenhed> ud;
    // The list from laes_indeksdata is walked by reference, so elements are removed in place
    // before the event is copied out.
    for (Indeksbegivenhed &b : laes_indeksdata(db, tabel, post)) {
        if (!regel.maa_se_begivenhed(b.adgang))
            continue;
        b.elementer.removeIf([&](const Indekselement &e) { return !element_vises(e, regel); });
        ud << b;
    }
    return ud;
}

Gengivelse gengiv_begivenheder(const QList<Indeksbegivenhed> &begivenheder, const Adgangsregel &regel,
                               const Gengivelsesvalg &valg)
{
    Skriver s(valg);
    // Each event is copied, so filtering its elements leaves the caller's list untouched. The rule
    // is applied again here, so a list that was not read through laes_synlige_begivenheder is
    // filtered as well.
    for (Indeksbegivenhed b : begivenheder) {
        if (!regel.maa_se_begivenhed(b.adgang))
            continue;
        b.elementer.removeIf([&](const Indekselement &e) { return !element_vises(e, regel); });
        s.begivenhed(b);
    }
    return s.resultat();
}

QList<Gengivelseslinje> struktureret_bemaerkning(const QString &tekst, const QString &overskrift, int niveau)
{
    QStringList linjer = QString(tekst).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // Trailing blank lines are dropped; blank lines in between stay as empty level-6 lines.
    while (!linjer.isEmpty() && linjer.last().trimmed().isEmpty())
        linjer.removeLast();
    QList<Gengivelseslinje> ud;
    for (qsizetype i = 0; i < linjer.size(); ++i) {
        const QString &linje = linjer.at(i);
        const qsizetype kolon = linje.indexOf(QLatin1Char(':'));
        Gengivelseslinje l {6, {}, linje.trimmed()};
        // A colon within the first 35 characters splits caption from value. A later colon, as in a
        // long sentence, leaves the whole trimmed line as the value.
        if (kolon >= 0 && kolon < 35) {
            l.overskrift = linje.left(kolon).trimmed();
            l.vaerdi = linje.mid(kolon + 1).trimmed();
        }
        // When the first line has its own caption, the given caption first goes on a line of its
        // own: "Farve: rød" gives (6, "Bemærkninger") and then (6, "Farve", "rød").
        if (i == 0) {
            // A first line without a caption becomes a single line at niveau under the given
            // caption: "Tekst" gives (niveau, "Bemærkninger", "Tekst").
            if (l.overskrift.isEmpty()) {
                ud << Gengivelseslinje {niveau, overskrift, l.vaerdi};
                continue;
            }
            // The caption alone: at level 6, since a level-5 line without a value is not written.
            ud << Gengivelseslinje {6, overskrift};
        }
        ud << l;
    }
    return ud;
}

} // namespace korvo::elements
