/*
 * Turns column values into text for SQL that users see or that is stored, and checks and
 * double-quotes identifiers before they are pasted into SQL. cit builds on felt_tekst, so NULL
 * handling and the cut at a NUL are the same in both.
 */
#include "db/SqlTekst.h"

#include "platform/KorvoFejl.h"

namespace korvo::db {

QString cit(const QVariant &vaerdi)
{
    // Going through felt_tekst first makes NULL the empty text and cuts the text at its first NUL.
    // The caller adds the surrounding quotes, so it's becomes it''s.
    QString t = felt_tekst(vaerdi);
    // Inside '...' SQLite reads " as itself: only ' is doubled, so the text is stored unchanged.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return t;
}

QString felt_tekst(const QVariant &vaerdi)
{
    if (!vaerdi.isValid() || vaerdi.isNull())
        return {};
    QString t;
    // Doubles use 15 significant digits in 'g' form, so 0.5 gives "0.5" and very large or very
    // small values switch to exponent form.
    if (vaerdi.typeId() == QMetaType::Double) {
        const double d = vaerdi.toDouble();
        t = QString::number(d, 'g', 15);
    } else {
        t = vaerdi.toString();
    }
    const qsizetype nul = t.indexOf(QChar(0));
    if (nul >= 0)
        t.truncate(nul);
    return t;
}

bool er_identifikator(const QString &navn)
{
    if (navn.isEmpty() || navn.size() > 128)
        return false;
    for (const QChar c : navn) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    // Letters, digits and _ are allowed, but not a digit first: "_1a" passes and "1a" fails.
    return !navn.at(0).isDigit();
}

QString citer_navn(const QString &navn)
{
    // rowid, in any case, is returned as written, unquoted and unchecked.
    if (navn.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
        return navn;
    if (!er_identifikator(navn))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Ugyldigt navn i SQL: %1").arg(navn));
    return QLatin1Char('"') + navn + QLatin1Char('"');
}

} // namespace korvo::db
