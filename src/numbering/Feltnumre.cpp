/*
 * Picks the number source for a record window field from the window's table and the field's number
 * or type. It fills the values that source is bounded by from the window's other fields or
 * columns.
 */
#include "numbering/Feltnumre.h"

#include "db/SqlTekst.h"
#include "records/Felthaendelser.h"
#include "records/Nummerkontrol.h"
#include "records/Postvindue.h"

namespace korvo::numbering {

std::optional<Nummerfelt> nummerfelt(records::Postvindue &v, const records::Feltvisning &f)
{
    Nummerfelt n;
    n.gemt = f.gemt.toLongLong();
    QString typet = f.tekst;
    // Reads another field's current text as a positive number; a missing field, or a text giving
    // no number, counts as 0.
    const auto tal = [&v](int felt) {
        const records::Feltvisning *g = v.felt(felt);
        return g ? records::positivt_tal(g->tekst).value_or(0) : 0;
    };
    if (v.tabel() == 0 && f.def.nummer == 1) {
        n.kilde = Nummerkilde::Journalaar;
        n.inden_for = {tal(2)};
    } else if (v.tabel() == 0 && f.def.nummer == 2) {
        n.kilde = Nummerkilde::Journalnummer;
        n.inden_for = {tal(1)};
    } else if (v.tabel() == 1 && f.def.nummer == 2) {
        n.kilde = Nummerkilde::Loebenummer;
        n.inden_for = {v.kolonne(QStringLiteral("Journal")).toLongLong()};
    } else if (v.tabel() == 2 && f.def.type == meta::Felttype::Samlingsnummer) {
        const QString bogstav = db::felt_tekst(v.kolonne(QStringLiteral("typebogstav")));
        n.kilde = Nummerkilde::Samlingsnummer;
        n.inden_for = {bogstav};
        const records::Samlingsnummer s = records::tolk_samlingsnummer(f.tekst, bogstav);
        // For a collection number, only the numeric part of the typed text seeds the search; a
        // text not of the number kind leaves typet empty, so the start falls back to 1.
        typet = s.art == records::Samlingsnummer::Art::Nummer ? QString::number(s.nummer) : QString();
    } else {
        return std::nullopt;
    }
    n.start = records::positivt_tal(typet).value_or(1);
    return n;
}

} // namespace korvo::numbering
