/*
 * Reads and writes the Danish period words as ranges of years, months or days. Three tables drive
 * both directions: thirds of centuries and decades, seasons, and primo/medio/ultimo of a year or a
 * month. fortolk_periodeord lowers the text and collapses its spaces. It then tries a decade or
 * century, a part "af" one, a season and a third, in that order, and builds DateNumbers with
 * dato_tal. periodeord splits two DateNumbers with del_dato_tal and looks for a table row whose
 * bounds they fit exactly.
 */
#include "dating/Periodeord.h"

#include "dating/DatoFormat.h"
#include "dating/DatoTal.h"

#include <QRegularExpression>

namespace korvo::dating {

namespace {

// Thirds of a century and of a decade: start offset and length - 1.
struct Del
{
    const char *ord;
    int aarhundrede_fra, aarhundrede_til;
    int aarti_fra, aarti_til;
};
// For example "midten af 1800-tallet" runs from 1800+33 to 1800+66, that is 1833 to 1866, and
// "slutningen af 1920'erne" runs from 1927 to 1929.
constexpr Del dele[] = {
    {"begyndelsen", 0, 32, 0, 3},
    {"midten", 33, 66, 4, 6},
    {"slutningen", 67, 99, 7, 9},
};

struct Aarstid
{
    const char *ord;
    int fra, til; // months; til < fra runs into the next year
};
// vinteren runs from December to February, so its end month lies in the following year.
constexpr Aarstid aarstider[] = {
    {"foråret", 3, 5},
    {"sommeren", 6, 8},
    {"efteråret", 9, 11},
    {"vinteren", 12, 2},
};

struct Tredjedel
{
    const char *ord;
    int maaned_fra, maaned_til;
    int dag_fra, dag_til; // dag_til 31: the month's last day
};
// The month ranges cover a whole year, so "primo 1944" is January to April. The day ranges apply
// inside a named month.
constexpr Tredjedel tredjedele[] = {
    {"primo", 1, 4, 1, 10},
    {"medio", 5, 8, 11, 20},
    {"ultimo", 9, 12, 21, 31},
};

bool gyldigt_aar(int aar)
{
    // Decade and century words cover only three- and four-digit years.
    return aar >= 100 && aar <= 9999;
}

// "1920'erne" or "1800-tallet": first and last year.
std::optional<std::pair<int, int>> aarti_eller_aarhundrede(const QString &t, bool *er_aarhundrede = nullptr)
{
    // Before "erne" a straight or a typographic apostrophe or none is accepted. The year must be a
    // round decade, such as 1920, or a round century, such as 1800; otherwise the other pattern is
    // tried and then nothing is returned.
    static const QRegularExpression aarti(QStringLiteral(u"^(\\d{3,4})\\s*['’´]?\\s*erne$"));
    static const QRegularExpression aarhundrede(QStringLiteral(u"^(\\d{3,4})\\s*-\\s*(tallet|årene)$"));
    if (const auto m = aarti.match(t); m.hasMatch()) {
        const int a = m.captured(1).toInt();
        if (a % 10 == 0 && gyldigt_aar(a)) {
            if (er_aarhundrede)
                *er_aarhundrede = false;
            return std::pair(a, a + 9);
        }
    }
    if (const auto m = aarhundrede.match(t); m.hasMatch()) {
        const int a = m.captured(1).toInt();
        if (a % 100 == 0 && gyldigt_aar(a)) {
            if (er_aarhundrede)
                *er_aarhundrede = true;
            return std::pair(a, a + 99);
        }
    }
    return std::nullopt;
}

Ordperiode aar(int fra, int til)
{
    return {dato_tal(fra), false, dato_tal(til), false};
}

} // namespace

std::optional<Ordperiode> fortolk_periodeord(QStringView tekst)
{
    QString t = tekst.toString().simplified().toLower();
    // A text without a digit cannot name any of these periods, so it is refused before the
    // patterns run.
    if (t.isEmpty() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;

    bool aarhundrede = false;
    if (const auto p = aarti_eller_aarhundrede(t))
        return aar(p->first, p->second);

    for (const Del &d : dele) {
        const QString forled = QString::fromUtf8(d.ord) + QStringLiteral(" af ");
        if (!t.startsWith(forled))
            continue;
        // The rest after "<part> af " must itself be a decade or a century. The flag then picks
        // which offset pair of the row applies.
        const auto p = aarti_eller_aarhundrede(t.mid(forled.size()), &aarhundrede);
        if (!p)
            return std::nullopt;
        return aarhundrede ? aar(p->first + d.aarhundrede_fra, p->first + d.aarhundrede_til)
                           : aar(p->first + d.aarti_fra, p->first + d.aarti_til);
    }

    // Matches "<word> <year>" with an optional "/<yy>" second year. The year may be negative and
    // has one to four digits.
    static const QRegularExpression aarstid(QStringLiteral(u"^(\\S+) (-?\\d{1,4})(?:\\s*/\\s*(\\d{1,2}))?$"));
    if (const auto m = aarstid.match(t); m.hasMatch()) {
        for (const Aarstid &a : aarstider) {
            if (m.captured(1) != QString::fromUtf8(a.ord))
                continue;
            const int y = m.captured(2).toInt();
            const bool over_nytaar = a.til < a.fra;
            // "vinteren 1944/45": the second year must be the next one.
            if (!m.captured(3).isEmpty()) {
                const QString naeste = QString::number(y + 1);
                // For "vinteren 1944/45", naeste is "1945", which ends with "45", so it passes. A
                // second year on a non-winter season, or "1944/46", gives nothing.
                if (!over_nytaar || !naeste.endsWith(m.captured(3)))
                    return std::nullopt;
            }
            // Year zero and years beyond four digits are refused.
            if (y == 0 || y > 9999 || y < -9999)
                return std::nullopt;
            // "vinteren 1944" runs from dato_tal(1944, 12) to dato_tal(1945, 2). Every other
            // season stays within one year.
            return Ordperiode {dato_tal(y, a.fra), false, dato_tal(over_nytaar ? y + 1 : y, a.til), false};
        }
    }

    static const QRegularExpression tredjedel(QStringLiteral(u"^(primo|medio|ultimo) (?:(\\S+) )?(-?\\d{1,4})$"));
    if (const auto m = tredjedel.match(t); m.hasMatch()) {
        const int y = m.captured(3).toInt();
        if (y == 0 || y > 9999 || y < -9999)
            return std::nullopt;
        for (const Tredjedel &d : tredjedele) {
            if (m.captured(1) != QString::fromUtf8(d.ord))
                continue;
            if (m.captured(2).isEmpty())
                return Ordperiode {dato_tal(y, d.maaned_fra), false, dato_tal(y, d.maaned_til), false};
            QString navn = m.captured(2);
            // A trailing dot on an abbreviated month name is dropped before maaned_af_navn. A
            // result of 0 means the name is unknown.
            if (navn.endsWith(u'.'))
                navn.chop(1);
            const int maaned = maaned_af_navn(navn);
            if (maaned == 0)
                return std::nullopt;
            // ultimo ends on dage_i_maaned for that month and year instead of a fixed 31.
            const int sidste = d.dag_til == 31 ? dage_i_maaned(maaned, y) : d.dag_til;
            return Ordperiode {dato_tal(y, maaned, d.dag_fra), false, dato_tal(y, maaned, sidste), false};
        }
    }
    return std::nullopt;
}

QString periodeord(double dato1, bool usik1, double dato2, bool usik2)
{
    // A period with any "Cirka" side never gets a word.
    if (usik1 || usik2)
        return {};
    const DatoDele a = del_dato_tal(dato1);
    const DatoDele b = del_dato_tal(dato2);
    // The start must survive a round trip through its parts within tolerance, or the values get no
    // word.
    if (!samme_dato_tal(dato1, dato_tal(a.aar, a.maaned, a.dag, a.time, a.minut, a.sekund)))
        return {};

    // Both sides hold years alone. c is the start's century and d its decade. For example 1920 to
    // 1929 gives d = 1920 and "1920'erne", while 1900 to 1999 gives c = 1900 and "1900-tallet".
    if (!a.har_maaned() && !b.har_maaned() && gyldigt_aar(a.aar) && gyldigt_aar(b.aar)) {
        const int c = a.aar - a.aar % 100;
        const int d = a.aar - a.aar % 10;
        const QString aarhundrede = QString::number(c) + QStringLiteral("-tallet");
        const QString aarti = QString::number(d) + QStringLiteral("'erne");
        // Whole centuries are tested before decades, and both before the thirds.
        if (a.aar == c && b.aar == c + 99)
            return aarhundrede;
        if (a.aar == d && b.aar == d + 9)
            return aarti;
        for (const Del &x : dele) {
            if (a.aar == c + x.aarhundrede_fra && b.aar == c + x.aarhundrede_til)
                return QString::fromUtf8(x.ord) + QStringLiteral(" af ") + aarhundrede;
            if (a.aar == d + x.aarti_fra && b.aar == d + x.aarti_til)
                return QString::fromUtf8(x.ord) + QStringLiteral(" af ") + aarti;
        }
        return {};
    }

    if (a.har_maaned() && !a.har_dag() && b.har_maaned() && !b.har_dag()) {
        for (const Aarstid &x : aarstider) {
            const bool over_nytaar = x.til < x.fra;
            // Both sides hold months without days. A season needs the table's months and, for
            // vinteren, an end in the next year. Its text keeps the end year's last two digits, so
            // 1944 to 1945 gives "vinteren 1944/45".
            if (a.maaned != x.fra || b.maaned != x.til || b.aar != (over_nytaar ? a.aar + 1 : a.aar))
                continue;
            QString t = QString::fromUtf8(x.ord) + u' ' + QString::number(a.aar);
            if (over_nytaar)
                t += u'/' + QString::number(b.aar).right(2);
            return t;
        }
        // The month thirds need both sides in the same year, such as January to April 1944 for
        // "primo 1944".
        for (const Tredjedel &x : tredjedele)
            if (a.aar == b.aar && a.maaned == x.maaned_fra && b.maaned == x.maaned_til)
                return QString::fromUtf8(x.ord) + u' ' + QString::number(a.aar);
        return {};
    }

    // Both sides hold days without times in the same month. For example 21 to 30 april 1944 is
    // "ultimo april 1944", because dage_i_maaned gives 30 for April.
    if (a.har_dag() && !a.har_tid() && b.har_dag() && !b.har_tid() && a.aar == b.aar && a.maaned == b.maaned) {
        for (const Tredjedel &x : tredjedele) {
            const int sidste = x.dag_til == 31 ? dage_i_maaned(a.maaned, a.aar) : x.dag_til;
            if (a.dag == x.dag_fra && b.dag == sidste)
                return QString::fromUtf8(x.ord) + u' ' + maanedsnavn(a.maaned) + u' ' + QString::number(a.aar);
        }
    }
    return {};
}

} // namespace korvo::dating
