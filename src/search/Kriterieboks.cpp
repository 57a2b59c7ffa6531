/*
 * Classifies a criterion box by its type and lookup source. This decides whether its terms are
 * read as text, number, date, yes/no, fixed-list entry or category system, and which column they
 * are compared in. The lookup source is a string that may be a table name, a single fixed-list
 * digit or "kategorier". The helpers test names case-insensitively.
 */
#include "search/Kriterieboks.h"

#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"

namespace korvo::search {

namespace {

bool er(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Includes "0"; the callers test for "0" first, where it means yes/no.
bool er_fast_liste_kode(const QString &kilde)
{
    return kilde.size() == 1 && QStringLiteral("013456").contains(kilde.at(0));
}

bool er_kategorisystem(const Kriterieboks &b)
{
    return er(b.opslagstabel, "kategorier") && er(b.opslagsfelt, "system");
}

bool er_periodegraense(const Kriterieboks &b)
{
    return b.type == Bokstype::Tal && (er(b.opslagsfelt, "dato1") || er(b.opslagsfelt, "dato2"));
}

bool er_listeboks(const Kriterieboks &b)
{
    return b.type == Bokstype::JaNej || b.type == Bokstype::Opslag;
}

} // namespace

QString bokstype_etiket(Bokstype type)
{
    switch (type) {
    case Bokstype::Tekst: return QStringLiteral("tekstfelt");
    case Bokstype::Tal: return QStringLiteral("talfelt");
    case Bokstype::JaNej: return QStringLiteral("ja/nej felt");
    case Bokstype::Opslag: return QStringLiteral("opslagsfelt");
    case Bokstype::Dato: return QStringLiteral("dato (dd/mm/åååå)");
    }
    return {};
}

Oversaettelse oversaettelse(const Kriterieboks &boks)
{
    switch (boks.type) {
    case Bokstype::Tal: return Oversaettelse::Tal;
    case Bokstype::Dato: return Oversaettelse::Dato;
    case Bokstype::Tekst: return Oversaettelse::Tekst;
    case Bokstype::JaNej:
    case Bokstype::Opslag: break;
    }
    // Only list boxes reach this point. "0", or a yes/no box with no source, reads as yes/no.
    // Another single digit reads as a fixed list, "kategorier" with field "system" as a category
    // system, and anything else as a lookup table compared by text.
    if (boks.opslagstabel == QLatin1String("0") || (boks.type == Bokstype::JaNej && boks.opslagstabel.isEmpty()))
        return Oversaettelse::JaNej;
    if (er_fast_liste_kode(boks.opslagstabel))
        return Oversaettelse::FastListe;
    if (er_kategorisystem(boks))
        return Oversaettelse::Kategorisystem;
    return Oversaettelse::Tekst;
}

int fast_liste_nummer(const Kriterieboks &boks)
{
    // The digit itself is the list number: "4" gives 4.
    return oversaettelse(boks) == Oversaettelse::FastListe ? boks.opslagstabel.at(0).digitValue() : -1;
}

Kolonne soegekolonne(const Kriterieboks &boks)
{
    const bool opslag = er_periodegraense(boks) || er_kategorisystem(boks)
        || (er_listeboks(boks) && !boks.opslagstabel.isEmpty() && boks.opslagstabel != QLatin1String("0")
            && !er_fast_liste_kode(boks.opslagstabel));
    if (opslag) {
        // A qualifier gives the lookup join its own name, opslagstabel followed by kvalifikator,
        // so the same lookup table can be joined more than once.
        const QString alias = boks.kvalifikator.isEmpty() ? QString() : boks.opslagstabel + boks.kvalifikator;
        const Kolonne k {boks.opslagstabel, alias, boks.opslagsfelt};
        k.sql(); // a lookup that names no table or column is the box's fault: say so now
        return k;
    }
    const meta::Felt *felt = meta::Feltkatalog::instans().felt(boks.tabel, boks.felt);
    const QString tabel = meta::tabelnavn(boks.tabel, meta::Navneform::Databasetabel);
    if (!felt || felt->kolonne.isEmpty() || tabel.isEmpty())
        throw KorvoFejl(
            KorvoFejl::UkendtKolonne,
            QStringLiteral("Felt %1 i tabel %2 har ingen kolonne at søge i").arg(boks.felt).arg(boks.tabel));
    return Kolonne {tabel, {}, felt->kolonne};
}

} // namespace korvo::search
