/*
 * Turns a list of record numbers into an HTML report. skriv_rapport writes the head with
 * html_start and then drives the private Skriver. For each record, Skriver's post reads the row
 * and writes its heading, then the fields the dialog choices allow, then optionally the collection
 * links, the visible events and the log. For a top-level journal (table 0) or collection (table
 * 2), it then goes one level down into the material under it. Every line passes through
 * elements::html_linje before it reaches the stream. Skriver keeps references to the database,
 * choices, environment and stream, so these must outlive it. skriv_rapportfil wraps all this in a
 * QSaveFile.
 */
#include "reports/Rapportskriver.h"

#include "db/Database.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "elements/Ejerlister.h"
#include "elements/Gengivelse.h"
#include "elements/HtmlSkriver.h"
#include "meta/FasteLister.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "records/Tabeldefinition.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace korvo::reports {

namespace {

using elements::Gengivelseslinje;
using meta::Felttype;

// These are table numbers: Materiale selects the material heading, collection links and material
// lookups, and Logtabel forms the link on each log line.
constexpr int Materiale = 1;
constexpr int Logtabel = 7;

// The record's row as the window's base select reads it (type letters and names joined in).
QVariantMap laes_raekke(db::Database &db, int tabel, qint64 autonr)
{
    const QString navn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
    db::Saetning s(db, records::basisselect(tabel) + QStringLiteral(" WHERE ") + navn + QStringLiteral(".autonr = ?1"),
                   true);
    s.bind(1, autonr);
    QVariantMap r;
    if (s.trin()) {
        for (int i = 0; i < s.antal_kolonner(); ++i)
            r.insert(s.kolonnenavn(i).toLower(), s.vaerdi(i));
    }
    return r;
}

QString tekst(const QVariantMap &r, const QString &kolonne)
{
    return db::felt_tekst(r.value(kolonne.toLower()));
}

QString tekst(const QVariantMap &r, const char *kolonne)
{
    return tekst(r, QString::fromLatin1(kolonne));
}

bool er_memo(const QString &tabel, const QString &kolonne)
{
    const db::KolonneDef *k = db::find_kolonne(tabel, kolonne);
    return k && k->type == db::KolonneType::Memo;
}

// Strips only spaces, CR, LF and NUL from both ends; tabs stay, unlike with QString::trimmed. For
// example, "\0 abc \r\n" gives "abc".
QString trimmet(QString t)
{
    const auto skal_vaek = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0);
    };
    qsizetype a = 0;
    qsizetype b = t.size();
    while (a < b && skal_vaek(t[a]))
        ++a;
    while (b > a && skal_vaek(t[b - 1]))
        --b;
    return t.mid(a, b - a);
}

class Skriver
{
public:
    Skriver(db::Database &db, const Rapportvalg &valg, const Rapportmiljoe &m, QTextStream &ud)
        : m_db(db)
        , m_valg(valg)
        , m_m(m)
        , m_ud(ud)
        , m_regel(m.rettigheder)
    {
        // The event names are loaded once per report and map each log code to its trimmed name for
        // the log lines.
        db::Saetning s(db, QStringLiteral("SELECT autonr, navn FROM logopslag"));
        while (s.trin())
            m_logopslag.insert(int(s.heltal(0)), db::felt_tekst(s.vaerdi(1)).trimmed());
    }

    void post(int tabel, qint64 autonr, int niveau)
    {
        const QVariantMap r = laes_raekke(m_db, tabel, autonr);
        // A missing record writes nothing, not even a heading, and leaves the page-break state
        // unchanged.
        if (r.isEmpty())
            return;
        overskrift(tabel, autonr, r, niveau);
        felter(tabel, r);
        if (tabel == Materiale && m_valg.samlingstilknytninger)
            linjer(elements::gengiv_ejerliste(m_db, -1, Materiale, autonr, gengivelsesvalg()).linjer);
        if (m_valg.begivenheder) {
            const auto begivenheder = elements::laes_synlige_begivenheder(m_db, tabel, autonr, m_regel);
            linjer(elements::gengiv_begivenheder(begivenheder, m_regel, gengivelsesvalg()).linjer);
        }
        if (m_valg.log)
            log(tabel, autonr);
        // Only records at level 0 fetch material; the material itself is written at level 1, so
        // this never recurses further. The material follows the journal's or collection's own log.
        if (niveau == 0 && (tabel == 0 || tabel == 2))
            materiale(tabel, autonr);
    }

private:
    elements::Gengivelsesvalg gengivelsesvalg() const
    {
        elements::Gengivelsesvalg v;
        v.visning = elements::Visning::Komplet;
        v.udgave = elements::Udgave::Rapport;
        // Rebuilt on each call from the choices; the width is 100 × (position + 1), so position 2
        // gives 300.
        v.billeder = m_valg.billeder;
        v.billedmappe = m_m.billedmappe;
        v.billedbredde = m_valg.billedbredde();
        return v;
    }

    void linje(const Gengivelseslinje &l)
    {
        const QString h = elements::html_linje(l);
        // Lines that render to empty HTML are dropped without a newline.
        if (!h.isEmpty())
            m_ud << h << '\n';
    }

    void linjer(const QList<Gengivelseslinje> &ls)
    {
        for (const Gengivelseslinje &l : ls)
            linje(l);
    }

    void overskrift(int tabel, qint64 autonr, const QVariantMap &r, int niveau)
    {
        QString tekst_ = meta::tabelnavn(tabel, meta::Navneform::Ental);
        // A journal heading reads "year / number", while material and collection headings join
        // their two parts with no separator.
        if (tabel == 0)
            tekst_ += QLatin1Char(' ') + tekst(r, "journalaar") + QStringLiteral(" / ") + tekst(r, "journalnummer");
        else if (tabel == Materiale)
            tekst_ += QLatin1Char(' ') + tekst(r, "jn") + tekst(r, "loebenummer");
        else if (tabel == 2)
            tekst_ += QLatin1Char(' ') + tekst(r, "typebogstav") + tekst(r, "samlingsnummer");
        Gengivelseslinje l(niveau, tekst_);
        // "tabel;autonr" is the form that tolk_henvisning parses as a Post link.
        l.henvisning = QString::number(tabel) + QLatin1Char(';') + QString::number(autonr);
        // Every heading except the report's first carries a page break. m_foerste persists across
        // records, nested material included.
        l.sideskift = !m_foerste;
        m_foerste = false;
        linje(l);
    }

    // Matches the exact caption text; captions not listed here are never left out.
    bool udeladt(const QString &overskrift) const
    {
        if (overskrift == QStringLiteral("Bemærkninger"))
            return !m_valg.bemaerkninger;
        if (overskrift == QStringLiteral("Beskrivelse"))
            return !m_valg.beskrivelse;
        if (overskrift == QStringLiteral("Navn"))
            return !m_valg.navn;
        if (overskrift == QStringLiteral("Materialetype") || overskrift == QStringLiteral("Samlingstype"))
            return !m_valg.typer;
        if (overskrift == QStringLiteral("Internet"))
            return !m_valg.internet;
        return false;
    }

    QString opslag(const QString &tabel, const QString &kolonne, qint64 nr)
    {
        // Non-positive numbers give empty text. Table and column names cannot be bound, so they
        // must pass er_identifikator and are quoted before they go into the SQL; the number is
        // bound as a parameter.
        if (nr <= 0 || !db::er_identifikator(tabel) || !db::er_identifikator(kolonne))
            return {};
        return db::felt_tekst(m_db.vaerdi(
            QStringLiteral("SELECT %1 FROM %2 WHERE autonr = ?1").arg(db::citer_navn(kolonne), db::citer_navn(tabel)),
            {nr}));
    }

    QString vaerdi(int tabel, const meta::Felt &f, const QVariantMap &r)
    {
        const QVariant v = r.value(f.kolonne.toLower());
        const QString dbtabel = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
        const records::Kolonneart art = records::kolonneart(dbtabel, f.kolonne);
        // Yes/no columns become "Ja" or "Nej" according to whether the value is nonzero; other
        // kinds are formatted by vaerditekst and then cut with trimmet.
        QString t = art == records::Kolonneart::JaNej ? (v.toInt() != 0 ? QStringLiteral("Ja") : QStringLiteral("Nej"))
                                                      : trimmet(records::vaerditekst(v, art));
        const qint64 tal = v.toLongLong();
        switch (f.type) {
        case Felttype::Valgliste:
            // Fixed list 0 shows the raw text; any other fixed list maps the number to that list's
            // text. A source named "Opslag" reads opslag.navn; any other source uses its lookup
            // column, or "navn" when none is given.
            if (const auto liste = f.fast_liste())
                return *liste == 0 ? t : meta::fast_liste_tekst(*liste, int(tal));
            if (f.kilde.compare(QStringLiteral("Opslag"), Qt::CaseInsensitive) == 0)
                return opslag(QStringLiteral("opslag"), QStringLiteral("navn"), tal);
            return opslag(f.kilde, f.opslagskolonne.isEmpty() ? QStringLiteral("navn") : f.opslagskolonne, tal);
        case Felttype::Nummerserienummer:
            // A positive number gives the series code followed by the value's own text; zero or
            // below gives empty, so the field is skipped.
            return tal > 0 ? opslag(QStringLiteral("nummerserier"), QStringLiteral("kode"), tal) + t : QString();
        case Felttype::Posttype: return tekst(r, "betegnelse");
        case Felttype::Samlingsnummer: return tekst(r, "typebogstav") + t;
        // An id missing from brugernavne gives empty text, and the field line is then left out.
        case Felttype::Bruger: return m_m.brugernavne.value(int(tal));
        case Felttype::Registerpost: return opslag(f.kilde, f.opslagskolonne, tal);
        default: return t;
        }
    }

    void felter(int tabel, const QVariantMap &r)
    {
        const meta::Tabelfelter &tf = meta::Feltkatalog::instans().tabel(tabel);
        const QString dbtabel = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
        // Fields are skipped when they have no column, are hidden, are filled from an element
        // table, or are switched off by the dialog.
        for (const meta::Felt *f : tf.felter_i(meta::Omraadeart::Rapport)) {
            if (f->kolonne.isEmpty() || !f->vises() || meta::fyldes_fra_elementtabel(f->type) || udeladt(f->overskrift))
                continue;
            if (er_memo(dbtabel, f->kolonne)) {
                linjer(elements::struktureret_bemaerkning(tekst(r, f->kolonne), f->overskrift, 2));
                continue;
            }
            const QString v = vaerdi(tabel, *f, r);
            if (!v.isEmpty())
                linje(Gengivelseslinje(2, f->overskrift, v));
        }
    }

    void log(int tabel, qint64 autonr)
    {
        // Log rows come in date order, ties by field number; the "tekst" column holds the event
        // code.
        db::Saetning s(m_db,
                       QStringLiteral("SELECT autonr, felt, tekst, af, datering, foertekst FROM log WHERE tabel = ?1 "
                                      "AND post = ?2 ORDER BY datering, felt"),
                       true);
        s.bind(1, tabel);
        s.bind(2, autonr);
        const meta::Tabelfelter &tf = meta::Feltkatalog::instans().tabel(tabel);
        while (s.trin()) {
            const int felt = int(s.heltal(1));
            const int kode = int(s.heltal(2));
            const QString haendelse = m_logopslag.value(kode);
            QString v;
            // Field -2 marks a remarks entry and other negative fields mark record-level events. A
            // non-negative field is looked up in the catalogue, and an unknown number shows only
            // the event name.
            if (felt == -2)
                v = QStringLiteral("Se under bemærkninger");
            else if (felt < 0)
                v = QStringLiteral("Post ") + haendelse;
            else if (const meta::Felt *f = tf.felt(felt))
                v = f->overskrift + QLatin1Char(' ') + haendelse;
            else
                v = haendelse;
            Gengivelseslinje l(3, QStringLiteral("Log"), v);
            // The link points at the log row itself, in table 7.
            l.henvisning = QString::number(Logtabel) + QLatin1Char(';') + QString::number(s.heltal(0));
            linje(l);
            linje(Gengivelseslinje(4, QStringLiteral("Datering"),
                                   records::vaerditekst(s.vaerdi(4), records::Kolonneart::Dato)));
            linje(Gengivelseslinje(4, QStringLiteral("Medarbejder"), m_m.brugernavne.value(int(s.heltal(3)))));
            const QString foer = db::felt_tekst(s.vaerdi(5));
            // The earlier text is written only when present, captioned "Bemærkninger" for remarks
            // entries.
            if (!foer.isEmpty())
                linjer(elements::struktureret_bemaerkning(
                    foer, felt == -2 ? QStringLiteral("Bemærkninger") : QStringLiteral("Før ændringen"), 4));
        }
    }

    void materiale(int tabel, qint64 autonr)
    {
        // Journals find their material through Materiale.Journal, collections through
        // tilknytninger rows of table 1.
        QString sql = tabel == 0 ? QStringLiteral("SELECT Materiale.autonr FROM Materiale WHERE ")
                                 : QStringLiteral("SELECT Materiale.autonr FROM Materiale JOIN tilknytninger ON "
                                                  "tilknytninger.tabel = 1 AND tilknytninger.post = Materiale.autonr "
                                                  "WHERE ");
        QVariantList p;
        if (!m_m.materialefilter.isEmpty()) {
            // The filter first: a bare "?" after it takes the number after its own.
            sql += QStringLiteral("(") + m_m.materialefilter + QStringLiteral(") AND ");
            // The filter's parameters come first in p and autonr is appended after them, so the
            // order of the bound values follows the order of the placeholders in the text.
            p = m_m.materialeparametre;
        }
        sql += tabel == 0 ? QStringLiteral("Materiale.Journal = ?") : QStringLiteral("tilknytninger.samling = ?");
        p << autonr;
        sql += records::standardorden(Materiale);
        QList<qint64> numre;
        {
            db::Saetning s(m_db, sql);
            s.bind_alle(p);
            while (s.trin())
                numre << s.heltal(0);
        }
        for (qint64 nr : numre)
            post(Materiale, nr, 1);
    }

    db::Database &m_db;
    const Rapportvalg &m_valg;
    const Rapportmiljoe &m_m;
    QTextStream &m_ud;
    elements::Adgangsregel m_regel;
    QHash<int, QString> m_logopslag;
    bool m_foerste = true;
};

} // namespace

QString rapportfilnavn(int tabel, const QDateTime &nu)
{
    // The time is given to the second, so two reports of one table written in the same second get
    // the same name, and the later one replaces the earlier.
    return meta::tabelnavn(tabel, meta::Navneform::Flertal) + nu.toString(QStringLiteral(" dd-MM-yyyy hh.mm.ss"))
        + QStringLiteral(".html");
}

QString html_start(const QString &titel, int rettigheder, int bruger)
{
    // The meta tags must keep exactly this form, because laes_adgang's patterns match it
    // literally; any other form makes the file count as level 1. Only the title is escaped.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"da\"><head><meta charset=\"utf-8\">\n"
                          "<meta name=\"korvo-adgang\" content=\"%1\"><meta name=\"korvo-bruger\" content=\"%2\">\n"
                          "<title>%3</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"korvo.css\"></head>"
                          "<body>\n")
        .arg(rettigheder)
        .arg(bruger)
        .arg(elements::html_tekst(titel));
}

QString html_slut()
{
    return QStringLiteral("</body></html>\n");
}

void skriv_rapport(db::Database &db, const Rapportvalg &valg, const QList<qint64> &poster, const Rapportmiljoe &m,
                   QTextStream &ud)
{
    ud << html_start(meta::tabelnavn(valg.tabel, meta::Navneform::Flertal), m.rettigheder, m.bruger);
    // The journal banner appears only in material reports, and only when a journal year or number
    // is set.
    if (valg.tabel == Materiale && (m.journalaar != 0 || m.journalnummer != 0))
        ud << QStringLiteral("<h2>Denne rapport viser materiale fra journal %1 / %2</h2>\n")
                  .arg(m.journalaar)
                  .arg(m.journalnummer);
    Skriver s(db, valg, m, ud);
    int i = 0;
    for (qint64 nr : poster) {
        s.post(valg.tabel, nr, 0);
        // Progress counts top-level records only, not the material nested under them.
        if (m.fremgang)
            m.fremgang(++i, int(poster.size()));
    }
    ud << html_slut();
}

QString skriv_rapportfil(db::Database &db, const Rapportvalg &valg, const QList<qint64> &poster, const Rapportmiljoe &m,
                         const QString &mappe)
{
    const QString sti = mappe + QLatin1Char('/') + rapportfilnavn(valg.tabel, m.nu);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a throw
    // before that leaves any earlier file in place.
    QSaveFile f(sti);
    if (!f.open(QIODevice::WriteOnly))
        throw KorvoFejl(76, QStringLiteral("Rapporten kunne ikke skrives: ") + f.errorString());
    QTextStream ud(&f);
    skriv_rapport(db, valg, poster, m, ud);
    // The stream's buffer is flushed before the commit so that all text reaches the file.
    ud.flush();
    if (!f.commit())
        throw KorvoFejl(76, QStringLiteral("Rapporten kunne ikke skrives: ") + f.errorString());
    return sti;
}

} // namespace korvo::reports
