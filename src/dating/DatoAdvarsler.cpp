/*
 * Reads and stores the user's date warnings in their brugere row, and checks the year typed for
 * them in the settings window.
 */
#include "dating/DatoAdvarsler.h"

#include "db/Database.h"

namespace korvo::dating {

DatoAdvarsler laes_datoadvarsler(db::Database &db, qint64 bruger)
{
    db::Saetning s(db, QStringLiteral("SELECT fremtid, fortid FROM brugere WHERE autonr = ?1"));
    s.bind(1, bruger);
    DatoAdvarsler a;
    // With no row for the user the defaults stay: no future warning and fortid 0.
    if (s.trin()) {
        a.fremtid = s.heltal(0) != 0;
        a.fortid = s.vaerdi(1).toDouble();
    }
    return a;
}

void gem_datoadvarsler(db::Database &db, qint64 bruger, const DatoAdvarsler &advarsler)
{
    db.udfoer(QStringLiteral("UPDATE brugere SET fremtid = ?1, fortid = ?2 WHERE autonr = ?3"),
              {advarsler.fremtid ? 1 : 0, advarsler.fortid, bruger});
}

std::optional<int> aarstal(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty() || t.size() > 8)
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // ASCII digits only, because isDigit also accepts other scripts' digits, and a minus only
        // in front. A lone '-' passes here but fails toInt.
        if (!(t[i].isDigit() && t[i].unicode() < 128) && !(i == 0 && t[i] == u'-'))
            return std::nullopt;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

Feltfarve aarsfelt_farve(const QString &tekst, double gemt_fortid)
{
    const auto aar = aarstal(tekst);
    if (!aar)
        return Feltfarve::LysRoed;
    // An int year is compared with the stored double: 1900 typed over a stored 1900 is white.
    return *aar == gemt_fortid ? Feltfarve::Hvid : Feltfarve::LysGroen;
}

std::optional<DatoAdvarsler> advarsler_fra_indtastning(bool fremtid, bool fortid_valgt, const QString &aar)
{
    DatoAdvarsler a;
    a.fremtid = fremtid;
    if (fortid_valgt) {
        const auto n = aarstal(aar);
        if (!n)
            return std::nullopt;
        a.fortid = *n;
    }
    return a;
}

} // namespace korvo::dating
