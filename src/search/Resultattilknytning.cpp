/*
 * Links a given list of material numbers to a collection after a rights check. It does this in one
 * database transaction that reads the collection's lock, inserts a link for each number not yet
 * linked, and writes one log row naming the search text and the added numbers. The optional status
 * callback gets a percentage while the loop runs and an empty text once the transaction is done.
 * resultatbesked turns the returned numbers into the message shown to the user.
 */
#include "search/Resultattilknytning.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "elements/Raekkefoelge.h"
#include "platform/KorvoFejl.h"
#include "records/Samlinger.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <QSet>

namespace korvo::search {

namespace {

// Field number the collection's log row is written under.
constexpr int Soegeresultatfelt = -3;

KorvoFejl afvist(const QString &tekst)
{
    return KorvoFejl(KorvoFejl::UgyldigHandling, tekst);
}

} // namespace

Resultattilknytning tilknyt_soegeresultat(db::Database &db, const QList<qint64> &materiale, const Resultatvalg &valg,
                                          const QString &soegning, int bruger, int rettigheder,
                                          const std::function<void(const QString &)> &status)
{
    // Rights are checked before the transaction opens, so a refused user leaves the database
    // untouched.
    if (!session::maa(rettigheder, session::Handling::BrugeSoegeresultat))
        throw afvist(session::ingen_rettigheder_funktion_tekst());
    Resultattilknytning r;
    db.transaktion([&] {
        const QVariant laas
            = db.vaerdi(QStringLiteral("SELECT coalesce(bruger, 0) FROM Samlinger WHERE autonr = ?1"), {valg.samling});
        if (!laas.isValid())
            throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                            QStringLiteral("Samlingen er blevet slettet af en anden bruger."));
        // Only a lock held by another user refuses; a lock held by bruger itself lets the adding
        // go on.
        if (laas.toInt() > 0 && laas.toInt() != bruger)
            throw afvist(QStringLiteral("Samlingen er låst af en anden bruger. Prøv igen, når den er låst op."));
        // har starts as the materials already linked to the collection and grows as links are
        // inserted, so a number that appears twice in materiale is linked once.
        QSet<qint64> har;
        {
            db::Saetning s(db, QStringLiteral("SELECT post FROM Tilknytninger WHERE tabel = 1 AND Samling = ?1"));
            s.bind(1, valg.samling);
            while (s.trin())
                har.insert(s.heltal(0));
        }
        for (qsizetype i = 0; i < materiale.size(); ++i) {
            const qint64 m = materiale.at(i);
            // Reports every 50th item, with integer percentages: item 100 of 400 gives "25 %".
            if (status && i % 50 == 0)
                status(QStringLiteral("%1 %").arg(i * 100 / materiale.size()));
            if (har.contains(m))
                continue;
            har.insert(m);
            // A material has one primary collection: one it has already stays.
            const bool primaer = valg.primaer
                && !db.vaerdi(
                          QStringLiteral("SELECT 1 FROM Tilknytninger WHERE tabel = 1 AND post = ?1 AND Primaer <> 0"),
                          {m})
                        .isValid();
            db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Relation, Primaer, visnummer) "
                                     "VALUES (1, ?1, ?2, ?3, ?4, ?5)"),
                      {m, valg.samling, valg.relation, primaer ? 1 : 0, elements::naeste_visnummer(db, -1, 1, m)});
            if (primaer)
                records::foelg_primaer_samling(db, m, bruger);
            r.tilfoejet << m;
        }
        // With nothing added, no log row is written and logtekst stays empty.
        if (r.tilfoejet.isEmpty())
            return;
        QString numre;
        for (const qint64 m : std::as_const(r.tilfoejet))
            numre += QString::number(m) + QStringLiteral("; ");
        // The log row's lines are the header, the relation number, the search text, a blank line,
        // the "Tilføjede poster" line and the numbers, each followed by "; ".
        r.logtekst = QStringLiteral("Søgekriterium (dobbeltklik for at gentage søgningen):\n")
            + QString::number(valg.relation) + QLatin1Char('\n') + soegning + QStringLiteral("\n\nTilføjede poster:\n")
            + numre;
        tracking::skriv_log(db, 0, {2, valg.samling, Soegeresultatfelt, tracking::Udfyldt, r.logtekst, 0}, bruger);
    });
    // The empty status text comes after the transaction, once every item has been handled.
    if (status)
        status({});
    return r;
}

QString resultatbesked(const Resultattilknytning &r)
{
    if (r.tilfoejet.isEmpty())
        return QStringLiteral("Der var ingen yderligere poster at tilknytte samlingen");
    return QString::number(r.tilfoejet.size())
        + QStringLiteral(" yderligere poster fra materiale er blevet tilknyttet samlingen");
}

} // namespace korvo::search
