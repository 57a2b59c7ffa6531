/*
 * Checks numbers in record-window fields for clashes with other rows. tolk_samlingsnummer parses a
 * collection number typed with or without its type letter. nummer_optaget tests, while a field is
 * edited, whether the shown number is used by another record. optaget_efter_skrivning checks after
 * a write whether the written row now shares its number, and names the field to point at.
 */
#include "records/Nummerkontrol.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "meta/Felt.h"
#include "records/Postvindue.h"

#include <limits>

namespace korvo::records {

// Example: " s 17" with letter "S" drops the prefix regardless of case and gives Nummer 17. "17a"
// and "0" are Afvist, and an empty rest is Tom.
Samlingsnummer tolk_samlingsnummer(const QString &tekst, const QString &typebogstav)
{
    using Art = Samlingsnummer::Art;
    QString t = tekst.trimmed();
    if (!typebogstav.isEmpty() && t.startsWith(typebogstav, Qt::CaseInsensitive))
        t = t.mid(typebogstav.size()).trimmed();
    if (t.isEmpty())
        return {Art::Tom, 0};
    // Only ASCII digits pass, so signs and inner spaces are refused before toLongLong.
    for (const QChar c : std::as_const(t))
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {Art::Afvist, 0};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // The column is a long of the old format: 32 bits.
    if (!ok || n < 1 || n > std::numeric_limits<qint32>::max())
        return {Art::Afvist, 0};
    return {Art::Nummer, n};
}

// True only when another row holds the number; text that does not parse counts as not taken.
bool nummer_optaget(Postvindue &v, const Feltvisning &f)
{
    const qint64 egen = v.aktuelt_autonr();
    if (v.tabel() == 2 && f.def.type == meta::Felttype::Samlingsnummer) {
        const QString bogstav = db::felt_tekst(v.kolonne(QStringLiteral("typebogstav")));
        const Samlingsnummer s = tolk_samlingsnummer(f.tekst, bogstav);
        if (s.art != Samlingsnummer::Art::Nummer)
            return false;
        // Types with the same letter share one range of numbers.
        return v.db()
            .vaerdi(QStringLiteral("SELECT 1 FROM Samlinger s JOIN samlingstyper t ON t.autonr = s.Samlingstype "
                                   "WHERE t.typebogstav = ?1 AND s.Samlingsnummer = ?2 AND s.autonr <> ?3"),
                    {bogstav, s.nummer, egen})
            .isValid();
    }
    bool ok = false;
    const qint64 nummer = f.tekst.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // For journals, fields 1 and 2 are checked as a pair: the edited value replaces its own half.
    if (v.tabel() == 0 && (f.def.nummer == 1 || f.def.nummer == 2)) {
        // The pair (year, number) is what must be unique: take the other field as shown.
        const Feltvisning *aar = v.felt(1);
        const Feltvisning *nr = v.felt(2);
        if (!aar || !nr)
            return false;
        // The other field's text is parsed as shown; text that does not parse counts as 0.
        const qint64 a = f.def.nummer == 1 ? nummer : aar->tekst.toLongLong();
        const qint64 n = f.def.nummer == 2 ? nummer : nr->tekst.toLongLong();
        return v.db()
            .vaerdi(
                QStringLiteral("SELECT 1 FROM Journaler WHERE Journalaar = ?1 AND Journalnummer = ?2 AND autonr <> ?3"),
                {a, n, egen})
            .isValid();
    }
    // Material field 2 is unique within the window's Journal column.
    if (v.tabel() == 1 && f.def.nummer == 2) {
        return v.db()
            .vaerdi(QStringLiteral("SELECT 1 FROM Materiale WHERE Journal = ?1 AND Loebenummer = ?2 AND autonr <> ?3"),
                    {v.kolonne(QStringLiteral("Journal")), nummer, egen})
            .isValid();
    }
    return false;
}

// Answers the field to point at, or 0 when there is no clash or no numbered field was written.
// Example: a journal clash with only field 1 written answers 1; with field 2 written it answers 2.
int optaget_efter_skrivning(db::Database &db, int tabel, qint64 autonr, const QList<int> &skrevne)
{
    const auto findes = [&](const char *sql) { return db.vaerdi(QString::fromLatin1(sql), {autonr}).isValid(); };
    if (tabel == 0 && (skrevne.contains(1) || skrevne.contains(2))) {
        if (findes("SELECT 1 FROM Journaler a JOIN Journaler b ON b.Journalaar = a.Journalaar "
                   "AND b.Journalnummer = a.Journalnummer AND b.autonr <> a.autonr WHERE a.autonr = ?1 LIMIT 1"))
            return skrevne.contains(2) ? 2 : 1;
    } else if (tabel == 1 && skrevne.contains(2)) {
        if (findes("SELECT 1 FROM Materiale a JOIN Materiale b ON b.Journal = a.Journal "
                   "AND b.Loebenummer = a.Loebenummer AND b.autonr <> a.autonr WHERE a.autonr = ?1 LIMIT 1"))
            return 2;
    } else if (tabel == 2 && skrevne.contains(2)) {
        if (findes("SELECT 1 FROM Samlinger a JOIN samlingstyper ta ON ta.autonr = a.Samlingstype "
                   "JOIN Samlinger b ON b.Samlingsnummer = a.Samlingsnummer AND b.autonr <> a.autonr "
                   "JOIN samlingstyper tb ON tb.autonr = b.Samlingstype AND tb.typebogstav = ta.typebogstav "
                   "WHERE a.autonr = ?1 LIMIT 1"))
            return 2;
    }
    return 0;
}

} // namespace korvo::records
