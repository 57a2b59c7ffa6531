/*
 * Builds a plain-text summary of one list field of a record, one line per row in display order,
 * joined by line breaks. Events show their kind's name and remarks, collection links their
 * collection and a primary mark, and addresses their type and main field. Other list kinds, and
 * post <= 0, give an empty text.
 */
#include "records/Elementlister.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "meta/Felttype.h"
#include "session/Rettigheder.h"

#include <QStringList>

namespace korvo::records {

QString elementliste_tekst(db::Database &db, int tabel, const meta::Felt &felt, qint64 post, int rettigheder)
{
    if (post <= 0)
        return {};
    QStringList linjer;
    if (felt.type == meta::Felttype::Begivenhedsliste) {
        // Only the events the user may see.
        db::Saetning s(
            db,
            QStringLiteral("SELECT o.navn, b.Adgang, b.bemaerkninger FROM Begivenheder b LEFT JOIN opslag o "
                           "ON o.autonr = b.art WHERE b.tabel = ?1 AND b.post = ?2 ORDER BY b.visnummer, b.autonr"));
        s.bind(1, tabel);
        s.bind(2, post);
        while (s.trin()) {
            // Events that the rights hide are skipped, so the text can hold fewer lines than the
            // list has rows.
            if (!session::maa_se_begivenhed(rettigheder, int(s.heltal(1))))
                continue;
            QString l = db::felt_tekst(s.vaerdi(0));
            // Remarks are collapsed onto one line. An empty remark adds no ": ", leaving just the
            // kind's name.
            const QString bem = db::felt_tekst(s.vaerdi(2)).simplified();
            if (!bem.isEmpty())
                l += QStringLiteral(": ") + bem;
            linjer << l;
        }
    } else if (felt.listeart == -1 || felt.listeart == -25) {
        db::Saetning s(db,
                       QStringLiteral("SELECT concat(st.typebogstav, sa.Samlingsnummer, '  ', sa.Navn), t.Primaer "
                                      "FROM Tilknytninger t JOIN Samlinger sa ON sa.autonr = t.Samling "
                                      "LEFT JOIN samlingstyper st ON st.autonr = sa.Samlingstype "
                                      "WHERE t.tabel = ?1 AND t.post = ?2 ORDER BY t.visnummer, t.autonr"));
        s.bind(1, tabel);
        s.bind(2, post);
        while (s.trin())
            linjer << db::felt_tekst(s.vaerdi(0)) + (s.heltal(1) ? QStringLiteral(" (primær)") : QString());
    } else if (felt.listeart == -15 || felt.listeart == -27 || felt.listeart == -28) {
        db::Saetning s(
            db,
            QStringLiteral(
                "SELECT concat(a.navn, ': ', ad.hovedfelt) FROM Adresser ad LEFT JOIN adressetyper a "
                "ON a.autonr = ad.Atype WHERE ad.tabel = ?1 AND ad.post = ?2 ORDER BY ad.visnummer, ad.autonr"));
        s.bind(1, tabel);
        s.bind(2, post);
        while (s.trin())
            linjer << db::felt_tekst(s.vaerdi(0));
    }
    return linjer.join(QLatin1Char('\n'));
}

} // namespace korvo::records
