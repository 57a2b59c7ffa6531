/*
 * Turns a stored column value into the text a record window shows and compares, chosen by the
 * column's kind, and also finds the bold label stretches of a memo and makes its line breaks
 * alike. The three functions share no state and can be called in any order.
 */
#include "records/Vaerditekst.h"

#include "db/SqlTekst.h"

#include <QDateTime>
#include <QLocale>

namespace korvo::records {

namespace {

// Indexed by month minus one, so month 1 gives "januar" and month 12 gives "december".
const char *const maaneder[] = {"januar", "februar", "marts",     "april",   "maj",      "juni",
                                "juli",   "august",  "september", "oktober", "november", "december"};

} // namespace

QString vaerditekst(const QVariant &v, Kolonneart art)
{
    switch (art) {
    case Kolonneart::Tal:
        // An invalid, null or empty value gives "0", so an empty number field compares equal to a
        // stored zero.
        if (!v.isValid() || v.isNull() || v.toString().isEmpty())
            return QStringLiteral("0");
        return db::felt_tekst(v);
    // Any nonzero integer gives "1". A value that does not convert to an integer reads as 0 and
    // gives "0".
    case Kolonneart::JaNej: return v.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Kolonneart::Dato: {
        const QString t = db::felt_tekst(v);
        if (t.isEmpty())
            return {};
        // A full timestamp is read from the first 19 characters. If that fails, a date alone is
        // read from the first 10 characters and set to midnight. If neither parses, the stored
        // text is returned unchanged.
        QDateTime d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!d.isValid())
            d = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (!d.isValid())
            return t;
        if (d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0))
            return QStringLiteral("Udateret");
        QString ud = QStringLiteral("%1. %2 %3 %4")
                         .arg(d.date().day())
                         .arg(QString::fromLatin1(maaneder[d.date().month() - 1]))
                         .arg(d.date().year())
                         .arg(d.time().toString(QStringLiteral("HH:mm:ss")));
        // " 00:00:00" is 9 characters. Chopping it shows a midnight value, and so any date-only
        // value, as day, month and year alone.
        if (ud.endsWith(QLatin1String(" 00:00:00")))
            ud.chop(9);
        return ud;
    }
    case Kolonneart::Tekst: return db::felt_tekst(v);
    }
    return {};
}

QList<Fedt> fede_etiketter(const QString &tekst)
{
    QList<Fedt> ud;
    int start = 0;
    // The `<=` also visits the piece after the last newline, including an empty one when the text
    // ends in '\n'. Setting start to slut + 1 then passes the size and ends the loop.
    while (start <= tekst.size()) {
        int slut = int(tekst.indexOf(QLatin1Char('\n'), start));
        if (slut < 0)
            slut = int(tekst.size());
        const QString linje = tekst.mid(start, slut - start);
        const int kolon = int(linje.indexOf(QLatin1Char(':')));
        // `kolon + 1 < 35` keeps labels of at most 34 characters, colon included. For a line
        // "Titel: x" this adds {offset of the line in the whole text, 6}.
        if (kolon >= 0 && kolon + 1 < 35 && linje.left(kolon + 1).count(QLatin1Char(' ')) <= 3)
            ud << Fedt {start, kolon + 1};
        start = slut + 1;
    }
    return ud;
}

QString normaliser_linjeskift(QString tekst)
{
    // "\r\n" must be replaced first, or its '\r' would become a second line break.
    tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    tekst.replace(QChar(0x2029), QLatin1Char('\n')); // paragraph separator of rich text boxes
    return tekst;
}

} // namespace korvo::records
