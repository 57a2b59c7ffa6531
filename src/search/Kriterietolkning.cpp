/*
 * Checks and translates the text of one criterion box into a Betingelse. tolk does both in one
 * pass. It checks the length limit, then runs a character check chosen by box type, then splits
 * the text with opdel_kriterium and turns each term into a Led according to the box's translation
 * (text pattern, period, number, date, yes/no or list code). The first failure stops the work and
 * returns a Kriteriefejl with the span to mark. tjek_kriterium and tolk_kriterium share this path
 * and differ only in whether the box's search column is set on the terms.
 */
#include "search/Kriterietolkning.h"

#include "dating/DatoTal.h"
#include "dating/DatoTekst.h"
#include "platform/Meddelelser.h"
#include "search/Kriterieopdeling.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace korvo::search {

namespace {

// Characters a number box accepts; tjek_taltegn reports any other character as letters unless it
// starts one of the words it skips.
const QString TalTegn = QStringLiteral(" *,.-0123456789=<>");

bool er_ord(QStringView t, const char *ord)
{
    return t.compare(QLatin1String(ord), Qt::CaseInsensitive) == 0;
}

Kriteriefejl fejl_ved(const QString &tekst, qsizetype start, qsizetype laengde)
{
    return Kriteriefejl {tekst, int(start), int(laengde)};
}

// Marks the whole typed term, using the offset that opdel_kriterium recorded for it.
Kriteriefejl fejl_ved(const QString &tekst, const Kriterieled &led)
{
    return fejl_ved(tekst, led.start, led.tekst.size());
}

QString talfejl()
{
    return QStringLiteral("Et talfelt kan kun søges med tal, eventuelt med =, <>, <, <=, > eller >= foran, "
                          "eller med null.");
}

QString datofejl()
{
    return QStringLiteral("Kun gyldige datoer, tegnene >, < og = samt 'or' eller 'and' må benyttes");
}

// Lists every entry name so the message shows what may be typed; an empty list gets a message of
// its own.
QString listefejl(const QString &term, const std::vector<meta::Listepunkt> &liste)
{
    if (liste.empty())
        return QStringLiteral("\"%1\" findes ikke i listen, der er tom.").arg(term.trimmed());
    QStringList navne;
    for (const meta::Listepunkt &p : liste)
        navne << p.tekst.trimmed();
    return QStringLiteral("\"%1\" findes ikke i listen. Mulige værdier: %2.").arg(term.trimmed(), navne.join(u", "));
}

// ---- The checks of the whole text, by box type ----

std::optional<Kriteriefejl> tjek_taltegn(const QString &t)
{
    // Walks the text left to right. Allowed characters advance by one, and "or ", "and " and
    // "null" are skipped whole. Any other character starts the error span, which runs to the next
    // allowed character: "12 abc" marks "abc" at 3 with length 3.
    qsizetype i = 0;
    while (i < t.size()) {
        if (TalTegn.contains(t.at(i))) {
            ++i;
        } else if (staar_ved(t, i, u"or ")) {
            i += 3;
        } else if (staar_ved(t, i, u"and ") || staar_ved(t, i, u"null")) {
            i += 4;
        } else {
            qsizetype slut = i;
            while (slut < t.size() && !TalTegn.contains(t.at(slut)))
                ++slut;
            return fejl_ved(QStringLiteral("Bogstaver kan ikke benyttes ved søgning i talfelter."), i, slut - i);
        }
    }
    return std::nullopt;
}

std::optional<QDate> laes_dato(QStringView t)
{
    // Day first whatever the machine's locale: the box says dd/mm/åååå.
    static const QRegularExpression dato(QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{4})$)"));
    // The backreference makes both separators the same character, so "1/2/1900" matches and
    // "1/2-1900" does not. A match can still be an impossible date such as 31/02/1900, which QDate
    // rejects.
    const auto m = dato.match(t.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.capturedView(4).toInt(), m.capturedView(3).toInt(), m.capturedView(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<Kriteriefejl> tjek_datoord(const QString &t)
{
    qsizetype i = 0;
    while (i < t.size()) {
        if (t.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        // Words are split at spaces and stripped of <, > and = before the test, so ">=1/2/1900"
        // passes, and "> 1/2/1900" passes because the lone ">" becomes empty and is skipped.
        qsizetype slut = t.indexOf(QLatin1Char(' '), i);
        if (slut < 0)
            slut = t.size();
        QString ord = t.mid(i, slut - i);
        ord.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('='));
        if (!ord.isEmpty() && !er_ord(ord, "or") && !er_ord(ord, "and") && !laes_dato(ord))
            return fejl_ved(datofejl(), i, slut - i);
        i = slut;
    }
    return std::nullopt;
}

std::optional<Kriteriefejl> tjek_teksttegn(const QString &t)
{
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        // A "<" is accepted only as part of "<>" or of the tokens <TAB> and <TNL> in any case.
        // Each of these is consumed together with its ">", so only a ">" standing alone reaches
        // the error branch.
        if (c == QLatin1Char('<')) {
            if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('>'))
                i += 2;
            else if (staar_ved(t, i + 1, u"TAB>") || staar_ved(t, i + 1, u"TNL>"))
                i += 5;
            else
                return fejl_ved(QStringLiteral("Operatoren < (mindre end) kan ikke bruges ved søgning i tekstfelter."),
                                i, 1);
        } else if (c == QLatin1Char('>')) {
            return fejl_ved(QStringLiteral("Operatoren > (større end) kan ikke bruges ved søgning i tekstfelter."), i,
                            1);
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

// ---- Terms ----

struct Operator
{
    QStringView tegn;
    Sammenligning sammenligning;
};

// Two-character operators first, as the language reads them.
constexpr Operator Operatorer[] = {
    {u"<>", Sammenligning::Forskellig},      {u"<=", Sammenligning::MindreEllerLig},
    {u"=<", Sammenligning::MindreEllerLig},  {u">=", Sammenligning::StoerreEllerLig},
    {u"=>", Sammenligning::StoerreEllerLig}, {u"<", Sammenligning::Mindre},
    {u">", Sammenligning::Stoerre},          {u"=", Sammenligning::Lig},
};

// The operator the term starts with; Lig and nothing consumed when there is none.
Sammenligning tag_operator(QStringView &t)
{
    // Order matters: if "<" came before "<=", the term "<=5" would read as Mindre and leave "=5"
    // behind.
    for (const Operator &o : Operatorer) {
        if (t.startsWith(o.tegn)) {
            t = t.mid(o.tegn.size());
            return o.sammenligning;
        }
    }
    return Sammenligning::Lig;
}

// The condition as users see it for number and date terms: the operator, a space, the rest.
QString vist_med_operator(const QString &t, const QString &foer, const QString &efter, const QString &uden)
{
    // Splits after the first two or one characters and puts foer there; uden supplies an operator
    // when none is typed. talled turns ">=5" into ">= 5" and "5" into "=5", and datoled turns
    // "<1/2/1900" into "< #1/2/1900#".
    for (const char *to : {"<>", "<=", "=<", ">=", "=>"}) {
        if (t.contains(QLatin1String(to)))
            return t.left(2) + foer + t.mid(2) + efter;
    }
    for (const char *et : {"<", "=", ">"}) {
        if (t.contains(QLatin1String(et)))
            return t.left(1) + foer + t.mid(1) + efter;
    }
    return uden + t + efter;
}

// Doubles both kinds of quote for the shown text only; the bound value in vaerdi is taken from the
// raw term.
QString dobbelt_citeret(QString t)
{
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return t;
}

bool er_null(const QString &rest)
{
    return er_ord(QStringView(rest).trimmed(), "null");
}

Led tekstled(const QString &term)
{
    Led l;
    l.art = Vaerdiart::Tekst;
    // Only a term that begins with <> or = is an exact comparison. The rest after the operator is
    // bound untrimmed; only the null test trims it.
    for (const char *op : {"<>", "="}) {
        if (!term.startsWith(QLatin1String(op)))
            continue;
        const QString o = QLatin1String(op);
        const QString rest = term.mid(o.size());
        const bool forskellig = o.size() == 2;
        if (er_null(rest)) {
            // Null itself, not a word that begins with it: "=Nullerup" is a name.
            l.sammenligning = forskellig ? Sammenligning::IkkeTom : Sammenligning::Tom;
            l.vist = o + QStringLiteral("''");
        } else {
            l.sammenligning = forskellig ? Sammenligning::Forskellig : Sammenligning::Lig;
            l.vaerdi = erstat_tokens(rest);
            l.vist = o + QLatin1Char('\'') + dobbelt_citeret(rest) + QLatin1Char('\'');
        }
        return l;
    }
    // A wildcard is added on each side unless that side has "?": "berg" searches "*berg*", and
    // "?erg" becomes "?erg*".
    QString moenster = term;
    if (!moenster.startsWith(QLatin1Char('?')))
        moenster.prepend(QLatin1Char('*'));
    if (!moenster.endsWith(QLatin1Char('?')))
        moenster.append(QLatin1Char('*'));
    l.sammenligning = Sammenligning::Moenster;
    l.vaerdi = erstat_tokens(moenster);
    l.vist = QStringLiteral(" Like '") + dobbelt_citeret(moenster) + QLatin1Char('\'');
    return l;
}

// A box on the named periods also takes a dating ("1923", "1920'erne", "sommeren 1944",
// "før 1900") and finds the datings that overlap it. Wildcards and operators keep the name search.
bool er_periodenavneboks(const Kriterieboks &boks)
{
    return boks.opslagstabel.compare(QLatin1String("perioder"), Qt::CaseInsensitive) == 0
        && boks.opslagsfelt.compare(QLatin1String("navn"), Qt::CaseInsensitive) == 0;
}

std::optional<Led> periodeled(const QString &term)
{
    const QString t = term.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('*')) || t.contains(QLatin1Char('?')) || t.startsWith(QLatin1Char('='))
        || t.startsWith(QLatin1Char('<')))
        return std::nullopt;
    const dating::Fortolkning f = dating::fortolk_datotekst(t);
    // A dating is used only when it yields at least one bound. The Led carries both bounds, and
    // one of them may be ingen_dato.
    if (f.art != dating::Fortolkning::Art::Dato || (f.dato1 == dating::ingen_dato && f.dato2 == dating::ingen_dato))
        return std::nullopt;
    Led l;
    l.art = Vaerdiart::Periode;
    l.vaerdi = QVariantList {f.dato1, f.dato2};
    l.vist = QStringLiteral(" overlapper '") + dobbelt_citeret(f.tekst) + QLatin1Char('\'');
    return l;
}

std::optional<Led> talled(const QString &term)
{
    QString t = term;
    // The comma becomes a period and spaces are removed before the operator is taken, so ">= 1,5"
    // reads as StoerreEllerLig with 1.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    QStringView rest(t);
    Led l;
    l.art = Vaerdiart::Tal;
    l.sammenligning = tag_operator(rest);
    l.vist = vist_med_operator(t, QStringLiteral(" "), {}, QStringLiteral("="));
    // Null is accepted only with = or <>, which become Tom and IkkeTom; "<null" and the other
    // operators fail the term.
    if (er_ord(rest, "null")) {
        if (l.sammenligning == Sammenligning::Lig)
            l.sammenligning = Sammenligning::Tom;
        else if (l.sammenligning == Sammenligning::Forskellig)
            l.sammenligning = Sammenligning::IkkeTom;
        else
            return std::nullopt;
        return l;
    }
    // Takes an optional minus and digits with at most one period, "5." and ".5" included; no
    // exponent and no sign after the operator other than minus.
    static const QRegularExpression tal(QStringLiteral(R"(^-?(\d+\.?\d*|\.\d+)$)"));
    if (!tal.match(rest.toString()).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Whole numbers stay qlonglong. A number too long for it falls back to double, and only a
    // non-finite result fails.
    if (!rest.contains(QLatin1Char('.'))) {
        const qlonglong heltal = rest.toLongLong(&ok);
        if (ok)
            l.vaerdi = heltal;
    }
    if (!ok) {
        const double d = rest.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        l.vaerdi = d;
    }
    return l;
}

std::optional<Led> datoled(const QString &term)
{
    QStringView rest = QStringView(term).trimmed();
    Led l;
    l.art = Vaerdiart::Dato;
    // The operator is taken from the trimmed term and the date is read from the trimmed rest, so
    // ">= 1/2/1900" gives StoerreEllerLig and that date.
    l.sammenligning = tag_operator(rest);
    const auto dato = laes_dato(rest.trimmed());
    if (!dato)
        return std::nullopt;
    l.vaerdi = *dato;
    l.vist = vist_med_operator(term, QStringLiteral(" #"), QStringLiteral("#"), QStringLiteral("= #"));
    return l;
}

// "=3": the stored number of an entry, typed instead of its name.
std::optional<int> kode_i_listen(const std::vector<meta::Listepunkt> &liste, const QString &term)
{
    // Accepts "=3" or "= 3" only when some entry has value 3, so an unknown code still gives the
    // message listing the names.
    const QStringView t = QStringView(term).trimmed();
    if (!t.startsWith(QLatin1Char('=')))
        return std::nullopt;
    bool ok = false;
    const int kode = t.mid(1).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (const meta::Listepunkt &p : liste) {
        if (p.vaerdi == kode)
            return kode;
    }
    return std::nullopt;
}

Led kodeled(int vaerdi)
{
    // Whatever name was typed, the condition compares the stored code with Lig, and vist shows "="
    // and the number.
    return Led {{}, Sammenligning::Lig, Vaerdiart::Kode, vaerdi, QLatin1Char('=') + QString::number(vaerdi)};
}

std::optional<Led> janejled(const QString &term)
{
    // Each term by its own first letter, so "ja or nej" searches both.
    const QString t = term.trimmed().toLower();
    // Only the first letter decides: any term starting with j is true and any starting with n is
    // false; every other term fails with the yes/no list in the message.
    if (!t.startsWith(QLatin1Char('j')) && !t.startsWith(QLatin1Char('n')))
        return std::nullopt;
    const bool ja = t.startsWith(QLatin1Char('j'));
    return Led {{}, Sammenligning::Lig, Vaerdiart::JaNej, ja, ja ? QStringLiteral("=true") : QStringLiteral("=false")};
}

Tolkning tolk(const Kriterieboks &boks, const QString &tekst, const Kriterielister &lister, bool med_kolonne)
{
    Tolkning ud;
    // An empty text gives an empty, valid Tolkning that searches nothing.
    if (tekst.isEmpty())
        return ud;
    // The marked span is the part beyond the limit: a text of 2010 characters marks 10 characters
    // from position 2000.
    if (tekst.size() > MaksKriterielaengde) {
        ud.fejl = fejl_ved(QStringLiteral("Søgekriteriet er på %1 tegn, men der kan højst søges med %2 tegn i et "
                                          "felt. Forkort kriteriet, eller del søgningen op i flere søgninger.")
                               .arg(tekst.size())
                               .arg(MaksKriterielaengde),
                           MaksKriterielaengde, tekst.size() - MaksKriterielaengde);
        return ud;
    }

    // The whole-text check runs before splitting, so its message marks the offending characters
    // rather than a whole term.
    switch (boks.type) {
    case Bokstype::Tal: ud.fejl = tjek_taltegn(tekst); break;
    case Bokstype::Dato: ud.fejl = tjek_datoord(tekst); break;
    default: ud.fejl = tjek_teksttegn(tekst); break;
    }
    if (ud.fejl)
        return ud;

    // The list is fetched once for all terms. For JaNej, fixed list 0 only feeds the error
    // message, since janejled matches by first letter.
    const Oversaettelse o = oversaettelse(boks);
    std::vector<meta::Listepunkt> liste;
    if (o == Oversaettelse::JaNej)
        liste = lister.fast_liste(0);
    else if (o == Oversaettelse::FastListe)
        liste = lister.fast_liste(fast_liste_nummer(boks));
    else if (o == Oversaettelse::Kategorisystem)
        liste = lister.kategorisystemer;

    std::vector<Udtryksled> udtryk;
    for (const Kriterieled &k : opdel_kriterium(tekst)) {
        std::optional<Led> led;
        switch (o) {
        case Oversaettelse::Tekst:
            // On the period name box, a term that reads as a dating becomes a Periode condition;
            // otherwise it falls back to the name pattern. Text terms therefore never fail here.
            if (er_periodenavneboks(boks))
                led = periodeled(k.tekst);
            if (!led)
                led = tekstled(k.tekst);
            break;
        case Oversaettelse::Tal:
            led = talled(k.tekst);
            if (!led)
                ud.fejl = fejl_ved(talfejl(), k);
            break;
        case Oversaettelse::Dato:
            led = datoled(k.tekst);
            if (!led)
                ud.fejl = fejl_ved(datofejl(), k);
            break;
        case Oversaettelse::JaNej:
            led = janejled(k.tekst);
            if (!led)
                ud.fejl = fejl_ved(listefejl(k.tekst, liste), k);
            break;
        case Oversaettelse::FastListe:
        case Oversaettelse::Kategorisystem: {
            // Category systems take the first containing entry and other lists the last. "=code"
            // is tried only when no name matches.
            auto vaerdi = find_listepunkt(liste, k.tekst,
                                          o == Oversaettelse::Kategorisystem ? Listefund::FoersteIndeholder
                                                                             : Listefund::SidsteIndeholder);
            if (!vaerdi)
                vaerdi = kode_i_listen(liste, k.tekst);
            if (vaerdi)
                led = kodeled(*vaerdi);
            else
                ud.fejl = fejl_ved(listefejl(k.tekst, liste), k);
            break;
        }
        }
        // The first bad term ends the translation, so later terms are not checked and the message
        // marks this one.
        if (ud.fejl)
            return ud;
        // Text terms show "not" between the column and the condition; others keep it in front.
        udtryk.push_back(Udtryksled {k.forbinder, k.ikke, o == Oversaettelse::Tekst, *led});
    }
    if (med_kolonne) {
        // Every term of the box gets the same column. This happens only after all terms
        // translated, so a typing error is reported before anything about the column.
        const Kolonne kolonne = soegekolonne(boks);
        for (Udtryksled &u : udtryk)
            u.led.kolonne = kolonne;
    }
    ud.betingelse = Betingelse(std::move(udtryk));
    return ud;
}

} // namespace

QString kriteriefejl_titel()
{
    return QStringLiteral("Fejl i søgekriteriet");
}

std::optional<Kriteriefejl> tjek_kriterium(const Kriterieboks &boks, const QString &tekst, const Kriterielister &lister)
{
    return tolk(boks, tekst, lister, false).fejl;
}

Tolkning tolk_kriterium(const Kriterieboks &boks, const QString &tekst, const Kriterielister &lister)
{
    return tolk(boks, tekst, lister, true);
}

std::optional<Boksfejl> tjek_bokse(const std::vector<UdfyldtBoks> &bokse, const Kriterielister &lister)
{
    // Indexes follow the order of bokse, so Boksfejl::boks tells the window which box to mark.
    for (std::size_t i = 0; i < bokse.size(); ++i) {
        if (auto fejl = tjek_kriterium(bokse[i].boks, bokse[i].tekst, lister))
            return Boksfejl {i, *fejl};
    }
    return std::nullopt;
}

void vis_kriteriefejl(platform::Meddelelser &meddelelser, const Kriteriefejl &fejl)
{
    meddelelser.fejl(fejl.tekst, kriteriefejl_titel());
}

QString erstat_tokens(const QString &tekst)
{
    QString t = tekst;
    // Case is ignored, so "<tnl>" works too; each token becomes one character.
    t.replace(QLatin1String("<TNL>"), QLatin1String("\n"), Qt::CaseInsensitive);
    t.replace(QLatin1String("<TAB>"), QLatin1String("\t"), Qt::CaseInsensitive);
    return t;
}

} // namespace korvo::search
