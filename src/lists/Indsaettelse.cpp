/*
 * Builds the text a picked list entry is written as, splices it into a text field, and stores each
 * user's view of a list. udskrift turns an entry into runs under the options that gaeldende leaves
 * in force. indsaet puts those runs into the field at a start and a length to replace, and
 * find_punkt gives a line start and, when the point is to be written over, that length.
 * indsaet_punkt writes a bare point at the start of a line. The view settings are kept as an
 * eight-digit string in brugeroplysninger, keyed by user and by a type made from the point.
 */
#include "lists/Indsaettelse.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

#include <algorithm>

namespace korvo::lists {

namespace {

// The Type value that one user's view of this point's list is stored under.
QString indstillingstype(const QString &punkt)
{
    return QStringLiteral("liste_") + punkt;
}

} // namespace

// Works on a copy, so the stored ticks stay as the user set them. Example: with beskrivelse clear
// and overordnede ticked, overordnede becomes false, and that in turn clears kolonnenavne.
Udskriftsvalg Udskriftsvalg::gaeldende(const Liste &l) const
{
    Udskriftsvalg v = *this;
    v.overordnede = v.overordnede && v.beskrivelse;
    v.kolonnenavne = v.kolonnenavne && v.overordnede && !l.felter[0].isEmpty();
    return v;
}

QString intet_at_skrive_tekst()
{
    return QStringLiteral("Der er intet at skrive - du skal minimum sætte kryds ved kode eller beskrivelse.");
}

QList<Tekststykke> udskrift(const Liste &l, const Listeindhold &ind, int post, const Udskriftsvalg &valg)
{
    const Udskriftsvalg v = valg.gaeldende(l);
    // An index outside the entries, -1 included, also gives nothing.
    if ((!v.kode && !v.beskrivelse) || post < 0 || post >= int(ind.poster().size()))
        return {};
    const Listepost &p = ind.poster()[size_t(post)];
    QList<Tekststykke> ud;
    // The point is its own bold run, ahead of the plain run.
    if (v.punkt)
        ud << Tekststykke {l.punkt, true};
    QString t;
    if (v.kode)
        t += QLatin1Char(' ') + p.fuld_kode();
    if (v.beskrivelse) {
        // The separator before the first description part is a line break with column names and
        // two blanks otherwise. After each level it becomes ", " (or stays a line break). Example:
        // code 3.2 with level texts "Drift" and "Løn" gives " 3.2  Drift, Løn".
        QString s = v.kolonnenavne ? QStringLiteral("\n") : QStringLiteral("  ");
        if (v.overordnede) {
            const QStringList niveauer = ind.niveautekster(post);
            for (int k = 0; k < p.niveau(); ++k) {
                // Empty level texts (missing ancestors) are skipped, but the separator still moves
                // on, so a skipped first level makes the next text start with ", ".
                if (!niveauer[k].isEmpty()) {
                    t += s;
                    if (v.kolonnenavne && !l.felter[k].isEmpty())
                        t += l.felter[k] + QStringLiteral(": ");
                    t += niveauer[k];
                }
                s = v.kolonnenavne ? QStringLiteral("\n") : QStringLiteral(", ");
            }
        } else {
            t += s + p.tekst;
        }
    }
    ud << Tekststykke {t, false};
    return ud;
}

Indsat indsaet(const QString &felt, int start, int erstat, const QList<Tekststykke> &stykker)
{
    // Both values are clamped into the field, and erstat is cut to what remains after start.
    start = std::clamp(start, 0, int(felt.size()));
    erstat = std::clamp(erstat, 0, int(felt.size()) - start);
    Indsat ud;
    QString midte;
    for (const Tekststykke &s : stykker) {
        // Bold positions are counted in the new field: start plus the text gathered so far. An
        // empty bold run is not recorded.
        if (s.fed && !s.tekst.isEmpty())
            ud.fede << Fedstykke {start + int(midte.size()), int(s.tekst.size())};
        midte += s.tekst;
    }
    const int efter = start + erstat;
    // The rest of the line after the replaced span decides the trailing break. Example: "ab\ncd"
    // with start 2 and run "X" gives "abX\ncd" with no extra break, while "ab" gives "abX\n".
    const int linjeskift = int(felt.indexOf(QLatin1Char('\n'), efter));
    const QString resten = felt.mid(efter, linjeskift < 0 ? -1 : linjeskift - efter);
    if (!resten.trimmed().isEmpty() || linjeskift < 0)
        midte += QLatin1Char('\n');
    ud.tekst = felt.left(start) + midte + felt.mid(efter);
    // The cursor lands after the inserted text, including any break that was added.
    ud.markoer = start + int(midte.size());
    return ud;
}

Punktfund find_punkt(const QString &felt, int markoer)
{
    markoer = std::clamp(markoer, 0, int(felt.size()));
    Punktfund f;
    // The line start is one past the last '\n' before the cursor, or 0.
    f.linjestart = markoer == 0 ? 0 : int(felt.lastIndexOf(QLatin1Char('\n'), markoer - 1)) + 1;
    // The colon is searched for with no end bound, so a colon on a later line is caught by the
    // newline check below. The point keeps its colon.
    const int kolon = int(felt.indexOf(QLatin1Char(':'), f.linjestart));
    if (kolon < 0)
        return f;
    const QString punkt = felt.mid(f.linjestart, kolon + 1 - f.linjestart);
    if (punkt.contains(QLatin1Char('\n')))
        return f;
    f.punkt = punkt;
    // Only blanks (one or two) before the line's end: the point is written over.
    int i = kolon + 1;
    // At most two blanks are skipped. Example: "Mål:  " then '\n' gives erstat 4, so the point is
    // replaced and the blanks stay; three blanks or "Mål: tekst" give erstat 0.
    while (i < felt.size() && i - kolon - 1 < 2 && felt[i] == QLatin1Char(' '))
        ++i;
    if (i == felt.size() || felt[i] == QLatin1Char('\n'))
        f.erstat = int(punkt.size());
    return f;
}

Indsat indsaet_punkt(const QString &felt, int markoer, const QString &punkt)
{
    markoer = std::clamp(markoer, 0, int(felt.size()));
    const int start = markoer == 0 ? 0 : int(felt.lastIndexOf(QLatin1Char('\n'), markoer - 1)) + 1;
    const QString ny = punkt + QLatin1Char(' ');
    Indsat ud;
    ud.tekst = felt.left(start) + ny + QLatin1Char('\n') + felt.mid(start);
    // The cursor goes past the added break, to where the line's old text now starts. Example:
    // "abc" with cursor 1 and point "Mål:" gives "Mål: \nabc", cursor 6 and bold {0, 5}.
    ud.markoer = start + int(ny.size()) + 1;
    ud.fede << Fedstykke {start, int(ny.size())};
    return ud;
}

Listevisning Listevisning::fra_tekst(const QString &t)
{
    Listevisning v;
    // A missing position, a non-digit or a digit above hoejst gives the default, so an empty
    // string yields all the defaults.
    auto ciffer = [&](int i, int hoejst, int standard) {
        if (i >= t.size() || !t[i].isDigit())
            return standard;
        const int c = t[i].digitValue();
        return c <= hoejst ? c : standard;
    };
    // Example: "11000105" gives options 1,1,0,0,0, automatic numbering on, tree view and sorting
    // 5.
    for (int i = 0; i < 5; ++i)
        v.valg[i] = ciffer(i, 2, v.valg[i]);
    v.automatisk_nummer = ciffer(5, 1, 1) == 1;
    v.visning = ciffer(6, 1, 0);
    const int s = ciffer(7, 5, 1);
    // A stored 0 for sorting is raised to 1.
    v.sortering = s < 1 ? 1 : s;
    return v;
}

QString Listevisning::tekst() const
{
    QString t;
    for (int c : valg)
        t += QString::number(c);
    // Writes the digits in the same positions fra_tekst reads them from.
    return t + QString::number(automatisk_nummer ? 1 : 0) + QString::number(visning) + QString::number(sortering);
}

Listevisning laes_listevisning(db::Database &db, int bruger, const QString &punkt)
{
    const QVariant v
        = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Bruger = ?1 AND Type = ?2 LIMIT 1"),
                    {bruger, indstillingstype(punkt)});
    return Listevisning::fra_tekst(db::felt_tekst(v));
}

void gem_listevisning(db::Database &db, int bruger, const QString &punkt, const Listevisning &v)
{
    // The lookup and the write run in one transaction: an existing row is updated by its Autonr,
    // otherwise a row is inserted.
    db.transaktion([&] {
        const QVariant nr
            = db.vaerdi(QStringLiteral("SELECT Autonr FROM brugeroplysninger WHERE Bruger = ?1 AND Type = ?2 LIMIT 1"),
                        {bruger, indstillingstype(punkt)});
        if (nr.isValid())
            db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Autonr = ?2"),
                      {v.tekst(), nr});
        else
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, ?2, ?3)"),
                      {indstillingstype(punkt), bruger, v.tekst()});
    });
}

} // namespace korvo::lists
