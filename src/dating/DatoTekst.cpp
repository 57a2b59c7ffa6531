#include "dating/DatoTekst.h"

#include "dating/DatoFormat.h"
#include "dating/DatoTal.h"
#include "dating/Periodeord.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace korvo::dating {

namespace {

using Tegn = QVarLengthArray<QStringView, 8>;

bool er_blank(QChar c)
{
    return c.isSpace();
}

bool er_skilletegn(QChar c)
{
    return er_blank(c) || c == u'.' || c == u',' || c == u'/' || c == u'-';
}

bool er(QStringView ord, QStringView noegleord)
{
    return ord.compare(noegleord, Qt::CaseInsensitive) == 0;
}

// A whole number, optionally negative. Nine digits at most: more is no date anyway.
std::optional<int> tal(QStringView ord)
{
    qsizetype i = 0;
    const bool negativ = !ord.isEmpty() && ord[0] == u'-';
    if (negativ)
        i = 1;
    if (i >= ord.size() || ord.size() - i > 9)
        return std::nullopt;
    int n = 0;
    for (; i < ord.size(); ++i) {
        const char16_t c = ord[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return negativ ? -n : n;
}

struct Tid
{
    int time = 0, minut = 0, sekund = 0;
};

// "14", "14:30" or "14:30:15".
std::optional<Tid> klokkeslaet(QStringView ord)
{
    int dele[3] = {0, 0, 0};
    int antal = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= ord.size(); ++i) {
        if (i < ord.size() && ord[i] != u':')
            continue;
        const QStringView del = ord.mid(start, i - start);
        if (antal == 3 || del.isEmpty() || del.size() > 2 || del[0] == u'-')
            return std::nullopt;
        const auto n = tal(del);
        if (!n)
            return std::nullopt;
        dele[antal++] = *n;
        start = i + 1;
    }
    if (dele[0] > 23 || dele[1] > 59 || dele[2] > 59)
        return std::nullopt;
    return Tid {dele[0], dele[1], dele[2]};
}

// One side of a range as read, before it is completed from the other side.
struct Side
{
    enum class Art { Ugyldig, Ukendt, Aaben, Dato };
    // How the date tokens looked: a lone number or a pair is read against the other side.
    enum class Form { Fast, EnkeltTal, TalPar, KunTid };

    Art art = Art::Ugyldig;
    Form form = Form::Fast;
    bool usikker = false;
    bool har_aar = false, har_maaned = false, har_dag = false, har_tid = false;
    int aar = 0, maaned = 0, dag = 0;
    Tid tid;
    int a = 0, b = 0; // the numbers of EnkeltTal and TalPar

    void saet_aar(int v)
    {
        aar = v;
        har_aar = true;
    }
    void saet_maaned(int v)
    {
        maaned = v;
        har_maaned = true;
    }
    void saet_dag(int v)
    {
        dag = v;
        har_dag = true;
    }
};

Side ugyldig()
{
    return {};
}

Side laes_side(const Tegn &tegn)
{
    Side s;
    s.usikker = true;
    if (tegn.isEmpty()) {
        s.art = Side::Art::Ukendt;
        return s;
    }
    const QStringView foerste = tegn[0];
    if (er(foerste, u"udateret") || er(foerste, u"ukendt") || foerste == u"?") {
        s.art = Side::Art::Ukendt;
        return s;
    }
    if (er(foerste, u"uafsluttet")) {
        s.art = Side::Art::Aaben;
        return s;
    }
    s.usikker = false;
    qsizetype i = 0;
    if (er(foerste, u"ca") || er(foerste, u"cirka")) {
        s.usikker = true;
        i = 1;
    }

    Tegn rest;
    for (; i < tegn.size(); ++i) {
        QStringView t = tegn[i];
        while (!t.isEmpty() && t.front() == u'?') {
            t = t.mid(1);
            s.usikker = true;
        }
        while (!t.isEmpty() && t.back() == u'?') {
            t.chop(1);
            s.usikker = true;
        }
        if (!t.isEmpty())
            rest.append(t);
    }
    if (rest.isEmpty()) {
        s.usikker = true;
        s.art = Side::Art::Ukendt;
        return s;
    }

    // A time closes the side: "kl 14:30" as the one-point text writes it, a bare "14:30" as the
    // period text writes it, or a fourth number after day, month and year ("15. april 1923 14").
    bool kraever_fuld_dato = false;
    auto tag_tid = [&](QStringView ord) {
        const auto t = klokkeslaet(ord);
        if (t) {
            s.tid = *t;
            s.har_tid = true;
        }
        return t.has_value();
    };
    if (rest.back().contains(u':')) {
        if (!tag_tid(rest.back()))
            return ugyldig();
        rest.removeLast();
        if (!rest.isEmpty() && er(rest.back(), u"kl"))
            rest.removeLast();
    } else if (rest.size() >= 2 && er(rest[rest.size() - 2], u"kl")) {
        if (!tag_tid(rest.back()))
            return ugyldig();
        rest.resize(rest.size() - 2);
    } else if (rest.size() == 4 && tal(rest[3])) {
        if (!tag_tid(rest[3]))
            return ugyldig();
        rest.removeLast();
        kraever_fuld_dato = true;
    }

    s.art = Side::Art::Dato;
    if (rest.isEmpty()) {
        if (!s.har_tid)
            return ugyldig();
        s.form = Side::Form::KunTid;
        return s;
    }
    if (rest.size() > 3)
        return ugyldig();

    // A month name among the first two tokens; every other token must be a number.
    qsizetype navn_pos = -1;
    for (qsizetype j = 0; j < rest.size(); ++j) {
        if (tal(rest[j]))
            continue;
        const int m = maaned_af_navn(rest[j]);
        if (m == 0 || navn_pos >= 0 || j > 1)
            return ugyldig();
        navn_pos = j;
        s.saet_maaned(m);
    }

    if (navn_pos >= 0) {
        if (navn_pos == 1) {
            const int d = *tal(rest[0]);
            if (d > 31)
                return ugyldig();
            s.saet_dag(d);
        }
        if (navn_pos + 1 < rest.size())
            s.saet_aar(*tal(rest[navn_pos + 1]));
        if (navn_pos + 2 < rest.size())
            return ugyldig();
    } else if (rest.size() == 1) {
        s.form = Side::Form::EnkeltTal;
        s.a = *tal(rest[0]);
    } else if (rest.size() == 2) {
        s.form = Side::Form::TalPar;
        s.a = *tal(rest[0]);
        s.b = *tal(rest[1]);
    } else {
        s.saet_dag(*tal(rest[0]));
        s.saet_maaned(*tal(rest[1]));
        s.saet_aar(*tal(rest[2]));
    }
    if (kraever_fuld_dato && !(s.har_dag && s.har_maaned && s.har_aar))
        return ugyldig();
    return s;
}

// A lone number or a pair read by itself: one number is a year; a b is day a of month b
// (no year) when a is 13-31, else month a of year b; both above 12 is nothing.
void laes_alene(Side &s)
{
    if (s.form == Side::Form::EnkeltTal) {
        s.saet_aar(s.a);
    } else if (s.form == Side::Form::TalPar) {
        if (s.a > 12 && s.b > 12) {
            s.art = Side::Art::Ugyldig;
        } else if (s.a >= 13 && s.a <= 31) {
            s.saet_dag(s.a);
            s.saet_maaned(s.b);
        } else {
            s.saet_maaned(s.a);
            s.saet_aar(s.b);
        }
    }
    if (s.form != Side::Form::KunTid)
        s.form = Side::Form::Fast;
}

void laan_aar(Side &s, const Side &fra)
{
    s.aar = fra.aar;
    s.har_aar = fra.har_aar;
}

// An incomplete start read against the end. Returns true when the start took pieces from the
// end: then the start was written without its own year, as in "15. - 20. april 1923".
bool fuldfoer_start(Side &s, const Side &e)
{
    if (s.form == Side::Form::EnkeltTal) {
        const int n = s.a;
        if (e.har_dag && n >= 1 && n < e.dag) {
            laan_aar(s, e);
            s.saet_maaned(e.maaned);
            s.saet_dag(n);
            s.form = Side::Form::Fast;
            return true;
        }
        if (e.har_maaned && n >= 1 && n < e.maaned) {
            laan_aar(s, e);
            s.saet_maaned(n);
            s.form = Side::Form::Fast;
            return true;
        }
    } else if (s.form == Side::Form::TalPar && e.har_maaned && e.har_aar) {
        // day a of month b when that is not after the end, else month a of year b when that
        // is before the end's month, else the pair cannot be placed.
        const int a = s.a, b = s.b;
        const int e_dag = e.har_dag ? e.dag : 31;
        if (b < e.maaned || (b == e.maaned && a <= e_dag)) {
            laan_aar(s, e);
            s.saet_maaned(b);
            s.saet_dag(a);
            s.form = Side::Form::Fast;
            return true;
        }
        if (std::pair(b, a) < std::pair(e.aar, e.maaned)) {
            s.saet_aar(b);
            s.saet_maaned(a);
            s.form = Side::Form::Fast;
            return false;
        }
        s.art = Side::Art::Ugyldig;
        return false;
    }
    laes_alene(s);
    if (s.art == Side::Art::Dato && s.har_maaned && !s.har_aar) {
        laan_aar(s, e);
        return true;
    }
    return false;
}

constexpr int MaksAar = 9999;

bool gyldig(const Side &s)
{
    if (s.art != Side::Art::Dato)
        return s.art != Side::Art::Ugyldig;
    if (s.form == Side::Form::KunTid)
        return false;
    if (s.har_aar) {
        // No year 0 (0 means no date), and four digits at most: the open end is a word.
        if (s.aar == 0 || s.aar > MaksAar || s.aar < -MaksAar)
            return false;
    } else if (!s.har_maaned) {
        return false;
    }
    if (s.har_maaned && (s.maaned < 1 || s.maaned > 12))
        return false;
    if (s.har_dag && (!s.har_maaned || s.dag < 1 || s.dag > dage_i_maaned(s.maaned, s.aar)))
        return false;
    if (s.har_tid && !(s.har_dag && s.har_aar))
        return false;
    return true;
}

double vaerdi(const Side &s)
{
    switch (s.art) {
    case Side::Art::Ukendt: return ingen_dato;
    case Side::Art::Aaben: return uafsluttet;
    default: break;
    }
    return dato_tal(s.aar, s.maaned, s.dag, s.tid.time, s.tid.minut, s.tid.sekund);
}

// Cuts the text into the tokens of the start and, after a range separator, of the end.
// Returns true when there was a range separator.
bool del_i_tegn(QStringView tekst, Tegn &start, Tegn &slut)
{
    Tegn *side = &start;
    bool interval = false;
    qsizetype begyndt = -1;
    const qsizetype n = tekst.size();
    auto tegn_ved = [&](qsizetype i) { return i < n ? tekst[i] : QChar(u' '); };
    auto afslut = [&](qsizetype i) {
        if (begyndt >= 0)
            side->append(tekst.mid(begyndt, i - begyndt));
        begyndt = -1;
    };

    for (qsizetype i = 0; i <= n; ++i) {
        const QChar c = tegn_ved(i);
        if (!er_skilletegn(c)) {
            if (begyndt < 0)
                begyndt = i;
            continue;
        }
        if (c == u'-') {
            const QChar naeste = tegn_ved(i + 1);
            if (er_blank(naeste) || naeste == u'-') {
                afslut(i);
                if (interval)
                    return true; // a second range separator ends the reading
                interval = true;
                side = &slut;
                if (naeste == u'-')
                    ++i; // "--" is one dash
                continue;
            }
            if (begyndt < 0) { // a minus sign
                begyndt = i;
                continue;
            }
        }
        afslut(i);
    }
    return interval;
}

int cifre(int n)
{
    return int(QString::number(std::abs(n)).size());
}

// An end year written with fewer digits than the start, read in the start's century or decade:
// 1850 - 60 is 1850 - 1860. 0 when that reading would end before the start.
int forkortet_slutaar(int start, int slut)
{
    if (start < 100 || slut < 0 || cifre(slut) >= cifre(start))
        return 0;
    int enhed = 1;
    for (int i = 0; i < cifre(slut); ++i)
        enhed *= 10;
    const int aar = start - start % enhed + slut;
    return aar >= start ? aar : 0;
}

// The forms people type that the tokens below do not read, rewritten into forms they do.
QString normaliser(QString t)
{
    const auto erstat
        = [&t](const QRegularExpression &re, const std::function<QString(const QRegularExpressionMatch &)> &f) {
              QString ud;
              qsizetype fra = 0;
              for (auto it = re.globalMatch(t); it.hasNext();) {
                  const auto m = it.next();
                  ud += t.mid(fra, m.capturedStart() - fra) + f(m);
                  fra = m.capturedEnd();
              }
              t = ud + t.mid(fra);
          };
    const auto i = QRegularExpression::CaseInsensitiveOption;
    // En and em dashes separate a range as " - " does.
    t.replace(QChar(0x2013), QStringLiteral(" - ")).replace(QChar(0x2014), QStringLiteral(" - "));
    // Years of the era: "44 f.Kr." is -44; "e.Kr." adds nothing.
    static const QRegularExpression fkr(QStringLiteral(u"(\\d+)\\s*f\\.?\\s*kr\\.?(?=\\s|$|-)"), i);
    static const QRegularExpression ekr(QStringLiteral(u"(\\d+)\\s*e\\.?\\s*kr\\.?(?=\\s|$|-)"), i);
    erstat(fkr, [](const auto &m) { return u'-' + m.captured(1); });
    erstat(ekr, [](const auto &m) { return m.captured(1); });
    // ISO dates.
    static const QRegularExpression iso(QStringLiteral(u"(?<![\\d.\\-/])(\\d{4})-(\\d{1,2})-(\\d{1,2})(?![\\d\\-])"));
    erstat(iso, [](const auto &m) { return m.captured(3) + u'.' + m.captured(2) + u'.' + m.captured(1); });
    // "kl. 20.36" is 20:36.
    static const QRegularExpression kl(QStringLiteral(u"\\bkl\\.?\\s*(\\d{1,2})\\.(\\d{2})(?:\\.(\\d{2}))?(?![\\d.])"),
                                       i);
    erstat(kl, [](const auto &m) {
        return QStringLiteral("kl ") + m.captured(1) + u':' + m.captured(2)
            + (m.captured(3).isEmpty() ? QString() : u':' + m.captured(3));
    });
    // "d." or "den" before a day.
    static const QRegularExpression den(QStringLiteral(u"(^|\\s)(?:d\\.|den)\\s+(?=\\d)"), i);
    erstat(den, [](const auto &m) { return m.captured(1); });
    // "1850-60", "1944/45", "1920-1935": a range of years when the end fits after the start
    // (people type the dash without blanks as often as with).
    static const QRegularExpression kort(
        QStringLiteral(u"(?<![\\d.\\-/])(\\d{3,4})\\s*[-/]\\s*(\\d{1,4})(?![\\d.\\-/])"));
    erstat(kort, [](const auto &m) {
        const int start = m.captured(1).toInt();
        const int hel = m.captured(2).toInt();
        const int slut
            = m.captured(2).size() >= m.captured(1).size() ? (hel >= start ? hel : 0) : forkortet_slutaar(start, hel);
        return slut ? m.captured(1) + QStringLiteral(" - ") + QString::number(slut) : m.captured(0);
    });
    return t;
}

} // namespace

Fortolkning fortolk_datotekst(QStringView tekst)
{
    Fortolkning f;
    tekst = tekst.trimmed();
    if (tekst.isEmpty())
        return f;

    const auto ikke_dato = [&] {
        f.art = Fortolkning::Art::IkkeDato;
        const qsizetype parentes = tekst.indexOf(u'(');
        f.navnesoeg = (parentes >= 0 ? tekst.left(parentes) : tekst).trimmed().toString();
        return f;
    };
    const auto dato = [&](double d1, bool u1, double d2, bool u2) {
        f.art = Fortolkning::Art::Dato;
        f.dato1 = d1;
        f.usik1 = u1;
        f.dato2 = d2;
        f.usik2 = u2;
        f.tekst = periodetekst(d1, u1, d2, u2);
        return f;
    };

    // The period words, with or without "ca." in front.
    {
        static const QRegularExpression ca(QStringLiteral(u"^(?:ca\\.?|cirka)\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
        QString t = tekst.toString();
        const bool cirka = t.contains(ca);
        t.remove(ca);
        if (const auto o = fortolk_periodeord(t))
            return dato(o->dato1, cirka, o->dato2, cirka);
    }
    // "før 1900" has no start, "efter 1900" no end; the point after the word is read as usual.
    for (const auto &[ord, foer] : {std::pair(QStringView(u"før "), true), std::pair(QStringView(u"efter "), false)}) {
        if (!tekst.startsWith(ord, Qt::CaseInsensitive))
            continue;
        const Fortolkning p = fortolk_datotekst(tekst.mid(ord.size()));
        if (p.art != Fortolkning::Art::Dato || p.dato1 != p.dato2 || p.usik1 != p.usik2 || p.dato1 == ingen_dato
            || p.dato1 == uafsluttet)
            return ikke_dato();
        return foer ? dato(ingen_dato, false, p.dato2, p.usik2) : dato(p.dato1, p.usik1, uafsluttet, false);
    }

    const QString normal = normaliser(tekst.toString());
    Tegn start_tegn, slut_tegn;
    const bool interval = del_i_tegn(normal, start_tegn, slut_tegn);
    if (start_tegn.isEmpty() && slut_tegn.isEmpty())
        return f;

    Side s = laes_side(start_tegn);
    Side e = interval ? laes_side(slut_tegn) : Side {};

    if (!interval) {
        laes_alene(s);
        e = s;
    } else if (s.art == Side::Art::Dato && e.art == Side::Art::Dato) {
        const bool kun_time = e.form == Side::Form::EnkeltTal && e.a >= 0 && e.a <= 23 && s.har_tid;
        if (e.form == Side::Form::KunTid || kun_time) {
            // "15. april 1923 14:30 - 16:00": the end is a time on the start's day, and the
            // prefix written once covers both.
            laes_alene(s);
            const Tid tid = kun_time ? Tid {e.a, 0, 0} : e.tid;
            const bool usikker = e.usikker || s.usikker;
            e = s;
            e.tid = tid;
            e.har_tid = true;
            e.usikker = usikker;
        } else {
            if (s.form == Side::Form::EnkeltTal && e.form == Side::Form::EnkeltTal)
                if (const int slut = forkortet_slutaar(s.a, e.a))
                    e.a = slut;
            laes_alene(e);
            if (fuldfoer_start(s, e)) {
                // "Ca. 15. - 20. april 1923 14:30": prefix and time were written once for both.
                e.usikker = e.usikker || s.usikker;
                if (s.har_dag && !s.har_tid && e.har_tid) {
                    s.tid = e.tid;
                    s.har_tid = true;
                }
            }
            // An end without a year takes the start's, or the next year's when it would
            // otherwise end before the start ("december 1923 - januar").
            if (e.har_maaned && !e.har_aar && s.art == Side::Art::Dato && s.har_aar) {
                laan_aar(e, s);
                if (gyldig(s) && gyldig(e) && vaerdi(e) < vaerdi(s))
                    e.aar += 1;
            }
        }
    } else {
        laes_alene(s);
        laes_alene(e);
    }

    if (!gyldig(s) || !gyldig(e))
        return ikke_dato();

    double d1 = vaerdi(s), d2 = vaerdi(e);
    bool u1 = s.usikker, u2 = e.usikker;
    // An unknown side has no place in time, so it is never exchanged with the other.
    if (d1 != ingen_dato && d2 != ingen_dato && d1 > d2) {
        std::swap(d1, d2);
        std::swap(u1, u2);
    }
    return dato(d1, u1, d2, u2);
}

} // namespace korvo::dating
