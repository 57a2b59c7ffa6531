/*
 * Turns rendered lines into HTML fragments. html_linje picks the tags from the line's level. The
 * caption, value and picture pieces are built by helpers that escape text through html_tekst. An
 * href or src is written only when maa_henvises_til accepts it, and then after adresse_tekst has
 * percent-encoded and escaped it. html_linjer runs every line through html_linje and keeps only
 * the ones that produce output.
 */
#include "elements/HtmlSkriver.h"

namespace korvo::elements {

namespace {

const QString Mangler = QStringLiteral("<mangler>");

// An address the writer may put in href or src: a web link, or a relative name (no scheme).
bool maa_henvises_til(QStringView adresse)
{
    if (er_webhenvisning(adresse))
        return true;
    // "//host/…" and "\\host" name another machine, whatever the scheme.
    if (adresse.size() >= 2 && (adresse[0] == QLatin1Char('/') || adresse[0] == QLatin1Char('\\'))
        && (adresse[1] == QLatin1Char('/') || adresse[1] == QLatin1Char('\\')))
        return false;
    // A colon met before any "/", "?" or "#" ends a scheme, so the address is refused. For
    // example, "C:\pic.jpg" and "javascript:x" are refused, while "mapper/a.jpg" and "a/b:c" are
    // accepted.
    for (const QChar c : adresse) {
        if (c == QLatin1Char(':'))
            return false;
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return true;
    }
    return true;
}

// An address as an attribute value: a character a URL may not hold (a blank, < > " \\ [ ] { } | ^ `,
// a control character, a % that starts no escape) percent-encoded, then the whole escaped.
QString adresse_tekst(QStringView adresse)
{
    const auto ascii_alnum
        = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto hex
        = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    // These ASCII punctuation characters pass through unchanged. Characters at or above 0x80 are
    // also kept as they are.
    const QStringView tilladt = u"!$&'()*+,-./:;=?@_~#";
    const QStringView a = adresse.trimmed();
    QString ud;
    ud.reserve(a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t c = a[i].unicode();
        // A "%" followed by two hex digits is an existing escape and is kept. A lone "%" becomes
        // "%25". For example, "a b%zz" becomes "a%20b%25zz", while "%41" stays as it is.
        const bool escape = c == u'%' && i + 2 < a.size() && hex(a[i + 1].unicode()) && hex(a[i + 2].unicode());
        if (c >= 0x80 || ascii_alnum(c) || tilladt.contains(QChar(c)) || escape)
            ud += QChar(c);
        else
            ud += QLatin1Char('%') + QString::number(c, 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
    // Every attribute is single-quoted, so the ' and & left by the encoding are turned into
    // entities here.
    return html_tekst(ud);
}

QString overskrift_og_vaerdi(const Gengivelseslinje &l, const QString &efter_overskrift)
{
    // The ": " appears only when both caption and value are non-empty. Caption "Sted" with value
    // "Ribe" gives "<b>Sted: </b>Ribe", and caption "Sted" with no value gives "<b>Sted</b>".
    const QString skille = !l.overskrift.isEmpty() && !l.vaerdi.isEmpty() ? QStringLiteral(": ") : QString();
    return QStringLiteral("<b>") + html_tekst(l.overskrift) + skille + QStringLiteral("</b>") + efter_overskrift;
}

QString billede(const Billede &b)
{
    if (b.src.isEmpty() || !maa_henvises_til(b.src))
        return {};
    // The line's own text describes the picture: alt stays empty.
    QString img = QStringLiteral("<img alt='' src='") + adresse_tekst(b.src) + QLatin1Char('\'');
    if (b.bredde > 0)
        img += QStringLiteral(" width=") + QString::number(b.bredde);
    img += QLatin1Char('>');
    // A picture without a usable link is returned bare. With one, it opens in the named window
    // "korvobilled".
    if (b.henvisning.isEmpty() || !maa_henvises_til(b.henvisning))
        return img;
    return QStringLiteral("<a href='") + adresse_tekst(b.henvisning) + QStringLiteral("' target='korvobilled'>") + img
        + QStringLiteral("</a>");
}

// The value with its link (levels 0 … 3) and its picture.
QString vaerdi(const Gengivelseslinje &l, const QString &tekst)
{
    QString ud = html_tekst(tekst) + billede(l.billede);
    // The link wraps both the text and the picture. A refused address leaves the text unlinked
    // rather than dropping it.
    if (!l.henvisning.isEmpty() && maa_henvises_til(l.henvisning))
        ud = QStringLiteral("<a href='") + adresse_tekst(l.henvisning) + QStringLiteral("'>") + ud
            + QStringLiteral("</a>");
    return ud;
}

bool tom(const QString &v)
{
    // The value "<mangler>" counts as empty for levels 5 and 8, so those lines are left out of the
    // output.
    return v.isEmpty() || v == Mangler;
}

} // namespace

QString html_tekst(QStringView tekst)
{
    QString ud;
    ud.reserve(tekst.size());
    for (const QChar c : tekst) {
        switch (c.unicode()) {
        case '&': ud += QStringLiteral("&amp;"); break;
        case '<': ud += QStringLiteral("&lt;"); break;
        case '>': ud += QStringLiteral("&gt;"); break;
        case '"': ud += QStringLiteral("&quot;"); break;
        case '\'': ud += QStringLiteral("&#39;"); break;
        default: ud += c;
        }
    }
    return ud;
}

bool er_webhenvisning(QStringView adresse)
{
    const QStringView a = adresse.trimmed();
    for (const char *skema : {"http://", "https://", "mailto:"}) {
        if (a.startsWith(QLatin1String(skema), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString html_linje(const Gengivelseslinje &l)
{
    // Levels 0 and 1 give an h2 whose text is the caption, with the link on that caption. Levels 2
    // and 3 give an h3 with the link on the value. Levels above 3 give paragraphs. Any level
    // outside 0 … 8 writes nothing.
    switch (l.niveau) {
    case 0:
    case 1:
        return QStringLiteral("<h2") + (l.sideskift ? QStringLiteral(" style='page-break-before:always'") : QString())
            + QLatin1Char('>') + vaerdi(l, l.overskrift) + QStringLiteral("</h2>");
    case 2:
    case 3: return QStringLiteral("<h3>") + overskrift_og_vaerdi(l, vaerdi(l, l.vaerdi)) + QStringLiteral("</h3>");
    case 4:
        return QStringLiteral("<p class='n4'>") + overskrift_og_vaerdi(l, html_tekst(l.vaerdi) + billede(l.billede))
            + QStringLiteral("</p>");
    case 5:
        if (tom(l.vaerdi) && l.billede.src.isEmpty())
            return {};
        return QStringLiteral("<p class='n5'>") + overskrift_og_vaerdi(l, html_tekst(l.vaerdi) + billede(l.billede))
            + QStringLiteral("</p>");
    case 6:
    case 7: {
        const QString indhold = html_tekst(l.vaerdi) + billede(l.billede);
        QString ud = QStringLiteral("<p class='n5'>")
            + (l.overskrift.isEmpty() ? indhold : overskrift_og_vaerdi(l, indhold)) + QStringLiteral("</p>");
        if (l.niveau == 7)
            ud += QStringLiteral("<div class='ryk'></div>");
        return ud;
    }
    case 8:
        if (tom(l.vaerdi))
            return {};
        // When the value is not an http, https or mailto address, the line is written again as
        // level 6 on a copy. That shows the caption and the address as text.
        if (!er_webhenvisning(l.vaerdi)) {
            // Not a web address: the name and the address as plain text.
            Gengivelseslinje tekst = l;
            tekst.niveau = 6;
            return html_linje(tekst);
        }
        return QStringLiteral("<p class='n5'><a href='") + adresse_tekst(l.vaerdi)
            + QStringLiteral("' target='_blank'>") + html_tekst(l.overskrift) + QStringLiteral("</a></p>");
    default: return {};
    }
}

QStringList html_linjer(const Gengivelse &gengivelse)
{
    QStringList ud;
    for (const Gengivelseslinje &l : gengivelse.linjer) {
        QString h = html_linje(l);
        // Lines that produce nothing, such as an empty level-5 line, are dropped here so that the
        // report gets no blank lines.
        if (!h.isEmpty())
            ud << std::move(h);
    }
    return ud;
}

} // namespace korvo::elements
