/*
 * Stores named window layouts as brugeroplysninger rows of Type "vinduesopsætning". Each row holds
 * the name, a line break and the placement data. Opsaetningslager reads one user's rows together
 * with the shared rows of Bruger 0, writes only the user's own, and keeps the current layout name
 * in brugere.vinduesopsaetning. The free functions put the questions of Gem, Gem som and Slet in
 * front of the store. They ask through Meddelelser and the spoerg_tekst callback, and they refuse
 * any name that a shared row already uses.
 */
#include "app/Opsaetningslager.h"

#include "app/Vinduesopsaetning.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "platform/Meddelelser.h"

namespace korvo::app {

namespace {

const QString UgyldigtNavn = QStringLiteral("Ugyldigt navn");

} // namespace

Opsaetningslager::Opsaetningslager(db::Database &db, int bruger)
    : m_db(db)
    , m_bruger(bruger)
{
}

QString Opsaetningslager::type()
{
    return QStringLiteral("vinduesopsætning");
}

QList<Opsaetningsraekke> Opsaetningslager::raekker(bool kun_egne) const
{
    // kun_egne limits the query to this user's rows; otherwise the shared rows come along, and
    // ORDER BY Bruger puts them first because their Bruger is 0.
    db::Saetning s(m_db,
                   kun_egne
                       ? QStringLiteral("SELECT Autonr, Bruger, Indstilling FROM brugeroplysninger "
                                        "WHERE Type = ?1 AND Bruger = ?2 ORDER BY Autonr")
                       : QStringLiteral("SELECT Autonr, Bruger, Indstilling FROM brugeroplysninger "
                                        "WHERE Type = ?1 AND (Bruger = ?2 OR Bruger = 0) ORDER BY Bruger, Autonr"));
    s.bind(1, type());
    s.bind(2, m_bruger);
    QList<Opsaetningsraekke> ud;
    while (s.trin()) {
        const QString tekst = db::felt_tekst(s.vaerdi(2));
        // Name and data are split out of the one Indstilling text at its first line break.
        ud << Opsaetningsraekke {s.heltal(0), int(s.heltal(1)), opsaetningsnavn(tekst), opsaetningsdata(tekst)};
    }
    return ud;
}

QList<Opsaetningsraekke> Opsaetningslager::alle() const
{
    return raekker(false);
}

std::optional<Opsaetningsraekke> Opsaetningslager::find(const QString &navn) const
{
    // The user's own row is returned as soon as it is met. Of the shared rows, only the first in
    // order is kept as a fallback. Example: with a shared "A" and an own "A", find("A") returns
    // the own row.
    std::optional<Opsaetningsraekke> delt;
    for (const Opsaetningsraekke &r : alle()) {
        if (r.navn != navn)
            continue;
        if (r.bruger != 0)
            return r;
        if (!delt)
            delt = r;
    }
    return delt;
}

bool Opsaetningslager::er_delt(const QString &navn) const
{
    for (const Opsaetningsraekke &r : alle())
        if (r.bruger == 0 && r.navn == navn)
            return true;
    return false;
}

bool Opsaetningslager::har_egen(const QString &navn) const
{
    for (const Opsaetningsraekke &r : raekker(true))
        if (r.navn == navn)
            return true;
    return false;
}

void Opsaetningslager::gem(const QString &navn, const QString &data)
{
    // The first own row of the name is updated in place and any further own rows of that name are
    // deleted, so at most one is left. Only when there is none is a new row inserted. Shared rows
    // are never among raekker(true), so they stay untouched. All of it runs in one database
    // transaction.
    m_db.transaktion([&] {
        bool gemt = false;
        for (const Opsaetningsraekke &r : raekker(true)) {
            if (r.navn != navn)
                continue;
            if (!gemt)
                m_db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Autonr = ?2"),
                            {opsaetningstekst(navn, data), r.autonr});
            else
                m_db.udfoer(QStringLiteral("DELETE FROM brugeroplysninger WHERE Autonr = ?1"), {r.autonr});
            gemt = true;
        }
        if (!gemt)
            m_db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, ?2, ?3)"),
                        {type(), m_bruger, opsaetningstekst(navn, data)});
    });
}

void Opsaetningslager::slet(const QString &navn)
{
    m_db.transaktion([&] {
        for (const Opsaetningsraekke &r : raekker(true))
            if (r.navn == navn)
                m_db.udfoer(QStringLiteral("DELETE FROM brugeroplysninger WHERE Autonr = ?1 AND Bruger = ?2"),
                            {r.autonr, m_bruger});
    });
}

QString Opsaetningslager::aktuel() const
{
    return db::felt_tekst(
        m_db.vaerdi(QStringLiteral("SELECT vinduesopsaetning FROM brugere WHERE autonr = ?1"), {m_bruger}));
}

void Opsaetningslager::saet_aktuel(const QString &navn)
{
    m_db.udfoer(QStringLiteral("UPDATE brugere SET vinduesopsaetning = ?1 WHERE autonr = ?2"), {navn, m_bruger});
}

std::optional<QString> Opsaetningslager::sikr_standard()
{
    std::optional<QString> tilfoejet;
    m_db.transaktion([&] {
        // Any shared row of this type counts, whatever its name, so the standard layout is added
        // only when no shared layout exists at all. The check and the insert share one
        // transaction.
        if (m_db.vaerdi(QStringLiteral("SELECT 1 FROM brugeroplysninger WHERE Type = ?1 AND Bruger = 0"), {type()})
                .isValid())
            return;
        m_db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, 0, ?2)"),
                    {type(), opsaetningstekst(standardopsaetningsnavn(), skriv_placeringer(standardplaceringer()))});
        // Set only after the insert, so nullopt tells the caller the database already had a shared
        // layout.
        tilfoejet = standardopsaetningsnavn();
    });
    return tilfoejet;
}

std::optional<QString> gem_opsaetning(Opsaetningsdialog &d, const QString &aktuelt_navn, const QString &data)
{
    // Without a current name there is nothing to save under: ask for one.
    if (aktuelt_navn.isEmpty())
        return gem_opsaetning_som(d, data);
    // A shared name is not saved under. Yes moves on to asking for a new name, and No saves
    // nothing.
    if (d.lager.er_delt(aktuelt_navn)) {
        if (!d.meddelelser.spoerg(aktuelt_navn
                                      + QStringLiteral(" er en system-vinduesopsætning, som du ikke kan slette - vil "
                                                       "du prøve med et andet navn?"),
                                  UgyldigtNavn))
            return std::nullopt;
        return gem_opsaetning_som(d, data);
    }
    // saet_aktuel runs after gem, so the user's current layout is the name just written.
    d.lager.gem(aktuelt_navn, data);
    d.lager.saet_aktuel(aktuelt_navn);
    return aktuelt_navn;
}

std::optional<QString> gem_opsaetning_som(Opsaetningsdialog &d, const QString &data)
{
    // Loops until a name is saved or the user gives up. An empty or cancelled answer, a missing
    // spoerg_tekst, or No to the shared-name question returns nullopt. Yes to that question, or No
    // to overwriting an own layout, asks again.
    for (;;) {
        const std::optional<QString> svar = d.spoerg_tekst
            ? d.spoerg_tekst(QStringLiteral("Hvilket navn vil du gemme denne vinduesopsætning under?"),
                             QStringLiteral("Opret ny vinduesopsætning"), QString())
            : std::nullopt;
        // Surrounding spaces are trimmed, so an answer of only spaces counts as no answer.
        const QString navn = svar.value_or(QString()).trimmed();
        if (navn.isEmpty())
            return std::nullopt;
        if (d.lager.er_delt(navn)) {
            if (d.meddelelser.spoerg(
                    QStringLiteral("Navnet ") + navn
                        + QStringLiteral(" er knyttet til en system-vinduesopsætning, som du ikke kan slette - "
                                         "vil du prøve med et andet navn?"),
                    UgyldigtNavn))
                continue;
            return std::nullopt;
        }
        // Yes to overwriting falls through to gem, which replaces the existing own row of that
        // name.
        if (d.lager.har_egen(navn)
            && !d.meddelelser.spoerg(
                QStringLiteral("Du har allerede en vinduesopsætning med navnet ") + navn
                    + QStringLiteral("\n\nVil du overskrive den vinduesopsætning?\n\n"
                                     "Tryk Ja for at overskrive eller Nej for at angive et nyt navn"),
                QStringLiteral("Vinduesopsætning findes")))
            continue;
        d.lager.gem(navn, data);
        d.lager.saet_aktuel(navn);
        return navn;
    }
}

bool slet_opsaetning(Opsaetningsdialog &d, const QString &navn)
{
    // Shared names are refused with a message before slet is called, and false tells the caller
    // that nothing was removed.
    if (d.lager.er_delt(navn)) {
        d.meddelelser.information(navn + QStringLiteral(" er en system-vinduesopsætning, som du ikke kan slette"));
        return false;
    }
    d.lager.slet(navn);
    return true;
}

} // namespace korvo::app
