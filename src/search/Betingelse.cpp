/*
 * Turns search conditions into display text and into SQL with numbered parameters. A Betingelse is
 * one of two things. It can be a list of Udtryksled, each a Led joined to the previous one by and
 * or or and carrying a count of nots. Or it can be a list of parts that are all ANDed. sql starts
 * numbering at the given value, and sql_ind passes the running counter down through the parts, so
 * the ?N numbers and the order of values in Sql::vaerdier stay in step. Skriver writes one Led
 * according to its value kind.
 */
#include "search/Betingelse.h"

#include "dating/DatoTal.h"
#include "db/DanskSortering.h"

#include <QDate>
#include <QList>

namespace korvo::search {

namespace {

// Lig and every comparison without its own operator fall to =. Tom and IkkeTom never get here, as
// led handles them first.
QString operator_sql(Sammenligning s)
{
    switch (s) {
    case Sammenligning::Forskellig: return QStringLiteral(" <> ");
    case Sammenligning::Mindre: return QStringLiteral(" < ");
    case Sammenligning::MindreEllerLig: return QStringLiteral(" <= ");
    case Sammenligning::Stoerre: return QStringLiteral(" > ");
    case Sammenligning::StoerreEllerLig: return QStringLiteral(" >= ");
    default: return QStringLiteral(" = ");
    }
}

// Writes into the caller's Sql and counter by reference, so numbering continues across every
// Skriver of a nested condition.
class Skriver
{
public:
    Skriver(Sql &ud, int &naeste)
        : m_ud(ud)
        , m_naeste(naeste)
    {
    }

    // Appends the value and returns its placeholder: with the counter at 3, the first call gives
    // ?3 and the next ?4.
    QString parameter(const QVariant &v)
    {
        m_ud.vaerdier << v;
        return QLatin1Char('?') + QString::number(m_naeste++);
    }

    void led(const Led &l)
    {
        const QString k = l.kolonne.sql();
        QString &t = m_ud.tekst;
        switch (l.sammenligning) {
        case Sammenligning::Tom:
            // For text, empty means NULL or the empty string; for other kinds it means only NULL.
            t += l.art == Vaerdiart::Tekst ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(k)
                                           : k + QStringLiteral(" IS NULL");
            return;
        case Sammenligning::IkkeTom:
            // NULL <> '' is not true, so this also leaves out rows without a value.
            t += l.art == Vaerdiart::Tekst ? k + QStringLiteral(" <> ''") : k + QStringLiteral(" IS NOT NULL");
            return;
        default: break;
        }
        switch (l.art) {
        case Vaerdiart::Tekst: tekst(k, l); return;
        case Vaerdiart::Dato: dato(k, l); return;
        case Vaerdiart::JaNej: {
            // Any non-zero number is yes: older files stored yes as -1.
            const bool ja = l.vaerdi.toBool() != (l.sammenligning == Sammenligning::Forskellig);
            t += k + (ja ? QStringLiteral(" <> 0") : QStringLiteral(" = 0"));
            return;
        }
        case Vaerdiart::Tal:
        // Numbers and codes compare directly; Moenster and other comparisons without an operator
        // of their own become =.
        case Vaerdiart::Kode: t += k + operator_sql(l.sammenligning) + parameter(l.vaerdi); return;
        case Vaerdiart::Periode: periode(l); return;
        }
    }

private:
    // A stored dating [dato1, dato2] overlaps the searched period when it starts before the
    // period's end and ends at or after its start. A stored end without a day or a month lasts
    // to the end of its year or month, so it also counts when it is the start cut to that
    // precision. An unknown start (0) reaches back and an open end (0 or 1000000) forward
    // without limit; an undated row (both 0) overlaps nothing.
    void periode(const Led &l)
    {
        const QVariantList v = l.vaerdi.toList();
        const double start = v.value(0).toDouble();
        const double slut = v.value(1).toDouble();
        const QString d1 = Kolonne {l.kolonne.tabel, l.kolonne.alias, QStringLiteral("dato1")}.sql();
        const QString d2 = Kolonne {l.kolonne.tabel, l.kolonne.alias, QStringLiteral("dato2")}.sql();
        QString &t = m_ud.tekst;
        t += QStringLiteral("(NOT (%1 = 0 AND %2 = 0)").arg(d1, d2);
        // The end condition applies only to a real, closed end: d1 must lie before the first
        // moment after that end.
        if (slut != dating::ingen_dato && slut < dating::uafsluttet)
            t += QStringLiteral(" AND (%1 = 0 OR %1 < %2)").arg(d1, parameter(efter_slut(slut)));
        if (start != dating::ingen_dato) {
            // Lowered by dato_tolerance, so a stored end equal to the start still counts.
            t += QStringLiteral(" AND (%1 = 0 OR %1 >= %2").arg(d2, parameter(start - dating::dato_tolerance));
            const dating::DatoDele s = dating::del_dato_tal(start);
            // Holds the start cut to its year, then to its month when it has one, then to its day
            // when it has a time; each is matched by BETWEEN within the tolerance. A start with a
            // day but no time gives its year and month only, since its full value is covered by
            // the >= above.
            QList<double> afkortet {dating::dato_tal(s.aar)};
            if (s.har_maaned())
                afkortet << dating::dato_tal(s.aar, s.maaned);
            if (s.har_tid())
                afkortet << dating::dato_tal(s.aar, s.maaned, s.dag);
            for (const double a : std::as_const(afkortet)) {
                const QString fra = parameter(a - dating::dato_tolerance);
                t += QStringLiteral(" OR %1 BETWEEN %2 AND %3").arg(d2, fra, parameter(a + dating::dato_tolerance));
            }
            t += QLatin1Char(')');
        }
        t += QLatin1Char(')');
    }

    // The first DateNumber after the end's last moment at its own precision.
    static double efter_slut(double slut)
    {
        // A dating with a time ends half a second later, and one with a day ends at the next day.
        // One with a month ends at the next month, with December going to the next year, and one
        // with only a year ends at the next year.
        const dating::DatoDele e = dating::del_dato_tal(slut);
        if (e.har_tid())
            return slut + 5e-11; // half a second
        if (e.har_dag())
            return dating::dato_tal(e.aar, e.maaned, e.dag + 1);
        if (e.har_maaned())
            return e.maaned == 12 ? dating::dato_tal(e.aar + 1) : dating::dato_tal(e.aar, e.maaned + 1);
        return dating::dato_tal(e.aar + 1);
    }

    void tekst(const QString &k, const Led &l)
    {
        const QString v = l.vaerdi.toString();
        QString &t = m_ud.tekst;
        const QString escape = QStringLiteral(" ESCAPE '\\'");
        // jokertegn_til_like turns the user's wildcards into LIKE syntax; ESCAPE makes a backslash
        // mark the next character as literal.
        if (l.sammenligning == Sammenligning::Moenster) {
            t += k + QStringLiteral(" LIKE ") + parameter(db::jokertegn_til_like(v)) + escape;
        } else if (v.contains(QLatin1Char('\n'))
                   && (l.sammenligning == Sammenligning::Lig || l.sammenligning == Sammenligning::Forskellig)) {
            // like() takes any line break for any other, as the stored texts mix them.
            const QString lig = k + QStringLiteral(" LIKE ") + parameter(db::like_bogstaveligt(v)) + escape;
            // Forskellig wraps the same LIKE in NOT, so both forms use the escaped literal text.
            t += l.sammenligning == Sammenligning::Lig ? lig : QStringLiteral("NOT (") + lig + QLatin1Char(')');
        } else {
            // Other comparisons use the DANSK collation, so order and equality follow it rather
            // than plain code order.
            t += k + operator_sql(l.sammenligning) + parameter(v) + QStringLiteral(" COLLATE DANSK");
        }
    }

    // Date columns hold "yyyy-mm-dd hh:mm:ss"; a date typed in a box means its whole day.
    // "yyyy-mm-dd 24:00:00" sorts after every time of that day and before the next day.
    void dato(const QString &k, const Led &l)
    {
        const QString dag = l.vaerdi.toDate().toString(Qt::ISODate);
        const QString slut = dag + QStringLiteral(" 24:00:00");
        QString &t = m_ud.tekst;
        switch (l.sammenligning) {
        // Different means outside the whole day: before its start, or from its 24:00:00 on.
        case Sammenligning::Forskellig: {
            const QString fra = parameter(dag);
            const QString til = parameter(slut);
            t += QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(k, fra, til);
            break;
        }
        case Sammenligning::Mindre: t += k + QStringLiteral(" < ") + parameter(dag); break;
        // At most a day means before that day's end; more than a day, on the next line, means from
        // its end on.
        case Sammenligning::MindreEllerLig: t += k + QStringLiteral(" < ") + parameter(slut); break;
        case Sammenligning::Stoerre: t += k + QStringLiteral(" >= ") + parameter(slut); break;
        case Sammenligning::StoerreEllerLig: t += k + QStringLiteral(" >= ") + parameter(dag); break;
        default: {
            const QString fra = parameter(dag);
            const QString til = parameter(slut);
            t += QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(k, fra, til);
            break;
        }
        }
    }

    Sql &m_ud;
    int &m_naeste;
};

// Empty conditions are skipped and a compound's parts are spliced in, so alle of compounds gives
// one flat list of parts.
void tilfoej_del(std::vector<Betingelse> &dele, const Betingelse &b)
{
    if (b.tom())
        return;
    if (!b.dele().empty())
        dele.insert(dele.end(), b.dele().begin(), b.dele().end());
    else
        dele.push_back(b);
}

} // namespace

QString forbinder_tekst(Forbinder f)
{
    switch (f) {
    case Forbinder::Og: return QStringLiteral(" and ");
    case Forbinder::Eller: return QStringLiteral(" or ");
    case Forbinder::Ingen: break;
    }
    return {};
}

Betingelse::Betingelse(std::vector<Udtryksled> led)
    : m_led(std::move(led))
{
    // The first term has nothing before it to join, so its connector is cleared, and neither text
    // nor SQL starts with and or or.
    if (!m_led.empty())
        m_led.front().forbinder = Forbinder::Ingen;
}

Betingelse Betingelse::alle(const std::vector<Betingelse> &dele)
{
    std::vector<Betingelse> samlet;
    for (const Betingelse &b : dele)
        tilfoej_del(samlet, b);
    // A single remaining part is returned as it is, without a compound around it. No parts give a
    // condition with no terms and no parts.
    if (samlet.size() == 1)
        return samlet.front();
    Betingelse ud;
    ud.m_dele = std::move(samlet);
    return ud;
}

Betingelse Betingelse::kode(const Kolonne &kolonne, int vaerdi)
{
    // Shown as = followed by the number, e.g. =5 for code 5.
    Led l {kolonne, Sammenligning::Lig, Vaerdiart::Kode, vaerdi, QLatin1Char('=') + QString::number(vaerdi)};
    return Betingelse({Udtryksled {Forbinder::Ingen, 0, false, l}});
}

QString Betingelse::vis() const
{
    QString ud;
    if (!m_dele.empty()) {
        for (const Betingelse &d : m_dele) {
            if (!ud.isEmpty())
                ud += QStringLiteral(" and ");
            ud += d.vis();
        }
        return ud;
    }
    const QString ikke = QStringLiteral("not ");
    for (const Udtryksled &u : m_led) {
        ud += forbinder_tekst(u.forbinder);
        // With ikke_ved_betingelsen, one not moves next to the comparison. Two nots give not, the
        // column, not, and then the shown value.
        if (u.ikke > 0 && u.ikke_ved_betingelsen) {
            ud += ikke.repeated(u.ikke - 1) + u.led.kolonne.vis() + QStringLiteral(" not ") + u.led.vist;
        } else {
            ud += ikke.repeated(u.ikke) + u.led.kolonne.vis() + u.led.vist;
        }
    }
    return ud;
}

Sql Betingelse::sql(int foerste_parameter) const
{
    Sql ud;
    int naeste = foerste_parameter;
    sql_ind(ud, naeste);
    return ud;
}

void Betingelse::sql_ind(Sql &ud, int &naeste) const
{
    // Parts are joined by AND, and each is kept in parentheses, so ORs inside a part stay grouped.
    if (!m_dele.empty()) {
        bool foerste = true;
        for (const Betingelse &d : m_dele) {
            if (!foerste)
                ud.tekst += QStringLiteral(" AND ");
            foerste = false;
            ud.tekst += QLatin1Char('(');
            d.sql_ind(ud, naeste);
            ud.tekst += QLatin1Char(')');
        }
        return;
    }
    Skriver skriver(ud, naeste);
    for (const Udtryksled &u : m_led) {
        // Connectors are written in order, and SQL's precedence applies: a or b and c is read as a
        // or (b and c).
        if (u.forbinder == Forbinder::Og)
            ud.tekst += QStringLiteral(" AND ");
        else if (u.forbinder == Forbinder::Eller)
            ud.tekst += QStringLiteral(" OR ");
        // "not not" is no "not" (also for NULL): nested NOTs would overflow SQLite's parser.
        const bool ikke = u.ikke % 2 == 1;
        if (ikke)
            ud.tekst += QStringLiteral("NOT (");
        skriver.led(u.led);
        if (ikke)
            ud.tekst += QLatin1Char(')');
    }
}

Betingelse Betingelse::med_alias(const QString &navn, const QString &alias) const
{
    Betingelse ud = *this;
    for (Udtryksled &u : ud.m_led) {
        // Matches the qualifier case-insensitively and changes only the alias. Parts are rewritten
        // the same way, all on a copy.
        if (u.led.kolonne.kvalifikator().compare(navn, Qt::CaseInsensitive) == 0)
            u.led.kolonne.alias = alias;
    }
    for (Betingelse &d : ud.m_dele)
        d = d.med_alias(navn, alias);
    return ud;
}

// Returns the columns of the terms first, then those of each part in turn, with duplicates kept.
std::vector<Kolonne> Betingelse::kolonner() const
{
    std::vector<Kolonne> ud;
    for (const Udtryksled &u : m_led)
        ud.push_back(u.led.kolonne);
    for (const Betingelse &d : m_dele) {
        const auto k = d.kolonner();
        ud.insert(ud.end(), k.begin(), k.end());
    }
    return ud;
}

// Goes through alle, so an empty side is dropped and a compound side is flattened into the result.
Betingelse og(const Betingelse &a, const Betingelse &b)
{
    return Betingelse::alle({a, b});
}

} // namespace korvo::search
