/*
 * Turns a stored column value into display text by its column type. Whole-number types become
 * their number, or "0" when the value is null or invalid. Yes/no becomes the absolute value of its
 * number. Date columns become a Danish day-month-year text, and every other type falls back to
 * db::felt_tekst. Date values are first brought to a QDateTime by som_tidspunkt, whatever form the
 * driver hands them in.
 */
#include "dating/KolonneTekst.h"

#include "dating/DatoFormat.h"
#include "db/SqlTekst.h"

#include <QDateTime>

#include <cstdlib>
#include <optional>

namespace korvo::dating {

namespace {

// Date columns hold ISO text. The old engine's zero date (a time of 00:00:00 alone) is the
// day before the epoch 1899-12-31 counts from, with or without its time.
bool er_nuldato(const QDateTime &t)
{
    return t.date() == QDate(1899, 12, 30) && t.time() == QTime(0, 0);
}

// Takes a native date-time as it is and a date at midnight. A time alone is placed on 1899-12-30,
// so a bare 00:00:00 becomes the zero date. Otherwise it tries text in three ISO layouts in order,
// then a bare HH:mm:ss text, and gives nothing when none fits.
std::optional<QDateTime> som_tidspunkt(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    const QString tekst = db::felt_tekst(v).trimmed();
    for (const auto *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(tekst, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    const QTime tid = QTime::fromString(tekst, QStringLiteral("HH:mm:ss"));
    if (tid.isValid())
        return QDateTime(QDate(1899, 12, 30), tid);
    return std::nullopt;
}

QString dato_tid_tekst(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    const auto t = som_tidspunkt(v);
    // Text that no layout reads is shown as it is rather than dropped.
    if (!t)
        return db::felt_tekst(v);
    // Tested before formatting, so the zero date reads "Udateret" and not as a day in 1899.
    if (er_nuldato(*t))
        return QStringLiteral("Udateret");
    const QDate d = t->date();
    QString tekst = QStringLiteral("%1. %2 %3 %4")
                        .arg(d.day())
                        .arg(maanedsnavn(d.month()))
                        .arg(d.year())
                        .arg(t->time().toString(QStringLiteral("HH:mm:ss")));
    // For example "15. april 1923 00:00:00" loses its last nine characters, the space and the
    // time, and leaves "15. april 1923".
    if (tekst.endsWith(QLatin1String(" 00:00:00")))
        tekst.chop(9);
    return tekst;
}

} // namespace

QString kolonne_tekst(const QVariant &vaerdi, db::KolonneType type)
{
    using T = db::KolonneType;
    switch (type) {
    case T::Taeller:
    case T::Noegle:
    case T::Lang:
    case T::Heltal:
    case T::Byte:
        return vaerdi.isNull() || !vaerdi.isValid() ? QStringLiteral("0") : QString::number(vaerdi.toLongLong());
    // The absolute value makes -1 and 1 both read as "1".
    case T::JaNej: return QString::number(std::llabs(vaerdi.toLongLong()));
    case T::Dato: return dato_tid_tekst(vaerdi);
    case T::Tal:
    case T::Tekst:
    case T::Memo:
    case T::TekstBin:
    case T::TekstNocase: break;
    }
    return db::felt_tekst(vaerdi);
}

} // namespace korvo::dating
