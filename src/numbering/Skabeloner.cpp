/*
 * Builds the template chooser's list and button states, stores the user's template choice, deletes
 * and creates templates, and decides which template a new record starts from. Every function takes
 * a Skabelonkontekst from skabelonkontekst(), whose constant table and column names are the only
 * text spliced into SQL; every other value goes in as a bound parameter. The remembered choice
 * lives both in the user's Brugere row and in Brugerindstillinger. vaelg_skabelon and
 * skabelon_til_ny_post keep the two in step by writing the row inside a transaction and updating
 * the in-memory copy once the transaction call has returned. Writes that check before they change
 * something run the check inside the same transaction.
 */
#include "numbering/Skabeloner.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "records/Kopiering.h"
#include "session/Brugerindstillinger.h"

namespace korvo::numbering {

// The fields follow Skabelonkontekst's order: art, hovedtabel and skabelontabel, then the table
// and column names.
Skabelonkontekst skabelonkontekst(int tabel)
{
    // Every name below is constant: only these reach SQL text.
    if (tabel == 1 || tabel == 15)
        return {1,
                1,
                15,
                QStringLiteral("Materiale"),
                QStringLiteral("Skabelon_materiale"),
                QStringLiteral("Materialetype"),
                QStringLiteral("AutoMaterialetype"),
                QStringLiteral("materialetyper"),
                QStringLiteral("materiale")};
    // Any table number other than 1 or 15 falls through to the collection context: art 2, main
    // table 2, template table 16.
    return {2,
            2,
            16,
            QStringLiteral("Samlinger"),
            QStringLiteral("Skabelon_samlinger"),
            QStringLiteral("Samlingstype"),
            QStringLiteral("Autosamlingstype"),
            QStringLiteral("samlingstyper"),
            QStringLiteral("samlinger")};
}

namespace {

// A new empty template row sets this number column to 0. Material rows use Loebenummer and
// collection rows use Samlingsnummer.
QString nummerkolonne(const Skabelonkontekst &k)
{
    return k.art == 1 ? QStringLiteral("Loebenummer") : QStringLiteral("Samlingsnummer");
}

// Returns a reference into the settings, so callers can both read and overwrite the remembered
// template for this art.
qint64 &husket(const Skabelonkontekst &k, session::Brugerindstillinger &ind)
{
    return k.art == 1 ? ind.materialetype : ind.samlingstype;
}

bool &automatisk(const Skabelonkontekst &k, session::Brugerindstillinger &ind)
{
    return k.art == 1 ? ind.auto_materialetype : ind.auto_samlingstype;
}

// One UPDATE writes both the remembered template and the auto flag. The column names are quoted
// constants from the context; the values are bound.
void gem_valg(db::Database &db, const Skabelonkontekst &k, int bruger, qint64 nummer, bool auto_valg)
{
    db.udfoer(QStringLiteral("UPDATE Brugere SET %1 = ?1, %2 = ?2 WHERE autonr = ?3")
                  .arg(db::citer_navn(k.typekolonne), db::citer_navn(k.autokolonne)),
              {nummer, auto_valg ? 1 : 0, bruger});
}

} // namespace

QList<Skabelonpost> skabelonliste(db::Database &db, const Skabelonkontekst &k, int bruger, bool vis_alle,
                                  const QHash<int, QString> &brugernavne, qint64 aktuel_post)
{
    QList<Skabelonpost> ud;
    // The "Aktuel post" entry comes before every template. Its owner is 0, and its user name is
    // the one mapped to key 0, or "System".
    if (aktuel_post > 0) {
        Skabelonpost a;
        a.tekst = QStringLiteral("Aktuel post");
        a.beskrivelse = QStringLiteral("Benyt den aktuelle post som skabelon");
        a.brugernavn = brugernavne.value(0, QStringLiteral("System"));
        a.aktuel_post = true;
        db::Saetning s(
            db,
            QStringLiteral("SELECT t.autonr, t.typebogstav, t.betegnelse FROM %1 h JOIN %2 t ON t.autonr = h.%3 "
                           "WHERE h.autonr = ?1")
                .arg(db::citer_navn(k.hovedtabelnavn), db::citer_navn(k.typetabel), db::citer_navn(k.typekolonne)));
        s.bind(1, aktuel_post);
        if (s.trin()) {
            a.type = s.heltal(0);
            // nummer is minus the record's type, so a record of type 4 gives -4. When the record
            // or its type row is not found, type and nummer both stay 0. Either way vaelgerknapper
            // does not treat the entry as a real template.
            a.nummer = -a.type;
            a.bogstav = db::felt_tekst(s.vaerdi(1));
            a.typenavn = db::felt_tekst(s.vaerdi(2));
        }
        ud << a;
    }
    db::Saetning s(
        db,
        QStringLiteral("SELECT s.autonr, t.betegnelse, s.SKB_ekstra, t.typebogstav, "
                       "coalesce(s.bruger, 0), s.%3 FROM %1 s JOIN %2 t ON t.autonr = s.%3 "
                       "WHERE coalesce(t.slettet, 0) = 0 AND (?1 OR s.bruger = ?2) "
                       "ORDER BY t.typebogstav COLLATE DANSK, t.betegnelse COLLATE DANSK, s.bruger, "
                       "s.autonr")
            .arg(db::citer_navn(k.skabelontabelnavn), db::citer_navn(k.typetabel), db::citer_navn(k.typekolonne)));
    // Binding 1 makes the OR true and lists every user's templates; 0 keeps only rows owned by
    // bruger. Templates whose type is flagged deleted never appear.
    s.bind(1, vis_alle ? 1 : 0);
    s.bind(2, bruger);
    while (s.trin()) {
        Skabelonpost p;
        p.nummer = s.heltal(0);
        p.tekst = db::felt_tekst(s.vaerdi(1));
        p.beskrivelse = db::felt_tekst(s.vaerdi(2));
        p.bogstav = db::felt_tekst(s.vaerdi(3));
        // coalesce turns a null owner into 0. An owner missing from brugernavne gets an empty
        // name.
        p.ejer = int(s.heltal(4));
        p.brugernavn = brugernavne.value(p.ejer);
        p.type = s.heltal(5);
        // A template's shown text is its type's betegnelse, so typenavn repeats it.
        p.typenavn = p.tekst;
        ud << p;
    }
    return ud;
}

Vaelgerknapper vaelgerknapper(const Skabelonpost *valgt, int bruger, bool skabelonvindue_aabent)
{
    Vaelgerknapper k;
    k.rediger_synlig = !skabelonvindue_aabent;
    // A real template is selected, is not the current-record entry, and has a positive number.
    const bool skabelon = valgt && !valgt->aktuel_post && valgt->nummer > 0;
    // The owner by number: two users may carry the same name.
    k.slet = skabelon && valgt->ejer == bruger;
    k.rediger = skabelon && !skabelonvindue_aabent;
    // With no template window open, OK is enabled even with nothing selected. With one open, OK
    // needs a real template.
    k.ok = !skabelonvindue_aabent || skabelon;
    return k;
}

bool skabelon_findes(db::Database &db, const Skabelonkontekst &k, qint64 nr)
{
    // A number of 0 or less never counts as a template and skips the query. Otherwise the row must
    // exist and its type must not be flagged deleted.
    return nr > 0
        && db.vaerdi(QStringLiteral("SELECT 1 FROM %1 s JOIN %2 t ON t.autonr = s.%3 WHERE s.autonr = ?1 AND "
                                    "coalesce(t.slettet, 0) = 0")
                         .arg(db::citer_navn(k.skabelontabelnavn), db::citer_navn(k.typetabel),
                              db::citer_navn(k.typekolonne)),
                     {nr})
               .isValid();
}

QString skabelon_mangler_tekst()
{
    return QStringLiteral("Der er desværre sket en fejl, skabelonen er ikke tilgængelig.");
}

bool vaelg_skabelon(db::Database &db, const Skabelonkontekst &k, int bruger, qint64 nummer, bool auto_valg,
                    session::Brugerindstillinger &ind)
{
    bool findes = true;
    db.transaktion([&] {
        // A number of 0 or less (the current record) counts as available without a query.
        findes = nummer <= 0 || skabelon_findes(db, k, nummer);
        if (findes)
            gem_valg(db, k, bruger, nummer, auto_valg);
        else
            gem_valg(db, k, bruger, 0, automatisk(k, ind));
    });
    // ind changes only after the transaction call returns. The auto flag in ind is left alone when
    // the template has gone.
    husket(k, ind) = findes ? nummer : 0;
    if (findes)
        automatisk(k, ind) = auto_valg;
    return findes;
}

bool slet_skabelon(db::Database &db, const Skabelonkontekst &k, qint64 nr, int bruger)
{
    bool slettet = false;
    const QString begivenheder = elements::elementtabel(elements::Begivenhed);
    const QString tilknytninger = elements::elementtabel(elements::Tilknytning);
    db.transaktion([&] {
        // The owner is read inside the transaction, so the check and the deletes see the same row.
        // A missing row or another owner leaves slettet false and deletes nothing.
        const QVariant ejer = db.vaerdi(QStringLiteral("SELECT coalesce(bruger, 0) FROM %1 WHERE autonr = ?1")
                                            .arg(db::citer_navn(k.skabelontabelnavn)),
                                        {nr});
        if (!ejer.isValid() || ejer.toInt() != bruger)
            return;
        // The elements go first, because their subquery finds the template's events through the
        // event rows deleted next. After that come the collection links, and the template row is
        // deleted last.
        db.udfoer(QStringLiteral("DELETE FROM Elementer WHERE %1 AND post IN (SELECT autonr FROM %2 WHERE tabel = ?1 "
                                 "AND post = ?2)")
                      .arg(QString::fromLatin1(elements::ElementerIBegivenhed), begivenheder),
                  {k.skabelontabel, nr});
        db.udfoer(QStringLiteral("DELETE FROM %1 WHERE tabel = ?1 AND post = ?2").arg(begivenheder),
                  {k.skabelontabel, nr});
        db.udfoer(QStringLiteral("DELETE FROM %1 WHERE tabel = ?1 AND post = ?2").arg(tilknytninger),
                  {k.skabelontabel, nr});
        db.udfoer(QStringLiteral("DELETE FROM %1 WHERE autonr = ?1").arg(db::citer_navn(k.skabelontabelnavn)), {nr});
        slettet = true;
    });
    return slettet;
}

Opretsvar opret_skabelon(db::Database &db, const Skabelonkontekst &k, int bruger, const Nyskabelon &ny)
{
    // A negative type, as the current-record entry's nummer carries, is made positive: -4 becomes
    // 4.
    const qint64 type = ny.type < 0 ? -ny.type : ny.type;
    Opretsvar svar;
    db.transaktion([&] {
        // Each user may have only one template per type and extra description. A null SKB_ekstra
        // matches an empty ekstra.
        const bool findes
            = db.vaerdi(
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 AND coalesce(SKB_ekstra, '') = ?2 AND bruger = ?3")
                        .arg(db::citer_navn(k.skabelontabelnavn), db::citer_navn(k.typekolonne)),
                    {type, ny.ekstra, bruger})
                  .isValid();
        if (findes) {
            // "%1n" appends n to the lower-cased column name, so Materialetype gives
            // "materialetypen".
            svar.besked = QStringLiteral("Du har allerede en skabelon med %1n %2 og beskrivelsen %3")
                              .arg(k.typekolonne.toLower(), ny.typetekst, ny.ekstra);
            return;
        }
        if (ny.kopier) {
            records::Kopiering c;
            c.bruger = bruger;
            c.ekstra = ny.ekstra;
            c.maal = k.skabelontabel;
            // A source of 0 or less copies the current record from the main table. Otherwise
            // another template row is copied within the template table.
            if (ny.kilde <= 0) {
                c.kilde = k.hovedtabel;
                c.kilde_autonr = ny.aktuel_post;
            } else {
                c.kilde = k.skabelontabel;
                c.kilde_autonr = ny.kilde;
            }
            const records::Kopiresultat r = records::Kopier_post(db, c);
            svar.nr = r.autonr;
            // When the copy gives no autonr, the message from Kopier_post is shown, or the generic
            // unavailable text if it gave none.
            if (svar.nr <= 0)
                svar.besked = r.besked.isEmpty() ? skabelon_mangler_tekst() : r.besked;
            return;
        }
        // Without copying, an empty template row is inserted: number column 0, interval 1 to 0.
        db.udfoer(QStringLiteral("INSERT INTO %1 (%2, bruger, SKB_ekstra, %3, IntervalStart, IntervalSlut) "
                                 "VALUES (?1, ?2, ?3, 0, 1, 0)")
                      .arg(db::citer_navn(k.skabelontabelnavn), db::citer_navn(k.typekolonne),
                           db::citer_navn(nummerkolonne(k))),
                  {type, bruger, ny.ekstra});
        svar.nr = db.seneste_autonr();
    });
    return svar;
}

Nypostvalg skabelon_til_ny_post(db::Database &db, const Skabelonkontekst &k, int bruger,
                                session::Brugerindstillinger &ind)
{
    const qint64 nr = husket(k, ind);
    // Without the auto flag the chooser always opens, carrying the remembered number.
    if (!automatisk(k, ind))
        return {true, nr};
    // With the auto flag, a remembered number of 0 or less (the current record) or an available
    // template is used without asking.
    if (nr <= 0 || skabelon_findes(db, k, nr))
        return {false, nr};
    // The remembered template has gone: forget it and let the user choose.
    db.transaktion([&] {
        // Only the type column is reset. The auto flag stays set, both in the row and in ind.
        db.udfoer(QStringLiteral("UPDATE Brugere SET %1 = 0 WHERE autonr = ?1").arg(db::citer_navn(k.typekolonne)),
                  {bruger});
    });
    husket(k, ind) = 0;
    return {true, 0};
}

} // namespace korvo::numbering
