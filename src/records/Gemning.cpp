#include "records/Gemning.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "db/SqlTekst.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Postvindue.h"

namespace korvo::records {

using meta::Felttype;

namespace {

QVariant min_vaerdi(const Feltvisning &f)
{
    switch (f.def.type) {
    case Felttype::Valgliste:
    case Felttype::Aarstal: return f.valgt < 0 ? QVariant() : QVariant(f.valgt);
    case Felttype::Posttype:
    case Felttype::Periode:
    case Felttype::Registerpost:
    case Felttype::Fil:
    case Felttype::Bruger: return f.noegle > 0 ? QVariant(f.noegle) : QVariant();
    case Felttype::Samlingsnummer: {
        const QString t = f.tekst.mid(1).trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
    }
    default:
        if (f.art == Kolonneart::Tal) {
            const QString t = f.tekst.trimmed();
            return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
        }
        return f.tekst;
    }
}

} // namespace

qint64 gem_post(Postvindue &v)
{
    platform::Meddelelser *med = v.omgivelser().meddelelser;
    const QString flertal = meta::tabelnavn(v.tabel(), meta::Navneform::Flertal);
    for (const Feltvisning &f : v.felter()) {
        if (!f.datafelt)
            continue;
        const bool tom = f.tekst.trimmed().isEmpty();
        if (f.validitet == Validitet::Ugyldig || (f.def.skal_udfyldes() && tom && f.snavs)) {
            if (med)
                med->fejl(QStringLiteral("Den aktuelle post i ") + flertal + QStringLiteral(" kan ikke gemmes. Feltet \"")
                          + f.def.overskrift + QStringLiteral("\" er ikke udfyldt korrekt.\nHvis der er felter med rød "
                                                             "baggrund, skal de også rettes til gyldige værdier, før posten "
                                                             "kan gemmes."));
            return 0;
        }
    }
    QStringList saet;
    QVariantList vaerdier;
    for (const Feltvisning &f : v.felter()) {
        if (!f.datafelt || !f.snavs || f.def.kolonne.isEmpty())
            continue;
        saet << QStringLiteral("%1 = ?%2").arg(db::citer_navn(f.def.kolonne)).arg(vaerdier.size() + 1);
        vaerdier << min_vaerdi(f);
    }
    const qint64 nr = v.aktuelt_autonr();
    if (saet.isEmpty() || nr <= 0)
        return nr > 0 ? nr : -1;
    const QString tabel = meta::tabelnavn(v.tabel(), meta::Navneform::Databasetabel);
    vaerdier << nr;
    try {
        bool fandtes = true;
        v.db().transaktion([&] {
            // A record locked meanwhile by another user is refused here too, not only on screen.
            const QVariant laaser = v.db().vaerdi(QStringLiteral("SELECT bruger FROM %1 WHERE autonr = ?1").arg(db::citer_navn(tabel)),
                                                  {nr});
            if (!laaser.isValid()) {
                fandtes = false;
                return;
            }
            const int l = laaser.toInt();
            if (l > 0 && l != v.omgivelser().bruger)
                throw KorvoFejl(3260, QStringLiteral("Posten er låst af en anden bruger, så dine ændringer kan ikke gemmes."));
            QString sql = QStringLiteral("UPDATE %1 SET %2").arg(db::citer_navn(tabel), saet.join(QStringLiteral(", ")));
            if (v.tabel() == 1 || v.tabel() == 2)
                sql += QStringLiteral(", iok = 0"); // a saved record must be approved for the web again
            sql += QStringLiteral(" WHERE autonr = ?%1").arg(vaerdier.size());
            v.db().udfoer(sql, vaerdier);
        });
        if (!fandtes) {
            if (med)
                med->fejl(QStringLiteral("Posten er blevet slettet af en anden bruger, mens du arbejdede med den. Dine "
                                         "ændringer kunne derfor ikke gemmes. Beklager."));
            v.recordset()->genindlaes();
            v.saet_find_autonr(0);
            v.genvis();
            return 0;
        }
    } catch (const KorvoFejl &f) {
        if (med)
            med->fejl(f.tekst(), QStringLiteral("Fejl i Module1.gem_post"));
        return 0;
    }
    v.genvis();
    return nr;
}

bool tjek_aendringer(Postvindue &v)
{
    if (!v.snavset())
        return true;
    platform::Meddelelser *med = v.omgivelser().meddelelser;
    const QString flertal = meta::tabelnavn(v.tabel(), meta::Navneform::Flertal);
    platform::Meddelelser::Svar svar = platform::Meddelelser::Svar::Ja;
    if (med)
        svar = med->spoerg_med_annuller(QStringLiteral("Du har foretaget rettelser i tabellen ") + flertal
                                            + QStringLiteral(" - tryk Ja for at gemme dem, Nej for at smide dem væk - eller "
                                                             "Annullér for at vende tilbage og redigere posten."),
                                        QStringLiteral("Bekræft ændringer"));
    switch (svar) {
    case platform::Meddelelser::Svar::Annuller: return false;
    case platform::Meddelelser::Svar::Nej: v.genvis(); return true;
    case platform::Meddelelser::Svar::Ja: return gem_post(v) != 0;
    }
    return false;
}

} // namespace korvo::records
