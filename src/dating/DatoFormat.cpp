#include "dating/DatoFormat.h"

#include "dating/DatoTal.h"
#include "dating/Periodeord.h"

#include <array>
#include <cmath>

namespace korvo::dating {

namespace {

const std::array<QString, 12> navne {QStringLiteral("januar"),  QStringLiteral("februar"),  QStringLiteral("marts"),
                                     QStringLiteral("april"),   QStringLiteral("maj"),      QStringLiteral("juni"),
                                     QStringLiteral("juli"),    QStringLiteral("august"),   QStringLiteral("september"),
                                     QStringLiteral("oktober"), QStringLiteral("november"), QStringLiteral("december")};

const std::array<QString, 12> forkortelser {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                            QStringLiteral("apr"), QStringLiteral("maj"), QStringLiteral("jun"),
                                            QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                            QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dec")};

const QString uafsluttet_tekst = QStringLiteral("Uafsluttet");

QString to_cifre(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// "14", "14:30" or "14:30:15": minutes are shown when minutes or seconds are set.
QString klokkeslaet(const DatoDele &d)
{
    QString t = to_cifre(d.time);
    if (d.minut != 0 || d.sekund != 0)
        t += QLatin1Char(':') + to_cifre(d.minut);
    if (d.sekund != 0)
        t += QLatin1Char(':') + to_cifre(d.sekund);
    return t;
}

// A value the decoding cannot make sense of (a month outside 1-12, an absurd magnitude) has
// no text, as an index out of range gave none before.
bool kan_vises(double dato, const DatoDele &d)
{
    if (!std::isfinite(dato) || std::fabs(dato) > uafsluttet + 1)
        return false;
    return !d.har_maaned() || (d.maaned >= 1 && d.maaned <= 12);
}

struct Stykker
{
    QString prefix, aar, maaned, dag, tid;

    QString fuld() const { return (prefix + dag + maaned + aar).trimmed() + tid; }
};

Stykker stykker(const DatoDele &d, bool usikker, bool slut)
{
    Stykker s;
    if (d.aar != 0)
        s.aar = QString::number(d.aar);
    if (d.har_maaned())
        s.maaned = navne[size_t(d.maaned - 1)] + QLatin1Char(' ');
    if (d.har_dag())
        s.dag = QString::number(d.dag) + QStringLiteral(". ");
    if (d.har_tid())
        s.tid = QLatin1Char(' ') + klokkeslaet(d);
    if (usikker) {
        if (slut && d.aar == int(uafsluttet) && !d.har_maaned())
            s.prefix = uafsluttet_tekst;
        else
            s.prefix = s.aar.isEmpty() ? QStringLiteral("?") : QStringLiteral("Ca. ");
    }
    return s;
}

// Both sides in full: "S - E", or "S - Uafsluttet" for an open end.
QString bred(const Stykker &s, const Stykker &e)
{
    if (e.prefix == uafsluttet_tekst)
        return s.fuld() + QStringLiteral(" - ") + uafsluttet_tekst;
    return s.fuld() + QStringLiteral(" - ") + e.fuld();
}

} // namespace

QString maanedsnavn(int maaned)
{
    return maaned >= 1 && maaned <= 12 ? navne[size_t(maaned - 1)] : QString();
}

QString maanedsforkortelse(int maaned)
{
    return maaned >= 1 && maaned <= 12 ? forkortelser[size_t(maaned - 1)] : QString();
}

int maaned_af_navn(QStringView ord)
{
    for (size_t i = 0; i < navne.size(); ++i) {
        if (ord.compare(navne[i], Qt::CaseInsensitive) == 0 || ord.compare(forkortelser[i], Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    if (ord.compare(u"sept", Qt::CaseInsensitive) == 0)
        return 9;
    return 0;
}

QString periodetekst(double dato1, bool usik1, double dato2, bool usik2)
{
    const DatoDele d1 = del_dato_tal(dato1);
    const DatoDele d2 = del_dato_tal(dato2);
    if (!kan_vises(dato1, d1) || !kan_vises(dato2, d2))
        return {};
    if (QString ord = periodeord(dato1, usik1, dato2, usik2); !ord.isEmpty())
        return ord;
    // An open side without "Cirka" is the word's: "før 1900" has no start, "efter 1900" no end.
    const auto med_smaat = [](QString t) {
        if (t.startsWith(QStringLiteral("Ca. ")))
            t[0] = u'c';
        return t;
    };
    const bool aaben_start = samme_dato_tal(dato1, ingen_dato) && !usik1;
    const bool aaben_slut = samme_dato_tal(dato2, uafsluttet) && !usik2;
    if (aaben_start && !aaben_slut && !samme_dato_tal(dato2, ingen_dato))
        return QStringLiteral("før ") + med_smaat(punkttekst(dato2, usik2));
    if (aaben_slut && !aaben_start && !samme_dato_tal(dato1, ingen_dato))
        return QStringLiteral("efter ") + med_smaat(punkttekst(dato1, usik1));
    Stykker s = stykker(d1, usik1, false);
    Stykker e = stykker(d2, usik2, true);

    // The short forms write the prefix once, so they are only used when both sides share it;
    // otherwise the end's uncertainty would be lost from the text.
    const bool samme_usik = usik1 == usik2;

    QString tekst;
    if (s.aar != e.aar) {
        // A side without a year shows "? " in its place, and nothing finer.
        for (Stykker *x : {&s, &e}) {
            if (x->aar.isEmpty()) {
                if (x->prefix != QLatin1String("?"))
                    x->aar = QStringLiteral("? ");
                x->maaned.clear();
                x->dag.clear();
                x->tid.clear();
            }
        }
        tekst = bred(s, e);
    } else if (s.maaned != e.maaned) {
        // "15. april - 20. juni 1923"; a shared time is kept at the end instead of being lost.
        if (s.maaned.isEmpty() || e.maaned.isEmpty() || s.tid != e.tid || !samme_usik)
            tekst = bred(s, e);
        else
            tekst = s.prefix + s.dag + s.maaned + QStringLiteral("- ") + e.dag + e.maaned + s.aar + s.tid;
    } else if (s.dag != e.dag) {
        // "15. - 20. april 1923"
        if (s.dag.isEmpty() || e.dag.isEmpty() || s.tid != e.tid || !samme_usik)
            tekst = bred(s, e);
        else
            tekst = s.prefix + s.dag + QStringLiteral("- ") + e.dag + s.maaned + s.aar + s.tid;
    } else if (s.tid != e.tid) {
        // "15. april 1923 14:30 - 16:00"; a side without a time is written in full rather than
        // as " ?", which would read back as an unknown end.
        if (s.tid.isEmpty() || e.tid.isEmpty() || !samme_usik)
            tekst = bred(s, e);
        else
            tekst = s.fuld() + QStringLiteral(" -") + e.tid;
    } else {
        tekst = samme_usik ? s.fuld() : bred(s, e);
    }
    return tekst.trimmed();
}

QString punkttekst(double dato, bool usikker)
{
    if (samme_dato_tal(dato, ingen_dato) || std::isnan(dato))
        return usikker ? QStringLiteral("?") : QString();
    if (samme_dato_tal(dato, uafsluttet))
        return uafsluttet_tekst;
    const DatoDele d = del_dato_tal(dato);
    if (!kan_vises(dato, d))
        return {};
    QString tekst;
    if (d.har_dag())
        tekst += QString::number(d.dag) + QStringLiteral(". ");
    if (d.har_maaned())
        tekst += navne[size_t(d.maaned - 1)] + QLatin1Char(' ');
    if (d.aar != 0)
        tekst += QString::number(d.aar);
    tekst = tekst.trimmed();
    if (d.har_tid())
        tekst += QStringLiteral(" kl ") + klokkeslaet(d);
    return usikker ? QStringLiteral("Ca. ") + tekst : tekst;
}

} // namespace korvo::dating
