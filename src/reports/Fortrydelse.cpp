/*
 * Reads the change log and the deletion log into one newest-first list, builds the display texts
 * for a row, and puts logged field values back into journals, material and collections.
 * fortryd_aendring undoes one log row and fortryd_efter undoes every field changed after a moment.
 * Both build a map from field to old value and source log row, then pass it to saet_tilbage.
 * saet_tilbage does all checking and writing inside one transaction, throwing Afvist to roll back
 * on a refusal, and builds its message only after success.
 */
#include "reports/Fortrydelse.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "records/Nummerkontrol.h"
#include "records/Tabeldefinition.h"
#include "records/Vaerditekst.h"
#include "tracking/Logbog.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace korvo::reports {

namespace {

using meta::Felttype;

// A refusal found inside the transaction: thrown so that it rolls back, caught outside.
struct Afvist
{
    QString besked;
};

// Column order that raekke reads by index; every query here selects exactly this list, so the two
// must change together.
const char *const Kolonner = "autonr, tabel, post, felt, tekst, af, datering, foertekst, foerkode";

// Builds a row from a statement positioned on a result of Kolonner, and sletning records which log
// table the row came from. Column 4 (tekst) becomes the event code kode.
Fortrydraekke raekke(const db::Saetning &s, bool sletning)
{
    Fortrydraekke r;
    r.autonr = s.heltal(0);
    r.sletning = sletning;
    r.tabel = int(s.heltal(1));
    r.post = s.heltal(2);
    r.felt = int(s.heltal(3));
    r.kode = int(s.heltal(4));
    r.af = int(s.heltal(5));
    // The stored time is text of the form yyyy-MM-dd HH:mm:ss; text in any other form gives an
    // invalid QDateTime.
    r.datering = QDateTime::fromString(db::felt_tekst(s.vaerdi(6)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.foertekst = db::felt_tekst(s.vaerdi(7));
    r.foerkode = s.heltal(8);
    return r;
}

// List and register fields log the old entry's number; numbers and texts their text.
bool gemmer_kode(Felttype t)
{
    switch (t) {
    case Felttype::Valgliste:
    case Felttype::Aarstal:
    case Felttype::Posttype:
    case Felttype::Periode:
    case Felttype::Registerpost:
    case Felttype::Fil:
    case Felttype::Bruger: return true;
    default: return false;
    }
}

// The stored value before the logged change.
QVariant vaerdi_foer(const Fortrydraekke &r, const meta::Felt &f)
{
    // For Udfyldt rows the value before is always null, so undoing one clears the field.
    if (r.kode == tracking::Udfyldt)
        return {};
    // A foerkode of zero means no entry, so it becomes null rather than 0.
    if (gemmer_kode(f.type))
        return r.foerkode != 0 ? QVariant(r.foerkode) : QVariant();
    const QString tabel = meta::tabelnavn(r.tabel, meta::Navneform::Databasetabel);
    // For numeric columns the old text is parsed back to a number, for example " 42 " gives 42;
    // text that does not parse gives null.
    if (records::kolonneart(tabel, f.kolonne) == records::Kolonneart::Tal) {
        bool ok = false;
        const qint64 tal = r.foertekst.trimmed().toLongLong(&ok);
        return ok ? QVariant(tal) : QVariant();
    }
    // An empty old text becomes null, so the column is cleared rather than set to an empty string.
    return r.foertekst.isEmpty() ? QVariant() : QVariant(r.foertekst);
}

QString navn(db::Database &db, int bruger)
{
    return db::felt_tekst(db.vaerdi(QStringLiteral("SELECT Navn FROM Brugere WHERE autonr = ?1"), {bruger}));
}

// True when another Materiale record now has the same museum number, case number and case letter
// (a missing case number counts as 0, a missing letter as empty) and a material type with the same
// type letter. Records with museumsnr 0 or less never count.
bool museumsnummer_optaget(db::Database &db, qint64 post)
{
    return db
        .vaerdi(QStringLiteral("SELECT 1 FROM Materiale a JOIN materialetyper ta ON ta.autonr = a.Materialetype "
                               "JOIN Materiale b ON b.museumsnr = a.museumsnr AND b.autonr <> a.autonr "
                               "AND coalesce(b.sagsnr, 0) = coalesce(a.sagsnr, 0) AND coalesce(b.sagsbogstav, '') = "
                               "coalesce(a.sagsbogstav, '') JOIN materialetyper tb ON tb.autonr = b.Materialetype "
                               "AND tb.typebogstav = ta.typebogstav WHERE a.autonr = ?1 AND a.museumsnr > 0 LIMIT 1"),
                {post})
        .isValid();
}

// The refusal names the field's caption, or a generic word for an unknown field, and the table's
// singular name in lower case.
QString optaget_tekst(int tabel, int felt)
{
    const meta::Felt *f = meta::feltvariable().felt(tabel, felt);
    const QString hvad = f ? f->overskrift : QStringLiteral("Nummeret");
    return QStringLiteral("%1 kan ikke sættes tilbage: nummeret bruges nu af en anden %2. Intet er ændret; giv "
                          "posten et andet nummer i vinduet, hvis det skal ændres.")
        .arg(hvad, meta::tabelnavn(tabel, meta::Navneform::Ental).toLower());
}

// Writes the values back to the record in one transaction; vaerdier maps a field to its value and
// the log row it comes from.
Fortrydresultat saet_tilbage(db::Database &db, int tabel, qint64 post,
                             const QMap<int, std::pair<QVariant, qint64>> &vaerdier, int bruger, int rettigheder,
                             const QDateTime &nu)
{
    Fortrydresultat res;
    const QString tabelnavn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
    try {
        db.transaktion([&] {
            // Rights of 1 or less are refused. Because the check is inside the transaction,
            // nothing has been written when it throws.
            if (rettigheder <= 1)
                throw Afvist {QStringLiteral("Kun betroede medarbejdere og systemadministratorer kan fortryde "
                                             "ændringer.")};
            // Reads the lock holder, with no lock read as 0; a missing record gives an invalid
            // value. Writing goes ahead only when the record is unlocked or locked by this same
            // user.
            const QVariant laas = db.vaerdi(
                QStringLiteral("SELECT coalesce(bruger, 0) FROM %1 WHERE autonr = ?1").arg(db::citer_navn(tabelnavn)),
                {post});
            if (!laas.isValid())
                throw Afvist {QStringLiteral("Posten findes ikke længere, så ændringen kan ikke sættes tilbage.")};
            if (laas.toInt() != 0 && laas.toInt() != bruger)
                throw Afvist {QStringLiteral("Posten er låst af %1. Bed %1 om at låse den op, og prøv igen.")
                                  .arg(navn(db, laas.toInt()))};
            QStringList saet;
            QVariantList p;
            for (auto it = vaerdier.cbegin(); it != vaerdier.cend(); ++it) {
                const meta::Felt *f = meta::feltvariable().felt(tabel, it.key());
                // Placeholders are numbered from the current parameter count. With two fields, SET
                // reads a = ?1, b = ?2 and the autonr becomes ?3. QMap iterates in field-number
                // order, so res.felter comes out sorted.
                saet << QStringLiteral("%1 = ?%2").arg(db::citer_navn(f->kolonne)).arg(p.size() + 1);
                p << it.value().first;
                res.felter << it.key();
            }
            if (tabel == 1 || tabel == 2)
                saet << QStringLiteral("iok = 0"); // changed records must be approved for the web again
            // The record key goes last, so its placeholder number equals the final list size.
            p << post;
            db.udfoer(QStringLiteral("UPDATE %1 SET %2 WHERE autonr = ?%3")
                          .arg(db::citer_navn(tabelnavn), saet.join(QStringLiteral(", ")))
                          .arg(p.size()),
                      p);
            // Uniqueness is checked after the UPDATE so that the restored values are seen; a clash
            // throws and the whole update rolls back.
            if (const int felt = records::optaget_efter_skrivning(db, tabel, post, res.felter))
                throw Afvist {optaget_tekst(tabel, felt)};
            // Restoring field 6 of material also reruns the museum number clash check, since that
            // check compares type letters.
            if (tabel == 1 && res.felter.contains(6) && museumsnummer_optaget(db, post))
                throw Afvist {QStringLiteral("Materialetypen kan ikke sættes tilbage: museumsnummeret bruges nu af "
                                             "et andet materiale. Intet er ændret.")};
            tracking::Postlister lister;
            lister.tilfoej(tabel, post);
            // Writes one Gendannet log row per restored field, each pointing at the log row its
            // value came from, and all sharing the time nu.
            for (auto it = vaerdier.cbegin(); it != vaerdier.cend(); ++it) {
                tracking::Logpost l;
                l.tabel = tabel;
                l.post = post;
                l.felt = it.key();
                l.kode = tracking::Gendannet;
                l.nummer = it.value().second; // the log row the value comes from
                tracking::skriv_log(db, 0, l, bruger, &lister, nu);
            }
            // Collections also get a register stamp. Every restore refreshes references to the
            // record, and journals (table 0) also run opdater_jn_for_journal.
            if (tabel == 2)
                db::Registerstempler(db).stempl(QStringLiteral("samlinger"));
            elements::opdater_henvisninger_til(db, tabel, post);
            if (tabel == 0)
                db::opdater_jn_for_journal(db, post);
        });
    } catch (const Afvist &a) {
        // A refusal returns no fields, so anything added to res.felter before the throw is
        // dropped. Exceptions other than Afvist pass on to the caller.
        return Fortrydresultat {false, a.besked, {}};
    }
    res.udfoert = true;
    QStringList navne;
    for (int felt : std::as_const(res.felter))
        navne << meta::feltvariable().felt(tabel, felt)->overskrift;
    // For example, fields captioned Titel and Dato give "Sat tilbage: Titel, Dato."
    res.besked = QStringLiteral("Sat tilbage: ") + navne.join(QStringLiteral(", ")) + QLatin1Char('.');
    return res;
}

} // namespace

QList<Fortrydraekke> laes_fortrydlog(db::Database &db, std::optional<int> tabel)
{
    QList<Fortrydraekke> ud;
    // Reads log first, then log_slettet, each optionally filtered by table, into the same list.
    for (const bool sletning : {false, true}) {
        QString sql = QStringLiteral("SELECT %1 FROM %2")
                          .arg(QLatin1String(Kolonner), QLatin1String(sletning ? "log_slettet" : "log"));
        if (tabel)
            sql += QStringLiteral(" WHERE tabel = ?1");
        db::Saetning s(db, sql);
        if (tabel)
            s.bind(1, *tabel);
        while (s.trin())
            ud << raekke(s, sletning);
    }
    // Sorts newest first by datering, and by higher autonr on equal times, so rows from both
    // tables interleave. stable_sort keeps the read order when both keys tie.
    std::stable_sort(ud.begin(), ud.end(), [](const Fortrydraekke &a, const Fortrydraekke &b) {
        return a.datering != b.datering ? a.datering > b.datering : a.autonr > b.autonr;
    });
    return ud;
}

QHash<int, QString> laes_logopslag(db::Database &db)
{
    QHash<int, QString> ud;
    db::Saetning s(db, QStringLiteral("SELECT autonr, navn FROM logopslag"));
    while (s.trin())
        ud.insert(int(s.heltal(0)), db::felt_tekst(s.vaerdi(1)).trimmed());
    return ud;
}

Fortrydtekster fortrydtekster(db::Database &db, const Fortrydraekke &r, const QHash<int, QString> &brugernavne,
                              const QHash<int, QString> &logopslag)
{
    Fortrydtekster t;
    t.tabel = meta::tabelnavn(r.tabel, meta::Navneform::Flertal);
    // Negative field numbers mark whole-record events, and -2 also replaces the event text with a
    // pointer to the remarks.
    if (r.felt < 0) {
        t.felt = QStringLiteral("Hele posten");
    } else {
        const meta::Felt *f = meta::feltvariable().felt(r.tabel, r.felt);
        t.felt = f ? f->overskrift : QString::number(r.felt);
    }
    if (r.felt == -2) {
        t.haendelse = QStringLiteral("Se under bemærkninger");
    } else {
        t.haendelse = logopslag.value(r.kode);
        // The event name gets its first letter capitalised; an unknown code gives an empty text.
        if (!t.haendelse.isEmpty())
            t.haendelse[0] = t.haendelse[0].toUpper();
    }
    t.medarbejder = brugernavne.value(r.af);
    t.datering = r.datering.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    t.foer = r.foertekst;
    // The value after the event is looked up only for field rows from the main log whose code is
    // not Fjernet; otherwise efter stays empty.
    if (r.felt >= 0 && r.kode != tracking::Fjernet && !r.sletning)
        t.efter = tracking::vaerdi_paa_dato(db, r.tabel, r.post, r.felt, r.datering);
    return t;
}

bool kan_fortrydes(const Fortrydraekke &r)
{
    // Only field rows of tables 0 to 2 from the main log qualify, and only with codes Rettet,
    // Fjernet or Udfyldt.
    if (r.sletning || r.tabel < 0 || r.tabel > 2 || r.felt < 0)
        return false;
    if (r.kode != tracking::Rettet && r.kode != tracking::Fjernet && r.kode != tracking::Udfyldt)
        return false;
    const meta::Felt *f = meta::feltvariable().felt(r.tabel, r.felt);
    // The field must exist, have a column, not be Skjult and not be filled from an element table,
    // because saet_tilbage writes the column directly.
    return f && !f->kolonne.isEmpty() && f->type != Felttype::Skjult && !meta::fyldes_fra_elementtabel(f->type);
}

Fortrydresultat fortryd_aendring(db::Database &db, qint64 logautonr, int bruger, int rettigheder, const QDateTime &nu)
{
    db::Saetning s(db, QStringLiteral("SELECT %1 FROM log WHERE autonr = ?1").arg(QLatin1String(Kolonner)));
    s.bind(1, logautonr);
    if (!s.trin())
        return {false, QStringLiteral("Ændringen findes ikke længere i loggen."), {}};
    // The row is copied out before the statement is reset, since raekke reads from the statement's
    // current result.
    const Fortrydraekke r = raekke(s, false);
    s.nulstil();
    if (!kan_fortrydes(r))
        return {false,
                QStringLiteral("Denne hændelse kan ikke fortrydes. Kun rettelser af felter i journaler, materiale "
                               "og samlinger kan sættes tilbage."),
                {}};
    // kan_fortrydes has already required this field to exist.
    const meta::Felt &f = *meta::feltvariable().felt(r.tabel, r.felt);
    QMap<int, std::pair<QVariant, qint64>> v;
    v.insert(r.felt, {vaerdi_foer(r, f), r.autonr});
    return saet_tilbage(db, r.tabel, r.post, v, bruger, rettigheder, nu);
}

Fortrydresultat fortryd_efter(db::Database &db, int tabel, qint64 post, const QDateTime &fra, int bruger,
                              int rettigheder, const QDateTime &nu)
{
    QMap<int, std::pair<QVariant, qint64>> v;
    {
        // Only field rows after fra are read, oldest first, so the first row seen for a field
        // holds that field's value at fra.
        db::Saetning s(db,
                       QStringLiteral("SELECT %1 FROM log WHERE tabel = ?1 AND post = ?2 AND felt >= 0 AND "
                                      "datering > ?3 ORDER BY datering, autonr")
                           .arg(QLatin1String(Kolonner)));
        // fra is bound as text in the stored format, so the comparison is textual; it orders
        // correctly because the form has fixed width.
        s.bind_alle({tabel, post, fra.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        QSet<int> set;
        while (s.trin()) {
            const Fortrydraekke r = raekke(s, false);
            // The earliest change after the moment holds the value at the moment; a field whose
            // earliest row holds no value before it (a restore) is left as it is.
            if (set.contains(r.felt))
                continue;
            set.insert(r.felt);
            // A first row that cannot be undone still marks its field as seen, so later rows of
            // that field are skipped as well.
            if (kan_fortrydes(r))
                v.insert(r.felt, {vaerdi_foer(r, *meta::feltvariable().felt(tabel, r.felt)), r.autonr});
        }
    }
    // Empty when nothing changed after fra, or when no changed field can be undone.
    if (v.isEmpty())
        return {false, QStringLiteral("Der er ingen rettelser af posten efter det valgte tidspunkt."), {}};
    return saet_tilbage(db, tabel, post, v, bruger, rettigheder, nu);
}

} // namespace korvo::reports
