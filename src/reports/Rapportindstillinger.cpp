/*
 * Stores a user's report choices as one semicolon-separated line in brugeroplysninger under type
 * RapportIndstillinger, and reads them back. The line holds 13 integers: the table, the nine flags
 * in flag_felter order, the width choice, then log and alle. rapportindstilling_tekst and
 * tolk_rapportindstilling must keep this order in step. Only the first stored row per user, by
 * Autonr, is read or updated.
 */
#include "reports/Rapportindstillinger.h"

#include "db/Database.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace korvo::reports {

namespace {

const QString Type = QStringLiteral("RapportIndstillinger");

// The yes/no choices in their stored order, between the type and the width.
std::array<bool Rapportvalg::*, 9> flag_felter()
{
    return {&Rapportvalg::beskrivelse,  &Rapportvalg::bemaerkninger,  &Rapportvalg::navn,
            &Rapportvalg::typer,        &Rapportvalg::internet,       &Rapportvalg::samlingstilknytninger,
            &Rapportvalg::begivenheder, &Rapportvalg::administrative, &Rapportvalg::billeder};
}

} // namespace

QString rapportindstilling_tekst(const Rapportvalg &v)
{
    QStringList dele {QString::number(v.tabel)};
    for (bool Rapportvalg::*f : flag_felter())
        dele << QString::number(v.*f ? 1 : 0);
    dele << QString::number(v.bredde_valg) << QString::number(v.log ? 1 : 0) << QString::number(v.alle ? 1 : 0);
    return dele.join(QLatin1Char(';'));
}

std::optional<Rapportvalg> tolk_rapportindstilling(const QString &tekst)
{
    const QStringList dele = tekst.split(QLatin1Char(';'));
    // Any other count of parts, or any part that is not an integer, rejects the whole text; for
    // example "1;0;1" gives nullopt.
    if (dele.size() != 13)
        return std::nullopt;
    std::array<int, 13> tal {};
    for (int i = 0; i < 13; ++i) {
        bool ok = false;
        tal[std::size_t(i)] = dele[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    Rapportvalg v;
    v.tabel = tal[0];
    const auto flag = flag_felter();
    for (std::size_t i = 0; i < flag.size(); ++i)
        v.*flag[i] = tal[i + 1] != 0;
    // A width outside 0 to 5 is clamped, so 9 becomes 5. The flags treat any nonzero value as
    // true.
    v.bredde_valg = std::clamp(tal[10], 0, 5);
    v.log = tal[11] != 0;
    v.alle = tal[12] != 0;
    return v;
}

std::optional<Rapportvalg> laes_rapportvalg(db::Database &db, int bruger)
{
    const QVariant v = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = ?1 AND "
                                                "Bruger = ?2 ORDER BY Autonr LIMIT 1"),
                                 {Type, bruger});
    if (!v.isValid())
        return std::nullopt;
    return tolk_rapportindstilling(v.toString());
}

void gem_rapportvalg(db::Database &db, int bruger, const Rapportvalg &v)
{
    // The lookup and the write share one transaction, so the update-or-insert acts on the row just
    // found.
    db.transaktion([&] {
        const QString tekst = rapportindstilling_tekst(v);
        const QVariant nr = db.vaerdi(QStringLiteral("SELECT Autonr FROM brugeroplysninger WHERE Type = ?1 AND "
                                                     "Bruger = ?2 ORDER BY Autonr LIMIT 1"),
                                      {Type, bruger});
        if (nr.isValid())
            db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Autonr = ?2"), {tekst, nr});
        else
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, ?2, ?3)"),
                      {Type, bruger, tekst});
    });
}

Rapportaktivering rapportaktivering(const Rapportvalg &v)
{
    // The first two values both follow begivenheder; the third also needs billeder.
    return {v.begivenheder, v.begivenheder, v.begivenheder && v.billeder};
}

} // namespace korvo::reports
