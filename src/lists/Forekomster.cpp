/*
 * Finds where a disposition point is written in the archive's free-text memo fields, groups the
 * occurrences and writes an HTML report on how each fits the list's entries. find_forekomster
 * searches the fields from skannede_felter, splits each text into lines with del_linjer, picks out
 * point lines and their level lines with find_punktlinjer and counts equal keys together. Matcher
 * then interprets each group by code, by whole text, by parts or by level lines, and rapport_html
 * prints it plain or marked. skriv_rapport runs these steps in order and saves the file.
 */
#include "lists/Forekomster.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>

namespace korvo::lists {

namespace {

// An empty start never matches, so an empty level name or entry text cannot match every line.
bool begynder_med(const QString &tekst, const QString &start)
{
    return !start.isEmpty() && tekst.startsWith(start, Qt::CaseInsensitive);
}

bool er_skilletegn(QChar c)
{
    return QStringLiteral(" ,./:;&\\").contains(c);
}

QString celle(const QString &t)
{
    return t.toHtmlEscaped();
}

} // namespace

// Example: `: - "Nord"  ` loses the leading colon, blanks and dash, then its quotes and trailing
// blanks, giving "Nord". Quotes are removed anywhere in the text, not only at the ends.
QString rens(const QString &tekst)
{
    static const QString Foran = QStringLiteral(" \t:,.;-_");
    int i = 0;
    while (i < tekst.size() && Foran.contains(tekst[i]))
        ++i;
    QString t = tekst.mid(i);
    t.remove(QLatin1Char('"'));
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

const QList<Skannefelt> &skannede_felter()
{
    // Built once on the first call. Only memo columns of data fields in tables 0–5 are kept, and
    // only where meta::kode of the type is below 1 and meta::fyldes_fra_elementtabel is false.
    static const QList<Skannefelt> felter = [] {
        QList<Skannefelt> ud;
        for (int t = 0; t <= 5; ++t) {
            const QString tabelnavn = meta::tabelnavn(t, meta::Navneform::Databasetabel);
            const meta::Tabelfelter &tf = meta::feltvariable().tabel(t);
            for (const meta::Felt *f : tf.felter_i(meta::Omraadeart::Data)) {
                const db::KolonneDef *k = db::find_kolonne(tabelnavn, f->kolonne);
                // The event list's column holds a derived text, rebuilt from the events.
                if (meta::kode(f->type) >= 1 || meta::fyldes_fra_elementtabel(f->type) || !k
                    || k->type != db::KolonneType::Memo)
                    continue;
                // The heading joins the plural table name and the field heading with a dot; it is
                // used in progress messages.
                ud << Skannefelt {t, tabelnavn, k->navn, f->nummer,
                                  meta::tabelnavn(t, meta::Navneform::Flertal) + QLatin1Char('.') + f->overskrift};
            }
        }
        return ud;
    }();
    return felter;
}

Linjer del_linjer(const QString &vaerdi)
{
    Linjer l;
    // skift is set to a bare line feed only when the text has line feeds but no CR LF pair;
    // otherwise it stays as Linjer sets it.
    if (!vaerdi.contains(QLatin1String("\r\n")) && vaerdi.contains(QLatin1Char('\n')))
        l.skift = QStringLiteral("\n");
    QString t = vaerdi;
    // All line ends become one line feed before the split, so an empty value gives one empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    l.linjer = t.split(QLatin1Char('\n'));
    return l;
}

QString Punktlinje::noegle() const
{
    // Text and levels joined by blanks, then trimmed: empty text with levels {"Aa"} gives "Aa",
    // and all-empty parts give "", which find_forekomster counts as empty.
    QString n = tekst;
    for (const QString &niveau : niveauer)
        n += QLatin1Char(' ') + niveau;
    return n.trimmed();
}

QList<Punktlinje> find_punktlinjer(const QStringList &linjer, const QString &punkt, const QStringList &kolonnenavne)
{
    QList<Punktlinje> ud;
    // The index is advanced by hand: a point line moves on by p.antal, any other line by one.
    for (int i = 0; i < linjer.size();) {
        const QString linje = rens(linjer[i]);
        if (!begynder_med(linje, punkt)) {
            ++i;
            continue;
        }
        Punktlinje p;
        p.foerste = i;
        // Matched case-insensitively on the cleaned line, so "sted: Nord" under point "Sted:"
        // gives text "Nord".
        p.tekst = rens(linje.mid(punkt.size()));
        // Level lines must follow directly and in the order of the level names; the first blank or
        // non-matching line ends them. Example: point "Sted:", names {"Sogn", "By"} and lines
        // "Sted: Nord", "Sogn: Aa", "By: Bb" give text "Nord" and levels {"Aa", "Bb"}, as rens
        // removes the colon left after each name.
        for (int k = 1; k <= kolonnenavne.size() && i + k < linjer.size(); ++k) {
            const QString kl = rens(linjer[i + k]);
            if (kl.isEmpty() || !begynder_med(kl, kolonnenavne[k - 1]))
                break;
            p.niveauer << rens(kl.mid(kolonnenavne[k - 1].size()));
            ++p.antal;
        }
        i += p.antal;
        ud << p;
    }
    return ud;
}

bool Noegleorden::operator()(const QString &a, const QString &b) const
{
    // Compares lower-cased texts by Danish collation, so keys differing only in case are
    // equivalent and an ordered container using this order keeps them as one.
    const int c = db::sammenlign_dansk(a.toLower(), b.toLower());
    return c < 0;
}

Forekomster find_forekomster(db::Database &db, const Liste &l, const Fremdrift &fremdrift)
{
    Forekomster ud;
    const QStringList navne = l.kolonnenavne();
    // LIKE on %point%, with the point escaped, is only a pre-filter; find_punktlinjer still
    // demands the point at a line's start.
    const QString moenster = QLatin1Char('%') + db::like_bogstaveligt(l.punkt) + QLatin1Char('%');
    for (const Skannefelt &f : skannede_felter()) {
        if (fremdrift)
            fremdrift(QStringLiteral("Finder dispositionspunktet ") + l.punkt + QStringLiteral(" i ") + f.overskrift);
        db::Saetning s(db,
                       QStringLiteral("SELECT autonr, %1 FROM %2 WHERE %1 LIKE ?1 ESCAPE '\\'")
                           .arg(db::citer_navn(f.kolonne), db::citer_navn(f.tabelnavn)));
        s.bind(1, moenster);
        while (s.trin()) {
            for (const Punktlinje &p :
                 find_punktlinjer(del_linjer(db::felt_tekst(s.vaerdi(1))).linjer, l.punkt, navne)) {
                const QString noegle = p.noegle();
                // Point lines with nothing after the point are only counted, not listed.
                if (noegle.isEmpty()) {
                    ++ud.tomme;
                    continue;
                }
                auto it = ud.raekker.find(noegle);
                // The first occurrence of a key keeps its text and levels; later ones only raise
                // the count.
                if (it == ud.raekker.end()) {
                    Forekomst ny;
                    ny.tekst = p.tekst;
                    for (int k = 0; k < p.niveauer.size(); ++k)
                        ny.niveauer[k] = p.niveauer[k];
                    it = ud.raekker.emplace(noegle, ny).first;
                }
                ++it->second.antal;
            }
        }
    }
    return ud;
}

Matcher::Matcher(const Liste &l, Listeindhold ind)
    : m_liste(l)
    , m_ind(std::move(ind))
{
    // Only entries with text take part; their indexes are sorted longest text first, ties
    // alphabetically, so efter_dele tries the longest entry at each position first.
    for (size_t i = 0; i < m_ind.poster().size(); ++i) {
        if (!m_ind.poster()[i].tekst.isEmpty())
            m_laengste_foerst.push_back(int(i));
    }
    std::stable_sort(m_laengste_foerst.begin(), m_laengste_foerst.end(), [this](int a, int b) {
        const QString &ta = m_ind.poster()[size_t(a)].tekst;
        const QString &tb = m_ind.poster()[size_t(b)].tekst;
        if (ta.size() != tb.size())
            return ta.size() > tb.size();
        return ta < tb;
    });
}

const Listepost *Matcher::post(const QStringList &koder) const
{
    // Codes are joined with dots, so {"1", "2"} looks up "1.2"; a negative index becomes nullptr.
    const int i = m_ind.find(koder.join(QLatin1Char('.')));
    return i < 0 ? nullptr : &m_ind.poster()[size_t(i)];
}

void Matcher::tolk(Forekomst &f) const
{
    // The tries stop at the first success. efter_kode may already have changed text, levels and
    // codes before it fails, and the later tries see those changes. Without text, level lines are
    // tried only when the list names a first level.
    if (!f.tekst.isEmpty())
        f.passer = efter_kode(f) || efter_tekst(f) || efter_dele(f);
    else
        f.passer = !m_liste.felter[0].isEmpty() && efter_kolonner(f);
}

bool Matcher::efter_kode(Forekomst &f) const
{
    // Reads up to four dot-separated codes of at most five characters; the first part containing a
    // blank ends the codes after its code. Example: "1.2 Aa" gives codes {"1", "2"}.
    const QStringList dele = f.tekst.split(QLatin1Char('.'));
    QStringList koder;
    for (int i = 0; i < dele.size(); ++i) {
        const QString d = dele[i].trimmed();
        const int blank = int(d.indexOf(QLatin1Char(' ')));
        const QString kode = blank < 0 ? d : d.left(blank);
        if (kode.size() > 5 || kode.isEmpty())
            break;
        koder << kode;
        if (blank >= 0 || i == 3)
            break;
    }
    if (koder.isEmpty())
        return false;
    // The longest prefix that names an entry wins; a typed level line that contradicts that
    // entry's text rejects the occurrence.
    for (int n = int(koder.size()); n >= 1; --n) {
        const QStringList prefiks = koder.mid(0, n);
        const Listepost *p = post(prefiks);
        if (!p)
            continue;
        const QString &niveautekst = f.niveauer[n - 1];
        if (!niveautekst.isEmpty() && niveautekst.compare(p->tekst, Qt::CaseInsensitive) != 0)
            return false;
        f.koder = prefiks;
        f.post = p->autonr;
        // What follows the code in its part, then the later parts.
        const int del = n - 1;
        const QString d = dele[del].trimmed();
        // mid skips the code and the blank after it; when n is below the number of codes read, the
        // later parts join the rest with their dots.
        QString rest = d.mid(koder[n - 1].size() + 1).trimmed();
        for (int i = del + 1; i < dele.size(); ++i)
            rest += QLatin1Char('.') + dele[i];
        // Levels up to n get their entries' texts, and a rest beginning with such a text loses it:
        // with "Nord" at 1 and "Aa" at 1.2, "1.2 Aa" leaves rest "Aa", level 2 takes it and the
        // match succeeds. Levels past n are cleared.
        for (int k = 0; k < 4; ++k) {
            if (k >= n) {
                f.niveauer[k].clear();
                continue;
            }
            const Listepost *niveau = post(prefiks.mid(0, k + 1));
            // A missing parent entry ends the walk with success, keeping what remains as the text.
            if (!niveau) {
                f.niveauer[k].clear();
                f.tekst = rest;
                return true;
            }
            f.niveauer[k] = niveau->tekst;
            if (begynder_med(rest, niveau->tekst))
                rest = rens(rest.mid(niveau->tekst.size()));
        }
        f.tekst = rest;
        // Text that no level took means the code alone did not explain the occurrence.
        return rest.isEmpty();
    }
    return false;
}

bool Matcher::efter_tekst(Forekomst &f) const
{
    // Linear scan: the first entry whose whole text equals the occurrence text, case ignored,
    // wins; levels are left as they are.
    for (const Listepost &p : m_ind.poster()) {
        if (p.tekst.compare(f.tekst, Qt::CaseInsensitive) == 0) {
            f.koder = p.koder;
            f.post = p.autonr;
            return true;
        }
    }
    return false;
}

bool Matcher::efter_dele(Forekomst &f) const
{
    const QString &t = f.tekst;
    int pos = 0;
    int niveau = 0;
    QStringList koder;
    QStringList niveauer(4);
    qint64 post = 0;
    // Consumes the text from the left, each time taking the longest entry whose text starts there,
    // lies deeper than the last one, continues its codes and ends at a separator or the text's
    // end. Levels may be skipped, since only the code prefix up to the current level is compared.
    while (pos < t.size()) {
        const QString rest = t.mid(pos);
        const Listepost *fundet = nullptr;
        for (int i : m_laengste_foerst) {
            const Listepost &p = m_ind.poster()[size_t(i)];
            if (p.tekst.size() > rest.size() || !begynder_med(rest, p.tekst) || p.niveau() <= niveau
                || p.koder.mid(0, niveau) != koder)
                continue;
            if (rest.size() > p.tekst.size() && !er_skilletegn(rest[p.tekst.size()]))
                continue;
            fundet = &p;
            break;
        }
        // Any stretch no entry fits fails the try. Example: with "Nord" at 1 and "Aa" at 1.2,
        // "Nord, Aa" takes "Nord", skips ", " and takes "Aa", giving codes {"1", "2"}.
        if (!fundet)
            return false;
        niveau = fundet->niveau();
        niveauer[niveau - 1] = fundet->tekst;
        koder = fundet->koder;
        post = fundet->autonr;
        pos += int(fundet->tekst.size());
        while (pos < t.size() && er_skilletegn(t[pos]))
            ++pos;
    }
    f.koder = koder;
    f.post = post;
    // Only levels this try found overwrite the occurrence's levels; the others stay as read.
    for (int k = 0; k < 4; ++k) {
        if (!niveauer[k].isEmpty())
            f.niveauer[k] = niveauer[k];
    }
    return !koder.isEmpty();
}

bool Matcher::efter_kolonner(Forekomst &f) const
{
    const int navne = int(m_liste.kolonnenavne().size());
    QStringList koder;
    qint64 post = 0;
    // Walks the filled level lines from level 1, matching each by text (case ignored) among
    // entries at that level under the codes found so far; the first miss stops the walk.
    for (int k = 1; k <= navne && !f.niveauer[k - 1].isEmpty(); ++k) {
        const Listepost *fundet = nullptr;
        for (const Listepost &p : m_ind.poster()) {
            if (p.niveau() == k && p.koder.mid(0, k - 1) == koder
                && p.tekst.compare(f.niveauer[k - 1], Qt::CaseInsensitive) == 0) {
                fundet = &p;
                break;
            }
        }
        if (!fundet)
            break;
        koder = fundet->koder;
        post = fundet->autonr;
    }
    if (koder.isEmpty())
        return false;
    const int efter = int(koder.size());
    // A filled level just after the last matched one was typed but not found. Example: levels
    // {"Nord", "Xx"} with no "Xx" under 1 give codes {"1"}, but level 2 is filled, so false.
    if (efter < 4 && !f.niveauer[efter].isEmpty())
        return false;
    f.koder = koder;
    f.post = post;
    return true;
}

QString rapportfilnavn(const QString &punkt, const QDateTime &nu)
{
    QString navn = QStringLiteral("Liste_") + punkt;
    for (QChar &c : navn) {
        if (c.unicode() < 32 || QStringLiteral(":/\\*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return navn + nu.toString(QStringLiteral(" dd-MM-yyyy hh.mm.ss")) + QStringLiteral(".html");
}

QString rapport_html(const Liste &l, const Forekomster &f, const Matcher &m, const QDateTime &nu)
{
    // The Danish locale gives Danish month names in the printed date.
    const QLocale dansk(QLocale::Danish, QLocale::Denmark);
    QStringList h;
    h << QStringLiteral("<html><head><meta charset=\"utf-8\"><link REL=\"stylesheet\" TYPE=\"Text/css\" "
                        "HREF=\"korvo.css\"></head><body>");
    h << QStringLiteral("<h1>Dispositionspunktet ") + celle(l.punkt) + QStringLiteral("</h1>");
    h << QStringLiteral("<p>Udskrevet ") + dansk.toString(nu.date(), QStringLiteral("dd. MMMM yyyy"))
            + QStringLiteral(" klokken ") + nu.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("</p><br>");
    h << QStringLiteral("<p>Alle forekomsterne er sorteret efter den skrevne tekst i første linje plus eventuelt "
                        "følgende linjer. Forekomster skrevet med sort kan umiddelbart forstås af systemet, mens "
                        "forekomster skrevet med <span>rødt</span> ikke passer ordentligt til noget punkt i "
                        "dispositionslisten.</p><br>");
    h << QStringLiteral("<table border=1 cellpadding=2><tr><th>Antal</th><th>Kode</th><th>Tekst</th><th>Niveau "
                        "1</th><th>Niveau 2</th><th>Niveau 3</th><th>Niveau 4</th></tr>");
    // Empty point lines get one row first, marked like a row that does not fit.
    if (f.tomme > 0)
        h << QStringLiteral("<tr><td><span>") + QString::number(f.tomme)
                + QStringLiteral("</span></td><td></td><td><span><center>&lt; tomme &gt;</center></span></td></tr>");
    for (const auto &[noegle, raekke] : f.raekker) {
        // Interpreted on a copy, so the collected occurrences stay unchanged.
        Forekomst r = raekke;
        m.tolk(r);
        QStringList celler {QString::number(r.antal), celle(r.fuld_kode()), celle(r.tekst)};
        for (const QString &n : r.niveauer)
            celler << celle(n);
        // A row that does not fit wraps every cell's content in a span; a fitting row has none.
        const QString skille = r.passer ? QStringLiteral("</td><td>") : QStringLiteral("</span></td><td><span>");
        const QString foran = r.passer ? QStringLiteral("<tr><td>") : QStringLiteral("<tr><td><span>");
        const QString bagved = r.passer ? QStringLiteral("</td></tr>") : QStringLiteral("</span></td></tr>");
        h << foran + celler.join(skille) + bagved;
    }
    h << QStringLiteral("</table></body></html>");
    return h.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString skriv_rapport(db::Database &db, const Liste &l, const QString &mappe, const QDateTime &nu,
                      const Fremdrift &fremdrift)
{
    // Occurrences are collected before the entries are read; progress is reported for each field
    // searched and once before writing.
    const Forekomster f = find_forekomster(db, l, fremdrift);
    if (fremdrift)
        fremdrift(QStringLiteral("Skriver rapport over dispositionspunktet ") + l.punkt);
    const Matcher m(l, laes_listeposter(db, l.nr));
    QString sti = mappe;
    if (!sti.endsWith(QLatin1Char('/')))
        sti += QLatin1Char('/');
    sti += rapportfilnavn(l.punkt, nu);
    // QSaveFile replaces the target only on commit, so a failed write leaves no half-written
    // report; any failure throws KorvoFejl naming the folder and the error.
    QSaveFile fil(sti);
    if (!fil.open(QIODevice::WriteOnly) || fil.write(rapport_html(l, f, m, nu).toUtf8()) < 0 || !fil.commit())
        throw KorvoFejl(KorvoFejl::FilFindesIkke,
                        QStringLiteral("Rapporten kunne ikke skrives i mappen %1: %2").arg(mappe, fil.errorString()));
    // The full path of the written report.
    return sti;
}

} // namespace korvo::lists
