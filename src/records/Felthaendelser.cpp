/*
 * Pure helpers that read a Postvindue or plain values and return flags, messages or parsed
 * numbers. None of them writes to the window. Only Laasebeskeder keeps state between calls: the
 * last table and field it reported.
 */
#include "records/Felthaendelser.h"

#include "records/Postvindue.h"

#include <QUrl>

#include <limits>

namespace korvo::records {

using meta::Felttype;

bool felt_laast(const Postvindue &v)
{
    const int t = v.tabel();
    // Rights of 0 or below lock every table before the table number is looked at. For the listed
    // tables the window's lock-button state decides, and any other table stays editable.
    if (v.omgivelser().rettigheder <= 0)
        return true;
    if ((t >= 0 && t <= 7) || t == 13 || t == 14 || t == 15 || t == 16)
        return v.knapper().laast;
    return false;
}

Besked laasebesked(int rettigheder)
{
    return {QStringLiteral("Posten er låst "),
            rettigheder <= 0 ? QStringLiteral("Du har ikke rettigheder til at foretage ændringer i Korvo.")
                             : QStringLiteral("Du kan ikke rette dette felt, før du har låst posten op.")};
}

bool er_redigeringstast(int tast, Qt::KeyboardModifiers modifikatorer, const QString &tekst)
{
    // Keypad and Shift are masked off, so Shift+letter and keypad keys compare as plain keys.
    // Shift+Insert is therefore tested on the unmasked modifiers.
    const Qt::KeyboardModifiers m = modifikatorer & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (tast) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter: return m == Qt::NoModifier || m == Qt::ControlModifier;
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z:
    case Qt::Key_Y:
        if (m == Qt::ControlModifier)
            return true;
        break;
    case Qt::Key_Insert: return modifikatorer & Qt::ShiftModifier; // paste
    default: break;
    }
    // Any other chord with Ctrl, Alt or Meta is a shortcut, not typing. Otherwise a single
    // printable character in the text makes it an edit.
    if (m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (const QChar c : tekst)
        if (c.isPrint())
            return true;
    return false;
}

std::optional<qint64> positivt_tal(const QString &tekst)
{
    const QString t = tekst.trimmed();
    // At most 18 digits keeps the value below qint64's maximum (about 9.2e18), so toLongLong
    // cannot overflow. For example, "007" passes as 7, while "0" fails the n < 1 test.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n < 1)
        return std::nullopt;
    return n;
}

Feltmenu feltmenu(const Feltvisning &f, bool laast)
{
    Feltmenu m;
    if (meta::fyldes_fra_elementtabel(f.def.type)) {
        m.listemenu = true;
        return m;
    }
    // Element-table fields got only the list menu above, whatever the lock. Here copy stays on by
    // default, while cut, dispositions and number search need a writable field.
    const bool skrivbar = !laast && !f.skrivebeskyttet;
    m.klip = skrivbar;
    m.dispositioner = skrivbar && f.memo;
    m.find_nummer = skrivbar
        && (f.def.type == Felttype::Identnummer || f.def.type == Felttype::Samlingsnummer
            || f.def.type == Felttype::Nummerserienummer);
    return m;
}

bool maa_vises_i_browser(const QString &adresse)
{
    const QUrl u(adresse.trimmed(), QUrl::StrictMode);
    if (!u.isValid())
        return false;
    const QString skema = u.scheme().toLower();
    if (skema == QLatin1String("mailto"))
        return !u.path().isEmpty();
    return (skema == QLatin1String("http") || skema == QLatin1String("https")) && !u.host().isEmpty();
}

bool Laasebeskeder::skal_vises(int tabel, int felt)
{
    const std::pair<int, int> sted {tabel, felt};
    // A repeat for the same table and field returns false until glem() clears the memory or a
    // different field is reported.
    if (m_sted == sted)
        return false;
    m_sted = sted;
    return true;
}

} // namespace korvo::records
