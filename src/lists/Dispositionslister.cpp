/*
 * Stores and changes the disposition lists in the lister table and creates their entry tables.
 * Each change first checks the AendrePoster right, then normalises the typed point, then does its
 * reads and writes inside one db.transaktion, so the checks and the write see the same rows.
 * find_raekke sees deleted rows too while find_liste hides them; creating and renaming use the
 * former because a deleted row still holds its point. Refusals come back as text, not as
 * exceptions.
 */
#include "lists/Dispositionslister.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "session/Rettigheder.h"

namespace korvo::lists {

namespace {

// laes reads these by position, so this order fixes the indexes 0–6 used there.
const QString Kolonner = QStringLiteral("autonr, dispositionspunkt, Status, Felt1, Felt2, Felt3, Felt4");

Liste laes(const db::Saetning &s)
{
    Liste l;
    l.nr = s.heltal(0);
    l.punkt = db::felt_tekst(s.vaerdi(1));
    l.status = int(s.heltal(2));
    for (int i = 0; i < 4; ++i)
        l.felter[i] = db::felt_tekst(s.vaerdi(3 + i));
    return l;
}

// Always yields exactly four trimmed values for ?3–?6: missing names become empty strings and
// names past the fourth are dropped.
QVariantList feltvaerdier(const QStringList &felter)
{
    QVariantList v;
    for (int i = 0; i < 4; ++i)
        v << (i < felter.size() ? felter[i].trimmed() : QString());
    return v;
}

// The row of a point whatever its status; nullopt when there is none.
std::optional<Liste> find_raekke(db::Database &db, const QString &punkt)
{
    db::Saetning s(db, QStringLiteral("SELECT %1 FROM lister WHERE dispositionspunkt = ?1").arg(Kolonner));
    s.bind(1, punkt);
    if (!s.trin())
        return std::nullopt;
    return laes(s);
}

const QString Findes = QStringLiteral("Der findes allerede en liste med dette dispositionspunkt.");

} // namespace

// Stops at the first gap: names {"Sogn", "", "By", ""} give only {"Sogn"}.
QStringList Liste::kolonnenavne() const
{
    QStringList ud;
    for (const QString &f : felter) {
        if (f.isEmpty())
            break;
        ud << f;
    }
    return ud;
}

// Example: " Sted : " trims to "Sted :", loses its colon, trims to "Sted" and is stored as
// "Sted:". "Sted::" still has a colon after the chop and is refused, and ":" alone is refused as
// empty.
Punkt normaliser_punkt(const QString &indtastet)
{
    QString t = indtastet.trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    t = t.trimmed();
    if (t.isEmpty())
        return {{}, QStringLiteral("Du skal skrive et dispositionspunkt, ellers kan listen ikke oprettes.")};
    if (t.contains(QLatin1Char(':')))
        return {{}, QStringLiteral("Dispositionspunktet må ikke indeholde tegnet kolon (:)")};
    return {t + QLatin1Char(':'), {}};
}

QString liste_slettet_tekst()
{
    return QStringLiteral("Desværre, listen er blevet slettet af en anden bruger");
}

QString tabelnavn_for(qint64 nr)
{
    return QStringLiteral("Liste_") + QString::number(nr);
}

QList<Liste> aktive_lister(db::Database &db)
{
    QList<Liste> ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT %1 FROM lister WHERE Status > 0 ORDER BY dispositionspunkt").arg(Kolonner));
    while (s.trin())
        ud << laes(s);
    return ud;
}

std::optional<Liste> find_liste(db::Database &db, const QString &punkt)
{
    std::optional<Liste> l = find_raekke(db, punkt);
    if (l && l->status <= 0)
        return std::nullopt;
    return l;
}

qint64 opret_listetabel(db::Database &db, qint64 nr)
{
    db.transaktion([&] {
        // With nr 0 the number is one above the highest list number, then raised past any table
        // that already exists; a given nr is used as is.
        if (nr == 0) {
            nr = db.vaerdi(QStringLiteral("SELECT coalesce(max(autonr), 0) + 1 FROM lister")).toLongLong();
            // A table left by an old number is never taken over by a new list.
            while (db.tabel_findes(tabelnavn_for(nr)))
                ++nr;
        }
        const QString t = db::citer_navn(tabelnavn_for(nr));
        QString kode;
        for (int i = 0; i < 4; ++i)
            kode += QStringLiteral(", kode%1 TEXT CHECK (length(kode%1) <= 5 AND instr(kode%1, '.') = 0)").arg(i);
        db.udfoer(QStringLiteral("CREATE TABLE %1 (Tekst TEXT COLLATE DANSK%2, Autonr INTEGER PRIMARY KEY "
                                 "AUTOINCREMENT, Nynr INTEGER DEFAULT 0)")
                      .arg(t, kode));
        db.udfoer(QStringLiteral("CREATE INDEX %1 ON %2 (kode0, kode1, kode2, kode3)")
                      .arg(db::citer_navn(tabelnavn_for(nr) + QStringLiteral("_Nr")), t));
    });
    // nr was changed inside the lambda, so this returns the number actually used.
    return nr;
}

Listesvar opret_liste(db::Database &db, const Listedefinition &d, int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        return {{}, session::ingen_rettigheder_tekst()};
    const Punkt p = normaliser_punkt(d.punkt);
    if (!p.afvisning.isEmpty())
        return {{}, p.afvisning};
    Listesvar svar;
    db.transaktion([&] {
        // Looked up whatever its status: an active row refuses, a deleted one is reused below.
        const std::optional<Liste> fandtes = find_raekke(db, p.punkt);
        if (fandtes && fandtes->status > 0) {
            svar.afvisning = Findes;
            return;
        }
        if (d.knyt_til != 0) {
            // max() gives one row even when no list has that number, so a null value means the
            // list is gone.
            const QVariant status
                = db.vaerdi(QStringLiteral("SELECT max(Status) FROM lister WHERE autonr = ?1"), {d.knyt_til});
            if (status.isNull() || status.toInt() <= 0) {
                svar.afvisning
                    = QStringLiteral("Beklager, denne liste er blevet slettet eller ændret af en anden bruger");
                return;
            }
        }
        // Sharing takes the other list's number and creates no table; otherwise a fresh table is
        // made in this same transaction.
        const qint64 nr = d.knyt_til != 0 ? d.knyt_til : opret_listetabel(db, 0);
        // Bound as ?1 number, ?2 point, ?3–?6 level names, matching both statements below.
        QVariantList v {nr, p.punkt};
        v << feltvaerdier(d.felter);
        if (fandtes) {
            // The unique index holds deleted points too: the deleted row becomes the new list.
            db.udfoer(QStringLiteral("UPDATE lister SET autonr = ?1, Status = 1, Felt1 = ?3, Felt2 = ?4, Felt3 = ?5, "
                                     "Felt4 = ?6 WHERE dispositionspunkt = ?2"),
                      v);
        } else {
            db.udfoer(QStringLiteral("INSERT INTO lister (autonr, dispositionspunkt, Status, Felt1, Felt2, Felt3, "
                                     "Felt4) VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6)"),
                      v);
        }
        // Read back so the caller gets the stored values, including the trimmed names.
        svar.liste = *find_raekke(db, p.punkt);
    });
    return svar;
}

Listesvar ret_liste(db::Database &db, const QString &punkt, const Listedefinition &d, int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        return {{}, session::ingen_rettigheder_tekst()};
    const Punkt p = normaliser_punkt(d.punkt);
    if (!p.afvisning.isEmpty())
        return {{}, p.afvisning};
    Listesvar svar;
    db.transaktion([&] {
        // The old point must still name an active list, otherwise the caller's view is stale.
        const std::optional<Liste> l = find_liste(db, punkt);
        if (!l) {
            svar.afvisning = liste_slettet_tekst();
            return;
        }
        if (l->laast()) {
            svar.afvisning = QStringLiteral("Listen er låst og kan ikke rettes.");
            return;
        }
        const std::optional<Liste> anden = find_raekke(db, p.punkt);
        // A row under the new point is another list only when its point differs beyond case, so
        // renaming "sted:" to "Sted:" passes; an active other list refuses, a deleted one is
        // removed to free the point.
        if (anden && anden->punkt.compare(l->punkt, Qt::CaseInsensitive) != 0) {
            if (anden->status > 0) {
                svar.afvisning = Findes;
                return;
            }
            db.udfoer(QStringLiteral("DELETE FROM lister WHERE dispositionspunkt = ?1 AND Status <= 0"), {p.punkt});
        }
        // ?1 new point, ?2 old point as stored, ?3–?6 level names.
        QVariantList v {p.punkt, l->punkt};
        v << feltvaerdier(d.felter);
        db.udfoer(QStringLiteral("UPDATE lister SET dispositionspunkt = ?1, Felt1 = ?3, Felt2 = ?4, Felt3 = ?5, "
                                 "Felt4 = ?6 WHERE dispositionspunkt = ?2"),
                  v);
        svar.liste = *find_raekke(db, p.punkt);
    });
    return svar;
}

QString slet_liste(db::Database &db, const QString &punkt, int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        return session::ingen_rettigheder_tekst();
    QString afvisning;
    db.transaktion([&] {
        // The update uses l->punkt, the point as stored; success leaves the returned text empty.
        const std::optional<Liste> l = find_liste(db, punkt);
        if (!l)
            afvisning = liste_slettet_tekst();
        else if (l->laast())
            afvisning = QStringLiteral("Listen er låst og kan ikke slettes.");
        else
            db.udfoer(QStringLiteral("UPDATE lister SET Status = 0 WHERE dispositionspunkt = ?1"), {l->punkt});
    });
    return afvisning;
}

} // namespace korvo::lists
