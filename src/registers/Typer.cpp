/*
 * Handles the two record-type registers (Materialetype and Samlingstype): reading them, building
 * their two-level tree, creating and renaming types, and deleting them. typekontekst chooses from
 * a table number which type table, main table, template table and column word every other function
 * uses. Reads skip rows marked slettet, so deletion is a soft mark on the type row. Writes first
 * check the Nummerseriestyring right, run inside one transaction and stamp the type register
 * afterwards. Validation errors are collected inside the transaction and shown as a warning only
 * after it ends.
 */
#include "registers/Typer.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Rettigheder.h"

namespace korvo::registers {

namespace {

QString t(const QVariant &v)
{
    return db::felt_tekst(v);
}

QString tabel(const Typekontekst &k)
{
    return db::citer_navn(k.typetabel());
}

// Shows the no-rights warning itself, so callers only return.
bool maa(int rettigheder, platform::Meddelelser &med)
{
    if (session::maa(rettigheder, session::Handling::Nummerseriestyring))
        return true;
    med.advarsel(session::ingen_rettigheder_funktion_tekst());
    return false;
}

// Called at the end of every write transaction, so other views see that the type register changed.
void stempl(db::Database &db, const Typekontekst &k)
{
    db::Registerstempler(db).stempl(k.typetabel());
}

} // namespace

Typekontekst typekontekst(int tabelnr)
{
    // Tables 1 and 15 share the Materialetype context; any other number, e.g. 7, falls to
    // Samlingstype.
    if (tabelnr == 1 || tabelnr == 15)
        return {QStringLiteral("Materialetype"), 1, 15};
    return {QStringLiteral("Samlingstype"), 2, 16};
}

std::optional<Posttype> laes_type(db::Database &db, const Typekontekst &k, qint64 autonr)
{
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, typebogstav, betegnelse, coalesce(overordnet, 0) FROM %1 "
                                  "WHERE autonr = ?1 AND coalesce(slettet, 0) = 0")
                       .arg(tabel(k)));
    s.bind(1, autonr);
    if (!s.trin())
        return std::nullopt;
    return Posttype {s.heltal(0), t(s.vaerdi(1)), t(s.vaerdi(2)), s.heltal(3)};
}

// Two passes. Rows with overordnet 0 become nodes, in the query's letter/name order. Every other
// row is then appended under the top-level node whose autonr it names. A row whose parent is not a
// top-level node is attached nowhere.
QList<Typeknude> typetrae(db::Database &db, const Typekontekst &k)
{
    QList<Typeknude> ud;
    QList<Posttype> under;
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, typebogstav, betegnelse, coalesce(overordnet, 0) FROM %1 "
                                  "WHERE coalesce(slettet, 0) = 0 ORDER BY typebogstav, overordnet, betegnelse")
                       .arg(tabel(k)));
    while (s.trin()) {
        const Posttype p {s.heltal(0), t(s.vaerdi(1)), t(s.vaerdi(2)), s.heltal(3)};
        if (p.overordnet == 0)
            ud << Typeknude {p, {}};
        else
            under << p;
    }
    for (const Posttype &p : under)
        for (Typeknude &n : ud)
            if (n.type.autonr == p.overordnet)
                n.undertyper << p;
    return ud;
}

// Only the first character counts: "abc" gives "A", "7" gives nullopt (no case, so not a letter).
// Empty input gives an empty string, not nullopt, so the caller can tell "missing" from "invalid".
std::optional<QString> typebogstav(const QString &tekst)
{
    if (tekst.isEmpty())
        return QString();
    const QChar c = tekst.at(0);
    if (c.toUpper() == c.toLower())
        return std::nullopt;
    return QString(c.toUpper());
}

QString kun_store_bogstaver_tekst(const Typekontekst &k)
{
    return k.overskrift() + QStringLiteral(" kan kun benytte store bogstaver, ikke andre tegn.");
}

qint64 gem_type(db::Database &db, const Typekontekst &k, const Typeforslag &f, int rettigheder,
                platform::Meddelelser &med)
{
    if (!maa(rettigheder, med))
        return 0;
    const QString navn = f.navn.trimmed();
    QString fejl;
    qint64 nr = f.autonr;
    // A validation failure sets fejl and returns from the lambda, so the transaction ends with
    // nothing written. A thrown KorvoFejl instead aborts it and propagates to the caller.
    db.transaktion([&] {
        QString bogstav;
        if (f.autonr > 0) {
            // A rename keeps the letter: records are numbered with it.
            const auto gammel = laes_type(db, k, f.autonr);
            if (!gammel)
                throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Typen findes ikke længere."));
            bogstav = gammel->bogstav;
        } else if (f.overordnet > 0) {
            const auto over = laes_type(db, k, f.overordnet);
            if (!over)
                throw KorvoFejl(KorvoFejl::UgyldigHandling,
                                QStringLiteral("Den overordnede type findes ikke længere."));
            bogstav = over->bogstav;
        } else {
            const auto b = typebogstav(f.bogstav.trimmed());
            if (!b) {
                fejl = kun_store_bogstaver_tekst(k);
                return;
            }
            bogstav = *b;
            if (bogstav.isEmpty()) {
                fejl = QStringLiteral("Du skal angive et typebogstav.");
                return;
            }
            // Letter uniqueness is checked only for new top-level types, since sub-types
            // deliberately share their parent's letter.
            if (db.vaerdi(QStringLiteral("SELECT 1 FROM %1 WHERE typebogstav = ?1 AND coalesce(slettet, 0) = 0 LIMIT 1")
                              .arg(tabel(k)),
                          {bogstav})
                    .isValid()) {
                fejl = QStringLiteral("Typebogstavet  '%1'  er allerede i brug, du er nødt til at vælge et andet "
                                      "typebogstav.")
                           .arg(bogstav);
                return;
            }
        }
        if (navn.isEmpty()) {
            fejl = QStringLiteral("Du skal give %1n et navn.").arg(k.smaat());
            return;
        }
        // The name must be unique within its letter, case-insensitively through LIKE with the
        // name's wildcards escaped. "autonr <> ?3" excludes the edited type itself, so saving an
        // unchanged name passes.
        if (db.vaerdi(QStringLiteral("SELECT 1 FROM %1 WHERE typebogstav = ?1 AND betegnelse LIKE ?2 ESCAPE '\\' AND "
                                     "coalesce(slettet, 0) = 0 AND autonr <> ?3 LIMIT 1")
                          .arg(tabel(k)),
                      {bogstav, db::like_bogstaveligt(navn), f.autonr})
                .isValid()) {
            fejl = QStringLiteral("Kombinationen af typebogstavet  '%1'  og navnet  '%2'  er allerede i brug, du er "
                                  "nødt til at vælge et andet navn.")
                       .arg(bogstav, navn);
            return;
        }
        if (f.autonr > 0) {
            db.udfoer(QStringLiteral("UPDATE %1 SET betegnelse = ?1 WHERE autonr = ?2").arg(tabel(k)),
                      {navn, f.autonr});
        } else {
            db.udfoer(QStringLiteral("INSERT INTO %1 (typebogstav, betegnelse, overordnet, slettet) VALUES "
                                     "(?1, ?2, ?3, 0)")
                          .arg(tabel(k)),
                      {bogstav, navn, f.overordnet > 0 ? f.overordnet : 0});
            // Read straight after the INSERT, inside the same transaction.
            nr = db.seneste_autonr();
        }
        stempl(db, k);
    });
    if (!fejl.isEmpty()) {
        med.advarsel(fejl);
        return 0;
    }
    return nr;
}

// Order: usage check, sub-type check, confirmation, then a recheck of usage inside the transaction
// before anything is written. The type row is only marked slettet, while the templates built on it
// are removed for real.
bool slet_type(db::Database &db, const Typekontekst &k, qint64 autonr, const QString &knudetekst, int rettigheder,
               int bekraeftelser, platform::Meddelelser &med)
{
    if (!maa(rettigheder, med))
        return false;
    const QString hoved = meta::tabelnavn(k.hovedtabel, meta::Navneform::Databasetabel);
    const QString skabelon = meta::tabelnavn(k.skabelontabel, meta::Navneform::Databasetabel);
    const QString kolonne = db::citer_navn(k.ord);
    // Counts the main-table rows whose column named by k.ord holds this type.
    const auto brug = [&] {
        return db
            .vaerdi(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?1").arg(db::citer_navn(hoved), kolonne),
                    {autonr})
            .toLongLong();
    };
    const auto i_brug = [&](qint64 n) {
        med.advarsel(QStringLiteral("%1n '%2' kan ikke slettes, da den benyttes %3 steder i tabellen %4.")
                         .arg(k.ord, knudetekst)
                         .arg(n)
                         .arg(meta::tabelnavn(k.hovedtabel, meta::Navneform::Flertal)));
        return false;
    };
    if (const qint64 n = brug(); n > 0)
        return i_brug(n);
    if (db.vaerdi(QStringLiteral("SELECT 1 FROM %1 WHERE overordnet = ?1 AND coalesce(slettet, 0) = 0 LIMIT 1")
                      .arg(tabel(k)),
                  {autonr})
            .isValid())
        return false; // "Slet" is offered for a type without sub-types only
    // bekraeftelser 2 means "Ingen bekræftelser", so the question is skipped.
    if (bekraeftelser != 2
        && !med.spoerg(QStringLiteral("Er du sikker på at du vil slette %1n '%2' og eventuelle skabeloner, der bygger "
                                      "på den?")
                           .arg(k.smaat(), knudetekst),
                       QStringLiteral("Bekræft sletning")))
        return false;
    qint64 igen = 0;
    db.transaktion([&] {
        // Recounted inside the transaction because the confirmation may have waited. If the type
        // came into use meanwhile, nothing is written and the warning follows after the
        // transaction.
        igen = brug();
        if (igen > 0)
            return;
        db.udfoer(QStringLiteral("UPDATE %1 SET slettet = 1 WHERE autonr = ?1").arg(tabel(k)), {autonr});
        // This subquery uses ?2 (the type) while the outer statements use ?1 (the template table),
        // so the next three statements bind both values.
        const QString skabeloner
            = QStringLiteral("SELECT autonr FROM %1 WHERE %2 = ?2").arg(db::citer_navn(skabelon), kolonne);
        // The elements go first, because their subquery finds them through the template's
        // Begivenheder rows, which are deleted next. The template rows themselves are deleted
        // last, since every earlier statement selects through them.
        db.udfoer(QStringLiteral("DELETE FROM Elementer WHERE %1 AND post IN (SELECT autonr FROM Begivenheder WHERE "
                                 "tabel = ?1 AND post IN (%2))")
                      .arg(QString::fromLatin1(elements::ElementerIBegivenhed), skabeloner),
                  {k.skabelontabel, autonr});
        db.udfoer(QStringLiteral("DELETE FROM Begivenheder WHERE tabel = ?1 AND post IN (%1)").arg(skabeloner),
                  {k.skabelontabel, autonr});
        db.udfoer(QStringLiteral("DELETE FROM Tilknytninger WHERE tabel = ?1 AND post IN (%1)").arg(skabeloner),
                  {k.skabelontabel, autonr});
        db.udfoer(QStringLiteral("DELETE FROM begivenhedsindeks WHERE tabel = ?1 AND post IN (%1)").arg(skabeloner),
                  {k.skabelontabel, autonr});
        db.udfoer(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(db::citer_navn(skabelon), kolonne), {autonr});
        stempl(db, k);
    });
    if (igen > 0)
        return i_brug(igen);
    return true;
}

} // namespace korvo::registers
