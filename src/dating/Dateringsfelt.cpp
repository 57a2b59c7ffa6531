/*
 * Reads a confirmed field text into the current dating and then colours the field from it.
 * fortolk_datering chooses between showing a text, offering a choice and opening the dialog.
 * farv_dateringsfelt needs the same AktuelDatering afterwards, since it compares the field text
 * with its visningstekst.
 */
#include "dating/Dateringsfelt.h"

#include "dating/DatoTal.h"
#include "dating/DatoTekst.h"
#include "dating/Perioder.h"

#include <cmath>

namespace korvo::dating {

DateringsUdfald fortolk_datering(const QString &tekst, Perioder &perioder, AktuelDatering &aktuel)
{
    // Cleared first, so an empty text or an unknown name leaves no dating behind; both return the
    // default AabnDialog.
    aktuel.ryd();
    DateringsUdfald udfald;
    const Fortolkning f = fortolk_datotekst(tekst);

    switch (f.art) {
    case Fortolkning::Art::Tom: return udfald;
    case Fortolkning::Art::Dato:
        perioder.indlaes(aktuel, f.dato1, f.usik1, f.dato2, f.usik2);
        udfald.handling = DateringsUdfald::Handling::VisTekst;
        udfald.felttekst = aktuel.visningstekst;
        return udfald;
    case Fortolkning::Art::IkkeDato: break;
    }

    // navnesoeg is the text before any '(', trimmed.
    QList<Periode> fundne = perioder.find_navngivne(f.navnesoeg);
    if (fundne.size() > 1) {
        // The name in full picks its period at once, so a field showing "Navn (tekst)" reads
        // back without a chooser when another name contains this one.
        QList<Periode> samme_navn;
        for (const Periode &p : fundne) {
            if (p.navn.compare(f.navnesoeg, Qt::CaseInsensitive) == 0)
                samme_navn.append(p);
        }
        if (samme_navn.size() == 1)
            fundne = samme_navn;
    }
    if (fundne.isEmpty())
        return udfald;
    if (fundne.size() > 1) {
        udfald.handling = DateringsUdfald::Handling::VaelgPeriode;
        udfald.valg = fundne;
        return udfald;
    }
    aktuel.indlaes(fundne.front());
    udfald.handling = DateringsUdfald::Handling::VisTekst;
    udfald.felttekst = aktuel.visningstekst;
    return udfald;
}

bool har_datoadvarsel(const Periode &p, const DatoAdvarsler &advarsler, double nu)
{
    if (p.navngiven)
        return false;
    // An open end (uafsluttet) is never in the future; any other end later than now warns.
    if (advarsler.fremtid && !samme_dato_tal(p.dato2, uafsluttet) && nu < p.dato2)
        return true;
    // A start without a year (unknown, 0) is not early.
    const bool start_har_aar = std::floor(p.dato1) != 0;
    return advarsler.fortid != 0 && start_har_aar && p.dato1 < advarsler.fortid;
}

Feltstatus farv_dateringsfelt(const AktuelDatering &aktuel, const QString &felttekst, qint64 lagret_noegle,
                              const DatoAdvarsler &advarsler, double nu)
{
    Feltstatus status;
    // The text was edited after it was read, so it no longer matches the dating.
    if (felttekst.isEmpty() || felttekst != aktuel.visningstekst)
        return status; // light red, key -1, changed

    if (!aktuel.er_ny()) {
        status.noegle = aktuel.periode.autonr;
        // Picking a different existing period from the one loaded is a change; the same one stays
        // white.
        status.aendret = aktuel.periode.autonr != lagret_noegle;
        status.farve = status.aendret ? Feltfarve::LysGroen : Feltfarve::Hvid;
    } else {
        status.noegle = 0;
        status.aendret = true;
        status.farve = Feltfarve::LysGroen;
    }
    // Orange takes over from white or green.
    if (har_datoadvarsel(aktuel.periode, advarsler, nu))
        status.farve = Feltfarve::Orange;
    return status;
}

} // namespace korvo::dating
