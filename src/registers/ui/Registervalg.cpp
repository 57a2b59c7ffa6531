/*
 * Implements the register windows that the event editor calls for. Each call opens the matching
 * modal dialog and turns its outcome into an optional result: a chosen place or category with its
 * name, or the key of an edited lookup entry or unit. Every call builds a fresh dialog on the
 * stack over the shared database and the user held by this object, so nothing carries over between
 * calls. A cancelled dialog, an unhandled kind or a selection of zero or less yields nullopt.
 */
#include "registers/ui/Registervalg.h"

#include "registers/Kategorier.h"
#include "registers/Steder.h"
#include "registers/ui/FormKategorier.h"
#include "registers/ui/FormOpslag.h"
#include "registers/ui/FormSteder.h"
#include "registers/ui/FormTyper.h"

namespace korvo::registers {

Registervalg::Registervalg(db::Database &db, Registerbruger bruger)
    : m_db(db)
    , m_bruger(std::move(bruger))
{
}

Registervalg::~Registervalg() = default;

std::optional<records::Valgmulighed> Registervalg::vaelg(QWidget *parent, int art, qint64 noegle, const QString &tekst)
{
    // Only place and category kinds are handled; any other art falls through to nullopt without
    // opening a window.
    if (art == Stedsart) {
        FormSteder f(m_db, m_bruger, parent);
        f.aabn(noegle, tekst);
        if (f.exec() == QDialog::Accepted && f.valgt() > 0)
            return records::Valgmulighed {f.valgt_navn(), f.valgt()};
    } else if (art == Kategoriart) {
        FormKategorier f(m_db, m_bruger, parent);
        // If aabn fails, exec is never called and the result is nullopt.
        if (f.aabn(noegle, tekst) && f.exec() == QDialog::Accepted && f.valgt() > 0) {
            // The name is reread from the category register, and the dialog's own text is used
            // only when that lookup yields nothing.
            const auto k = laes_kategori(m_db, f.valgt());
            return records::Valgmulighed {k ? k->navn : f.valgt_tekst(), f.valgt()};
        }
    }
    return std::nullopt;
}

std::optional<qint64> Registervalg::rediger_opslag(QWidget *parent, int omraade, qint64 aktuel)
{
    FormOpslag f(m_db, m_bruger, omraade, aktuel, parent);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.valgt();
}

std::optional<qint64> Registervalg::rediger_enhed(QWidget *parent, qint64 enhed, int gruppe)
{
    FormEnhed f(m_db, m_bruger, enhed, parent, gruppe);
    // kan_redigeres is checked first because, for a system unit, the constructor has already shown
    // its message and the editor must not open.
    if (!f.kan_redigeres() || f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.gemt();
}

} // namespace korvo::registers
