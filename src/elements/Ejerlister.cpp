/*
 * Reads one owner's collection links, addresses or employments with a query chosen by kind, and
 * turns each row into rendered lines plus an index entry. sql gives every kind the same seven
 * columns, so one reading loop fills Ejerraekke for all three. All rows are read, and the
 * statement is finished, before any rendering starts. The display options then choose either one
 * line per row or a heading with sub-lines.
 */
#include "elements/Ejerlister.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "platform/KorvoFejl.h"

#include <QStringList>

#include <utility>

namespace korvo::elements {

namespace {

// One row of any of the three queries; a column that the kind's query selects as NULL stays empty
// here.
struct Ejerraekke
{
    qint64 autonr = 0;
    QString navn; // collection, address type, position
    QString tekst; // address text, period text
    QString periodenavn;
    QString relation; // the qualifier's name, when relation > 1
    bool primaer = false;
    QString bemaerkninger;
};

// Each query selects id, name, text, period name, qualifier name, primary flag and remarks, in
// that order. ?1 and ?2 are the owner's table and post. An unknown kind gives the empty text,
// which gengiv_ejerliste refuses with an exception.
QString sql(int art)
{
    switch (art) {
    case Tilknytning:
        return QStringLiteral(
            "SELECT t.autonr, s.Navn, NULL, NULL, CASE WHEN t.Relation > 1 THEN o.navn END, "
            "coalesce(t.Primaer, 0), t.Bemaerkninger FROM Tilknytninger t "
            "LEFT JOIN Samlinger s ON s.autonr = t.Samling LEFT JOIN opslag o ON o.autonr = t.Relation "
            "WHERE t.tabel = ?1 AND t.post = ?2 ORDER BY t.Primaer DESC, s.Navn, t.autonr");
    case Adresse:
        return QStringLiteral(
            "SELECT ad.autonr, a.navn, ad.hovedfelt, NULL, CASE WHEN ad.Relation > 1 THEN o.navn END, "
            "0, ad.bemaerkninger FROM Adresser ad LEFT JOIN adressetyper a ON a.autonr = ad.Atype "
            "LEFT JOIN opslag o ON o.autonr = ad.Relation WHERE ad.tabel = ?1 AND ad.post = ?2 "
            "ORDER BY a.navn, ad.hovedfelt, ad.autonr");
    case Ansaettelse:
        // For employments, column 1 holds the qualifier's name (the position), and the period's
        // text and name fill columns 2 and 3.
        return QStringLiteral("SELECT e.autonr, CASE WHEN e.Relation > 1 THEN o.navn END, p.tekst, p.navn, NULL, 0, "
                              "e.Bemaerkninger FROM Elementer e LEFT JOIN perioder p ON p.autonr = e.Hovedfelt "
                              "LEFT JOIN opslag o ON o.autonr = e.Relation WHERE e.tabel = ?1 AND e.post = ?2 "
                              "ORDER BY p.dato1, p.dato2, e.autonr");
    default: return {};
    }
}

// A period named X with text Y reads "X (Y)". With no name, or with a name equal to the text, only
// the text shows.
QString periode(const Ejerraekke &r)
{
    if (!r.periodenavn.isEmpty() && r.periodenavn != r.tekst)
        return r.periodenavn + QStringLiteral(" (") + r.tekst + QLatin1Char(')');
    return r.tekst;
}

// Joins the non-blank lines of a multi-line text with ", ": "Street 1\r\n\r\n 1000 Town " gives
// "Street 1, 1000 Town".
QString paa_en_linje(QString tekst)
{
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList dele = tekst.split(QLatin1Char('\n'));
    dele.removeIf([](const QString &d) { return d.trimmed().isEmpty(); });
    for (QString &d : dele)
        d = d.trimmed();
    return dele.join(QStringLiteral(", "));
}

} // namespace

Gengivelse gengiv_ejerliste(db::Database &db, int art, int tabel, qint64 post, const Gengivelsesvalg &valg)
{
    const QString s = sql(art);
    if (s.isEmpty())
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Listen %1 kan ikke vises").arg(art));
    QList<Ejerraekke> raekker;
    {
        db::Saetning q(db, s);
        q.bind(1, tabel);
        q.bind(2, post);
        while (q.trin()) {
            Ejerraekke r;
            r.autonr = q.heltal(0);
            r.navn = db::felt_tekst(q.vaerdi(1));
            r.tekst = db::felt_tekst(q.vaerdi(2));
            r.periodenavn = db::felt_tekst(q.vaerdi(3));
            r.relation = db::felt_tekst(q.vaerdi(4));
            // The link query coalesces a missing Primaer to 0, and the other kinds select a
            // literal 0, so only a link can be primary.
            r.primaer = q.heltal(5) != 0;
            r.bemaerkninger = db::felt_tekst(q.vaerdi(6));
            raekker << r;
        }
    }

    Gengivelse g;
    const bool komplet = valg.visning == Visning::Komplet || valg.visning == Visning::KompletMedHierarki;
    const bool vindue = valg.udgave == Udgave::Vindue;
    for (const Ejerraekke &r : std::as_const(raekker)) {
        Linje l;
        l.art = art;
        l.autonr = r.autonr;
        l.ejertabel = tabel;
        l.primaer = r.primaer;
        // start is the index of the row's first line, taken before any skriv call, so the index
        // entry points at where this row's lines begin.
        l.start = int(g.linjer.size());
        g.indeks.tilfoej(l);
        // Every line carries the row's kind and id, so a selected line can be traced back to its
        // row.
        const auto skriv = [&](int niveau, const QString &overskrift, const QString &vaerdi) {
            Gengivelseslinje x(niveau, overskrift, vaerdi);
            x.art = art;
            x.autonr = r.autonr;
            g.linjer << x;
        };
        // The short forms give one level-2 line per row and no remarks; continue skips the
        // multi-line form below.
        if (!komplet) {
            switch (art) {
            case Tilknytning:
                // In the window, a leading "*  " marks the primary link in place of a caption.
                // Other editions caption the line "Samlingstilknytning", adding " (primær)" for
                // the primary link.
                if (vindue)
                    skriv(2, {}, (r.primaer ? QStringLiteral("*  ") : QString()) + r.navn);
                else
                    skriv(2,
                          QStringLiteral("Samlingstilknytning") + (r.primaer ? QStringLiteral(" (primær)") : QString()),
                          r.navn);
                break;
            case Ansaettelse: skriv(2, r.navn, periode(r)); break;
            case Adresse: skriv(2, r.navn, paa_en_linje(r.tekst)); break;
            default: break;
            }
            continue;
        }
        switch (art) {
        case Tilknytning:
            skriv(3, QStringLiteral("Samling"), r.navn);
            skriv(4, QStringLiteral("Primær"), r.primaer ? QStringLiteral("Ja") : QStringLiteral("Nej"));
            if (!r.relation.isEmpty())
                skriv(4, QStringLiteral("Relation"), r.relation);
            break;
        case Ansaettelse:
            skriv(3, QStringLiteral("Ansættelsesperiode"), periode(r));
            if (!r.navn.isEmpty())
                skriv(4, QStringLiteral("Stilling"), r.navn);
            break;
        case Adresse:
            // The address type heads the row with no value. The full address text follows on its
            // own line with its line breaks kept, unlike the joined short form.
            skriv(3, r.navn, {});
            if (!r.relation.isEmpty())
                skriv(4, QStringLiteral("Art"), r.relation);
            skriv(4, QStringLiteral("Adresse"), r.tekst);
            break;
        default: break;
        }
        // Remarks made only of blanks give no line.
        if (!r.bemaerkninger.trimmed().isEmpty())
            skriv(4, QStringLiteral("Bemærkninger"), r.bemaerkninger);
    }
    return g;
}

} // namespace korvo::elements
