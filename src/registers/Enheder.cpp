/*
 * Reads measurement units from the måleenheder table, checks and stores what the unit editor
 * submits, and converts a typed measurement with a stored unit. laes_enhed and grundenheder share
 * one column list and one row reader, which turn nulls into group 0, factor 1 and not a base unit.
 * gem_enhed checks rights, name and factor before it opens a transaction. Inside the transaction,
 * a base unit or a name clash stops the write, and a renamed unit has the events that use it
 * reindexed. omregn passes the stored name, group and factor on to the records' conversion.
 */
#include "registers/Enheder.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Begivenhedsredigering.h"
#include "registers/Steder.h"
#include "session/Rettigheder.h"

#include <QLocale>

#include <set>

namespace korvo::registers {

namespace {

Maaleenhed laes_raekke(const db::Saetning &s)
{
    // The positions follow Kolonner: 0 autonr, 1 name, 2 group, 3 factor, 4 base-unit flag, where
    // any nonzero value counts as a base unit.
    return {s.heltal(0), db::felt_tekst(s.vaerdi(1)), int(s.heltal(2)), s.vaerdi(3).toDouble(), s.heltal(4) != 0};
}

const QString Kolonner
    = QStringLiteral("autonr, navn, coalesce(gruppe, 0), coalesce(faktor, 1), coalesce(grundenhed, 0)");

} // namespace

std::optional<Maaleenhed> laes_enhed(db::Database &db, qint64 autonr)
{
    // With no row for the number, trin fails and the result is nullopt.
    db::Saetning s(db, QStringLiteral("SELECT %1 FROM måleenheder WHERE autonr = ?1").arg(Kolonner));
    s.bind(1, autonr);
    if (!s.trin())
        return std::nullopt;
    return laes_raekke(s);
}

QList<Maaleenhed> grundenheder(db::Database &db, std::optional<int> gruppe)
{
    QList<Maaleenhed> ud;
    db::Saetning s(
        db, QStringLiteral("SELECT %1 FROM måleenheder WHERE grundenhed = 1 ORDER BY gruppe, autonr").arg(Kolonner));
    while (s.trin()) {
        const Maaleenhed e = laes_raekke(s);
        if (!gruppe || e.gruppe == *gruppe)
            ud << e;
    }
    return ud;
}

QString systemenhed_tekst()
{
    return QStringLiteral("Denne måleenhed er en systemenhed og kan derfor ikke redigeres.");
}

std::optional<double> laes_dansk_tal(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The Danish locale reads a decimal comma, so "2,5" gives 2.5; text left over after the number
    // makes ok false, so "12abc" gives nullopt.
    const double v = QLocale(QLocale::Danish, QLocale::Denmark).toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

qint64 gem_enhed(db::Database &db, const Enhedsforslag &f, int rettigheder, platform::Meddelelser &med)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster)) {
        med.advarsel(session::ingen_rettigheder_tekst());
        return 0;
    }
    const QString navn = f.navn.trimmed();
    if (navn.isEmpty()) {
        med.advarsel(QStringLiteral("Måleenheden skal have et navn"));
        return 0;
    }
    const auto faktor = laes_dansk_tal(f.faktor);
    // A factor of zero is refused just like one that cannot be read.
    if (!faktor || *faktor == 0) {
        med.advarsel(QStringLiteral("Du skal angive en omregningsfaktor"));
        return 0;
    }
    QString fejl;
    // An existing unit keeps its number; a new unit's number is replaced by the inserted row's
    // autonr below.
    qint64 nr = f.autonr;
    // A base unit or a taken name sets fejl and returns from the lambda, and the message is shown
    // only after the transaction; a unit that has vanished throws KorvoFejl instead, and that
    // leaves gem_enhed.
    db.transaktion([&] {
        int gruppe = f.gruppe;
        QString gammelt_navn;
        if (f.autonr > 0) {
            const auto e = laes_enhed(db, f.autonr);
            if (!e)
                throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Måleenheden findes ikke længere."));
            if (e->grundenhed) {
                fejl = systemenhed_tekst();
                return;
            }
            // An existing unit keeps its stored group, so f.gruppe only places a new unit.
            gruppe = e->gruppe;
            gammelt_navn = e->navn;
        }
        // like_bogstaveligt escapes the name so LIKE compares it as literal text; the autonr
        // condition lets a unit keep its own name.
        if (db.vaerdi(
                  QStringLiteral("SELECT 1 FROM måleenheder WHERE navn LIKE ?1 ESCAPE '\\' AND autonr <> ?2 LIMIT 1"),
                  {db::like_bogstaveligt(navn), f.autonr})
                .isValid()) {
            fejl = QStringLiteral("Der findes allerede en måleenhed med navnet %1, så du må finde et andet navn til "
                                  "denne måleenhed - eller bruge den allerede definerede.")
                       .arg(navn);
            return;
        }
        if (f.autonr > 0) {
            db.udfoer(QStringLiteral("UPDATE måleenheder SET navn = ?1 WHERE autonr = ?2"), {navn, f.autonr});
        } else {
            // A new unit is inserted with factor 1 and is never a base unit; the typed factor is
            // written just below.
            db.udfoer(
                QStringLiteral("INSERT INTO måleenheder (navn, gruppe, grundenhed, faktor) VALUES (?1, ?2, 0, 1)"),
                {navn, gruppe});
            nr = db.seneste_autonr();
        }
        // A unit in group 0 keeps factor 1 whatever was typed; only a unit in a group gets the
        // parsed factor.
        if (gruppe > 0)
            db.udfoer(QStringLiteral("UPDATE måleenheder SET faktor = ?1 WHERE autonr = ?2"), {*faktor, nr});
        if (f.autonr > 0 && gammelt_navn != navn) {
            // The unit's name is part of the index text of the measurements that use it.
            std::set<std::pair<int, qint64>> ejere;
            // Measurement elements (tabel -8) name their unit in Metode; the set makes sure each
            // owning table and post pair is reindexed only once.
            db::Saetning s(db,
                           QStringLiteral("SELECT DISTINCT b.tabel, b.post FROM Elementer e JOIN Begivenheder b "
                                          "ON b.autonr = e.post WHERE e.tabel = -8 AND e.Metode = ?1"));
            s.bind(1, nr);
            while (s.trin())
                ejere.emplace(int(s.heltal(0)), s.heltal(1));
            genindekser(db, QList<std::pair<int, qint64>>(ejere.begin(), ejere.end()), {});
        }
        db::Registerstempler(db).stempl(QStringLiteral("maaleenheder"));
    });
    if (!fejl.isEmpty()) {
        med.advarsel(fejl);
        return 0;
    }
    return nr;
}

QString omregn(db::Database &db, const QString &tekst, qint64 enhed)
{
    const auto e = laes_enhed(db, enhed);
    // An unknown unit number gives the invalid-measure text instead of a conversion.
    if (!e)
        return records::UgyldigtMaal;
    return records::omregn_maal(tekst, e->navn, e->gruppe, e->faktor);
}

} // namespace korvo::registers
