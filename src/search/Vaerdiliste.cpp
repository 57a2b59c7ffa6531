/*
 * Decides where a list box's entries come from and reads them. Yes/no boxes get fixed answers;
 * single-digit sources and category systems come from the caller's fixed lists. Anything else is a
 * DISTINCT query on the catalogue's lookup table and column. Place names, most categories and
 * periods first need an answer from the user, which narrows the query to a prefix or a lowest
 * year.
 */
#include "search/Vaerdiliste.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "meta/Feltkatalog.h"

namespace korvo::search {

namespace {

bool ens(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool er_fast_liste(const QString &kilde)
{
    // A source of exactly one digit selects a fixed list by that digit's value.
    return kilde.size() == 1 && kilde.at(0).isDigit();
}

bool spoerg_om_bogstaver(const Kriterieboks &b)
{
    // Category systems are left out here because they come from the fixed lists instead.
    return ens(b.opslagstabel, "stednavne") || (ens(b.opslagstabel, "kategorier") && !ens(b.opslagsfelt, "system"))
        || (ens(b.opslagstabel, "perioder") && ens(b.opslagsfelt, "navn"));
}

QStringList kolonne(db::Database &db, const QString &sql, const QVariantList &v = {})
{
    QStringList ud;
    db::Saetning s(db, sql);
    s.bind_alle(v);
    while (s.trin()) {
        const QString t = db::felt_tekst(s.vaerdi(0));
        // Only a repeat of the previous entry is dropped, so repeats vanish only when the query
        // delivers them next to each other; empty texts are skipped.
        if (!t.isEmpty() && (ud.isEmpty() || ud.back() != t))
            ud << t;
    }
    return ud;
}

} // namespace

std::optional<Vaerdilistespoergsmaal> vaerdiliste_spoergsmaal(const Kriterieboks &b)
{
    if (spoerg_om_bogstaver(b)) {
        const QString kilde = b.opslagstabel.toLower();
        return Vaerdilistespoergsmaal {QStringLiteral("Der er for mange ") + kilde
                                           + QStringLiteral(" til at vise i en liste. Skriv de første bogstaver af de "
                                                            "ønskede ")
                                           + kilde + QStringLiteral(" i boksen her eller tryk Annullér for at opgive"),
                                       false};
    }
    // Reached only for periods looked up by something other than name, which ask for a year
    // instead of letters.
    if (ens(b.opslagstabel, "perioder"))
        return Vaerdilistespoergsmaal {
            QStringLiteral("Der er for mange dateringer til at vise i en liste. Skriv det "
                           "første acceptable årstal i boksen her eller tryk Annullér for at "
                           "opgive´"),
            true};
    return std::nullopt;
}

QStringList vaerdiliste(db::Database &db, const Kriterieboks &b, const Kriterielister &lister, const QString &svar)
{
    QStringList ud;
    // The check for "0" must come before the single-digit test, which "0" would also pass.
    if (b.opslagstabel == QLatin1String("0"))
        return {QStringLiteral("Ja"), QStringLiteral("Nej")};
    if (er_fast_liste(b.opslagstabel)) {
        for (const meta::Listepunkt &p : lister.fast_liste(b.opslagstabel.at(0).digitValue()))
            ud << p.tekst;
        return ud;
    }
    if (ens(b.opslagstabel, "kategorier") && ens(b.opslagsfelt, "system")) {
        for (const meta::Listepunkt &p : lister.kategorisystemer)
            ud << p.tekst;
        return ud;
    }
    if (b.opslagstabel.isEmpty() || b.opslagsfelt.isEmpty())
        return ud;
    // Table and column come from the catalogue, never from what was typed.
    const QString tabel = db::citer_navn(b.opslagstabel);
    const QString kol = db::citer_navn(b.opslagsfelt);
    const QString orden = QStringLiteral(" ORDER BY 1 COLLATE DANSK");
    if (const auto spm = vaerdiliste_spoergsmaal(b)) {
        const QString t = svar.trimmed();
        if (t.isEmpty())
            return ud;
        if (spm->aarstal) {
            bool ok = false;
            const int aar = t.toInt(&ok);
            if (!ok)
                return ud;
            // Example: the answer "1850" lists every distinct value of the column that is at least
            // 1850, in the column's plain order rather than DANSK.
            return kolonne(db, QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 >= ?1 ORDER BY 1").arg(kol, tabel),
                           {aar});
        }
        // The typed letters get a trailing * before conversion to a LIKE pattern with backslash
        // escapes, so the list holds the entries that begin with them.
        return kolonne(
            db, QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 LIKE ?1 ESCAPE '\\'").arg(kol, tabel) + orden,
            {db::jokertegn_til_like(t + QLatin1Char('*'))});
    }
    if (ens(b.opslagstabel, "opslag")) {
        // The box's lookup group; the qualifier's last character tells top entries ("0") from
        // the entries below them.
        const meta::Felt *f = meta::Feltkatalog::instans().felt(b.tabel, b.felt);
        // Example: qualifier "120" ends in 0 and gives top entries (over = 0), while "121" gives
        // the entries below (over > 0); an empty qualifier also gives top entries.
        const bool under = !b.kvalifikator.isEmpty() && !b.kvalifikator.endsWith(QLatin1Char('0'));
        QString sql = QStringLiteral("SELECT DISTINCT %1 FROM opslag WHERE over ").arg(kol)
            + (under ? QStringLiteral("> 0") : QStringLiteral("= 0"));
        // A field with a positive group keeps only entries whose omraade column for that group is
        // nonzero; group 3, for instance, checks omraade3.
        if (f && f->gruppe > 0)
            sql += QStringLiteral(" AND omraade%1 <> 0").arg(f->gruppe);
        return kolonne(db, sql + orden);
    }
    return kolonne(db, QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(kol, tabel) + orden);
}

} // namespace korvo::search
