// What happens when the user confirms the text of a dating or employment field: the text is
// read into the current dating, and the field is coloured and checked for date warnings. The
// caller (the event editor) shows the chooser or the advanced dialog when told to.
#pragma once

#include "dating/DatoAdvarsler.h"
#include "dating/Feltfarve.h"
#include "dating/Periode.h"

#include <QList>
#include <QString>

namespace korvo::dating {

class Perioder;

struct DateringsUdfald
{
    enum class Handling {
        VisTekst, // the field shows felttekst
        VaelgPeriode, // several named periods match: let the user pick one of valg
        AabnDialog, // nothing usable: open the advanced dating dialog
    };

    Handling handling = Handling::AabnDialog;
    QString felttekst;
    QList<Periode> valg;
};

// Clears the current dating, then fills it from the text: a date is looked up by its values
// (a new period when there is none), anything else by name among the named periods.
DateringsUdfald fortolk_datering(const QString &tekst, Perioder &perioder, AktuelDatering &aktuel);

// True when the period ends in the future or starts before the chosen year, for a user who
// asked to be warned. Unknown starts and open ends give no warning; named periods never do.
bool har_datoadvarsel(const Periode &p, const DatoAdvarsler &advarsler, double nu);

struct Feltstatus
{
    Feltfarve farve = Feltfarve::LysRoed;
    qint64 noegle = -1; // the key the field remembers: autonr, 0 for a new period, -1 invalid
    bool aendret = true; // the record has a change to save
};

// The colour of a dating field after interpretation. lagret_noegle is the period key the field
// was loaded with, so choosing another existing period counts as a change.
Feltstatus farv_dateringsfelt(const AktuelDatering &aktuel, const QString &felttekst, qint64 lagret_noegle,
                              const DatoAdvarsler &advarsler, double nu);

} // namespace korvo::dating
