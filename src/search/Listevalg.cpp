/*
 * Keeps a list box's text as entries joined by " or ", and inserts the tokens typed by key into a
 * box. find_helt finds an entry only where it stands as a whole term between or-words or the ends
 * of the text. er_valgt, vaelg_punkt and fravaelg_punkt all use it. Choosing an entry already
 * chosen returns the text unchanged, and removing one leaves a single " or " between its
 * neighbours.
 */
#include "search/Listevalg.h"

#include <algorithm>

namespace korvo::search {

namespace {

bool er_or(QStringView t)
{
    return t.compare(u"or", Qt::CaseInsensitive) == 0;
}

bool slutter_med_or(QStringView foer)
{
    return er_or(foer) || foer.endsWith(u" or", Qt::CaseInsensitive);
}

bool begynder_med_or(QStringView efter)
{
    return er_or(efter) || efter.startsWith(u"or ", Qt::CaseInsensitive);
}

// Where the entry stands as a whole term, or -1.
qsizetype find_helt(const QString &tekst, const QString &punkt)
{
    if (punkt.isEmpty())
        return -1;
    // Every occurrence is tried, so "Nordby or By" finds "By" at 10 although the first match, at
    // 4, lies inside Nordby.
    for (qsizetype p = tekst.indexOf(punkt, 0, Qt::CaseInsensitive); p >= 0;
         p = tekst.indexOf(punkt, p + 1, Qt::CaseInsensitive)) {
        const QStringView foer = QStringView(tekst).left(p).trimmed();
        const QStringView efter = QStringView(tekst).mid(p + punkt.size()).trimmed();
        if ((foer.isEmpty() || slutter_med_or(foer)) && (efter.isEmpty() || begynder_med_or(efter)))
            return p;
    }
    return -1;
}

} // namespace

bool er_valgt(const QString &tekst, const QString &punkt)
{
    return find_helt(tekst, punkt.trimmed()) >= 0;
}

QString vaelg_punkt(const QString &tekst, const QString &punkt)
{
    const QString p = punkt.trimmed();
    if (er_valgt(tekst, p))
        return tekst;
    if (tekst.trimmed().isEmpty())
        return p;
    return tekst + QStringLiteral(" or ") + p;
}

QString fravaelg_punkt(const QString &tekst, const QString &punkt)
{
    const QString p = punkt.trimmed();
    const qsizetype pos = find_helt(tekst, p);
    if (pos < 0)
        return tekst;
    QString foer = tekst.left(pos).trimmed();
    QString efter = tekst.mid(pos + p.size()).trimmed();
    // The "or" on each side goes; one " or " joins what is left.
    if (slutter_med_or(foer))
        foer = foer.left(foer.size() - 2).trimmed();
    if (begynder_med_or(efter))
        efter = efter.mid(2).trimmed();
    if (!foer.isEmpty() && !efter.isEmpty())
        return foer + QStringLiteral(" or ") + efter;
    return foer + efter;
}

QString token_for_tast(int tastkode, bool ctrl, bool shift, bool alt)
{
    // Only the plain Ctrl chord gives a token; any other modifier combination returns an empty
    // string, and so does any key code other than the two tested.
    if (!ctrl || shift || alt)
        return {};
    if (tastkode == 13)
        return QStringLiteral("<TNL>");
    if (tastkode == 9)
        return QStringLiteral("<TAB>");
    return {};
}

Boksredigering indsaet_token(const QString &tekst, int start, int laengde, const QString &token)
{
    // Start and length are clamped into the text, so a selection past the end cannot overrun it;
    // the returned cursor lands just after the token.
    const int s = std::clamp(start, 0, int(tekst.size()));
    const int l = std::clamp(laengde, 0, int(tekst.size()) - s);
    QString ny = tekst;
    ny.replace(s, l, token);
    return {ny, s + int(token.size())};
}

} // namespace korvo::search
