/*
 * Plans moves within an element field's line list. soeskende picks the lines that may trade places
 * with the chosen one, naermeste_synlige finds the nearest visible one of them, and
 * planlaeg_flytning then swaps two display numbers, renumbers the whole sibling list or returns a
 * refusal. Line numbers into the Linjeliste are 1-based, while positions in the sibling list are
 * 0-based. Nothing is written here; callers apply the Skrivning list in its order.
 */
#include "elements/Flytteplan.h"

#include "elements/Elementarter.h"

namespace korvo::elements {

namespace {

// Line numbers of the siblings of line valgt, in line order.
QList<int> soeskende(const Linjeliste &liste, int valgt)
{
    const int art = liste.linje(valgt).art;
    QList<int> ud;
    if (er_begivenhedselement(art)) {
        // The elements of one event stand together under its heading.
        int foerste = valgt;
        // Walks back to the first element of the contiguous run, then forward to its end, so the
        // run stops at the event heading or at any line that is not an event element.
        while (foerste > 1 && er_begivenhedselement(liste.linje(foerste - 1).art))
            --foerste;
        for (int i = foerste; i <= liste.antal() && er_begivenhedselement(liste.linje(i).art); ++i)
            ud << i;
    } else {
        // Other kinds collect every line of the same kind across the whole list, whatever lies
        // between them.
        for (int i = 1; i <= liste.antal(); ++i) {
            if (liste.linje(i).art == art)
                ud << i;
        }
    }
    return ud;
}

// The nearest visible sibling from index fra in steps of skridt; -1 when there is none.
int naermeste_synlige(const Linjeliste &liste, const QList<int> &s, int fra, int skridt)
{
    // fra and the result are positions in s, not line numbers. Hidden lines are passed over, so an
    // invisible neighbour is never chosen.
    for (int i = fra + skridt; i >= 0 && i < s.size(); i += skridt) {
        if (liste.linje(s.at(i)).synlig)
            return i;
    }
    return -1;
}

Flytteplan afvis(const QString &tekst, const QString &titel = {})
{
    return Flytteplan {{}, Afvisning {tekst, titel}};
}

Flytteplan nummerer(const Linjeliste &liste, const QList<int> &orden)
{
    Flytteplan p;
    // Only lines whose number differs from their new position are written. With numbers 1, 2, 3, 4
    // and the third line moved to the top, the order 3, 1, 2, 4 writes three rows and leaves the
    // fourth at 4.
    for (int i = 0; i < orden.size(); ++i) {
        const Linje &l = liste.linje(orden.at(i));
        if (l.visnummer != i + 1)
            p.skrivninger << Skrivning {l.autonr, i + 1};
    }
    return p;
}

} // namespace

QString flyttekommando(Flytning f)
{
    switch (f) {
    case Flytning::Oeverst: return QStringLiteral("Flyt øverst");
    case Flytning::Op: return QStringLiteral("Flyt op");
    case Flytning::Ned: return QStringLiteral("Flyt ned");
    case Flytning::Nederst: return QStringLiteral("Flyt nederst");
    }
    return {};
}

QString allerede_oeverst_tekst()
{
    return QStringLiteral("Det valgte punkt er allerede øverst");
}

QString rod_i_nummereringen_tekst()
{
    return QStringLiteral("Der er rod i rækkefølgenummereringen, vælg kommandoen Reparér rækkefølger under "
                          "Oprydning i Filer-menuen.");
}

QString primaer_oeverst_tekst()
{
    return QStringLiteral("Den primære samlingstilknytning skal stå øverst.");
}

QString flytning_ikke_mulig_titel()
{
    return QStringLiteral("Flytning ikke mulig");
}

Flytteplan planlaeg_flytning(const Linjeliste &liste, int valgt, Flytning f)
{
    // A line out of range gives the empty plan: no writes and no refusal.
    if (valgt < 1 || valgt > liste.antal())
        return {};
    const Linje &v = liste.linje(valgt);
    const QList<int> s = soeskende(liste, valgt);
    const int k = int(s.indexOf(valgt));
    const bool element = er_begivenhedselement(v.art);
    const int over = naermeste_synlige(liste, s, k, -1);
    const int under = naermeste_synlige(liste, s, k, 1);

    // The primary collection link stays on top: it is not moved, and nothing passes it.
    if (v.art == Tilknytning) {
        bool primaer_over = false;
        // primaer_over is true when any sibling before the chosen one is primary. "Flyt op" checks
        // only the nearest visible sibling above.
        for (int i = 0; i < k; ++i)
            primaer_over = primaer_over || liste.linje(s.at(i)).primaer;
        const bool forbi_primaer = (f == Flytning::Oeverst && primaer_over)
            || (f == Flytning::Op && over >= 0 && liste.linje(s.at(over)).primaer);
        if (v.primaer || forbi_primaer)
            return afvis(primaer_oeverst_tekst(), flytning_ikke_mulig_titel());
    }

    switch (f) {
    case Flytning::Oeverst:
    case Flytning::Op:
        // With nothing visible above, an event element quietly does nothing, while any other row
        // gets the "already at the top" refusal.
        if (over < 0)
            return element ? Flytteplan {} : afvis(allerede_oeverst_tekst());
        break;
    case Flytning::Ned:
    case Flytning::Nederst:
        // At the bottom, every kind does nothing, and there is no refusal.
        if (under < 0)
            return {};
        break;
    }

    if (f == Flytning::Op || f == Flytning::Ned) {
        const Linje &m = liste.linje(s.at(f == Flytning::Op ? over : under));
        // Equal numbers would swap to the same values, so the move is refused and the user is
        // pointed to the repair command.
        if (m.visnummer == v.visnummer)
            return afvis(rod_i_nummereringen_tekst());
        return Flytteplan {{Skrivning {v.autonr, m.visnummer}, Skrivning {m.autonr, v.visnummer}}, {}};
    }

    // For top and bottom, the chosen line is taken out and put at the front or at the end;
    // nummerer then numbers the list 1 … n in that order.
    QList<int> orden = s;
    orden.removeAt(k);
    if (f == Flytning::Oeverst)
        orden.prepend(valgt);
    else
        orden.append(valgt);
    return nummerer(liste, orden);
}

} // namespace korvo::elements
