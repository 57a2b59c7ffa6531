/*
 * Deletes one record or element together with what hangs on it, moving each row to its shadow
 * table and logging it. slet_post asks the user, retries while the database is busy and turns
 * errors into messages. fjern_post checks rights and runs slet_i_transaktion in one transaction,
 * then renames the archive files of deleted file records and renames them back if anything fails.
 * slet_i_transaktion checks locks, then drives a Sletter through the cascade for the record's
 * table. The Sletter remembers the owners and files touched, and its afslut, called last,
 * refreshes index texts and file reference counts.
 */
#include "records/Sletning.h"
#include "records/Samlinger.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Rettigheder.h"
#include "tracking/Motorlaas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace korvo::records {

namespace {

// Kinds used as TableNumber in Elementer and in the logs; Filhenvisning rows carry the referenced
// file in Hovedfelt.
constexpr int Filhenvisning = -14;
constexpr int Deltager = -6;
constexpr int Litteratur = -10;
constexpr int Ansaettelse = -16;
constexpr int FilFejl = 75; // an archive file could not be renamed

KorvoFejl afvist(const QString &tekst)
{
    return KorvoFejl(KorvoFejl::UgyldigHandling, tekst);
}

// The error for a record or element found missing during the deletion.
KorvoFejl vaek()
{
    return KorvoFejl(KorvoFejl::PostSlettetAfAnden, QStringLiteral("Posten er blevet slettet af en anden bruger."));
}

// The main tables whose rows carry the lock column bruger.
QString laasbar_tabel(int t)
{
    // Example: 3, 7 or a negative kind gives an empty name, which tjek_laas takes as nothing to
    // check.
    return t >= 0 && t <= 6 && t != 3 ? meta::tabelnavn(t, meta::Navneform::Databasetabel) : QString();
}

// The record an element, event, link, address or employment belongs to.
std::pair<int, qint64> ejer_af_element(db::Database &db, int art, qint64 autonr)
{
    // Events, links and addresses name their owner directly, and an employment is an Elementer row
    // with tabel >= 0. Any other element belongs to an event, whose owner is returned. Nothing
    // found gives {-1, 0}.
    QString sql;
    if (art == -2)
        sql = QStringLiteral("SELECT tabel, post FROM Begivenheder WHERE autonr = ?1");
    else if (art == -1)
        sql = QStringLiteral("SELECT tabel, post FROM Tilknytninger WHERE autonr = ?1");
    else if (art == -15)
        sql = QStringLiteral("SELECT tabel, post FROM Adresser WHERE autonr = ?1");
    else if (art == Ansaettelse)
        sql = QStringLiteral("SELECT tabel, post FROM Elementer WHERE autonr = ?1 AND tabel >= 0");
    else
        sql = QStringLiteral("SELECT b.tabel, b.post FROM Elementer e JOIN Begivenheder b ON b.autonr = e.post "
                             "WHERE e.autonr = ?1");
    db::Saetning s(db, sql);
    s.bind(1, autonr);
    if (!s.trin())
        return {-1, 0};
    return {int(s.heltal(0)), s.heltal(1)};
}

// Collects, across its calls within one deletion, the owners that lost content and the files that
// lost references, so that afslut can settle them once at the end.
class Sletter
{
public:
    Sletter(db::Database &db, Sletteresultat &r)
        : m_db(db)
        , m_r(r)
    {
    }

    // The first column of each row, as a list.
    QList<qint64> numre(const QString &sql, const QVariantList &parametre);
    // Moves rows of one table and their log rows; art is their TableNumber in the lists and the log.
    void raekker(const QString &tabel, int art, const QList<qint64> &numre);
    // Rows of Elementer matching hvor, each under its own kind.
    int elementer(const QString &hvor, const QVariantList &parametre);
    // Events matching hvor with their elements.
    int begivenheder(const QString &hvor, const QVariantList &parametre);
    int tilknytninger(const QString &hvor, const QVariantList &parametre);
    // Brings reference counts and index texts of what is left up to date.
    void afslut(const Indekser &indekser);

private:
    db::Database &m_db;
    Sletteresultat &m_r;
    // Owners as (kind, autonr); -2 marks an event, which is resolved to its record only in afslut.
    QSet<std::pair<int, qint64>> m_ejere;
    // Hovedfelt of removed file references: files whose reference count may have dropped.
    QSet<qint64> m_filer;
};

QList<qint64> Sletter::numre(const QString &sql, const QVariantList &parametre)
{
    QList<qint64> ud;
    db::Saetning s(m_db, sql);
    s.bind_alle(parametre);
    while (s.trin())
        ud << s.heltal(0);
    return ud;
}

void Sletter::raekker(const QString &tabel, int art, const QList<qint64> &numre)
{
    // An empty list moves nothing and logs nothing.
    if (numre.isEmpty())
        return;
    db::flyt_til_skyggetabel(m_db, tabel, numre);
    // A deleted record's index rows go with it; its begivenheder column moves with the row.
    if (art >= 0 && elements::indekserede_tabeller().contains(art))
        elements::fjern_indeks(m_db, art, numre);
    // Every moved row is added to the deletion lists and gets its own log rows.
    for (const qint64 n : numre) {
        m_r.lister.tilfoej(art, n);
        tracking::log_for_slettet_post(m_db, art, n, m_r.lister);
        // A file reference edited in the file-reference window is logged under that window.
        if (art == Filhenvisning)
            tracking::log_for_slettet_post(m_db, 3, n, m_r.lister);
    }
}

int Sletter::elementer(const QString &hvor, const QVariantList &parametre)
{
    QMap<int, QList<qint64>> pr_art;
    int antal = 0;
    {
        // The block ends this read before raekker moves rows of the same table.
        db::Saetning s(m_db, QStringLiteral("SELECT autonr, tabel, post, Hovedfelt FROM Elementer WHERE ") + hvor);
        s.bind_alle(parametre);
        while (s.trin()) {
            const int tabel = int(s.heltal(1));
            // Employments hang on their owner directly and carry its TableNumber.
            const int art = tabel >= 0 ? Ansaettelse : tabel;
            // Grouped by kind, so each kind is moved and logged under its own TableNumber.
            pr_art[art] << s.heltal(0);
            if (art == Filhenvisning)
                m_filer.insert(s.heltal(3));
            // Other elements belong to an event, remembered as (-2, event).
            if (art != Ansaettelse)
                m_ejere.insert({-2, s.heltal(2)});
            ++antal;
        }
    }
    for (auto it = pr_art.cbegin(); it != pr_art.cend(); ++it)
        raekker(QStringLiteral("Elementer"), it.key(), it.value());
    return antal;
}

int Sletter::begivenheder(const QString &hvor, const QVariantList &parametre)
{
    // The owners are read with the events: once moved, an event no longer names its record.
    QList<qint64> ev;
    {
        db::Saetning s(m_db, QStringLiteral("SELECT autonr, tabel, post FROM Begivenheder WHERE ") + hvor);
        s.bind_alle(parametre);
        while (s.trin()) {
            ev << s.heltal(0);
            m_ejere.insert({int(s.heltal(1)), s.heltal(2)});
        }
    }
    // For each event, its elements (kinds -14 to -3) are moved first and the event itself after
    // them.
    for (const qint64 b : ev) {
        elementer(QStringLiteral("tabel BETWEEN -14 AND -3 AND post = ?1"), {b});
        raekker(QStringLiteral("Begivenheder"), -2, {b});
    }
    // Counts events, not their elements.
    return int(ev.size());
}

int Sletter::tilknytninger(const QString &hvor, const QVariantList &parametre)
{
    const QList<qint64> t = numre(QStringLiteral("SELECT autonr FROM Tilknytninger WHERE ") + hvor, parametre);
    raekker(QStringLiteral("Tilknytninger"), -1, t);
    return int(t.size());
}

void Sletter::afslut(const Indekser &indekser)
{
    // Events whose elements went: their records, when still there, lost text.
    QSet<std::pair<int, qint64>> poster;
    // An event still present stands for its record; an event deleted in this run no longer
    // resolves and is dropped.
    for (const auto &e : std::as_const(m_ejere)) {
        if (e.first != -2)
            poster.insert(e);
        else if (const auto ejer = ejer_af_element(m_db, -2, e.second); ejer.first >= 0)
            poster.insert(ejer);
    }
    QList<std::pair<int, qint64>> ordnet(poster.cbegin(), poster.cend());
    // Sorted so that records are reported and reindexed in a fixed order.
    std::sort(ordnet.begin(), ordnet.end());
    for (const auto &[tabel, post] : ordnet) {
        // Tables above 5 and table 3 are skipped.
        if (tabel > 5 || tabel == 3)
            continue;
        const QString navn = laasbar_tabel(tabel);
        // A record deleted in this same run is no longer there and is skipped.
        if (!m_db.vaerdi(QStringLiteral("SELECT 1 FROM %1 WHERE autonr = ?1").arg(navn), {post}).isValid())
            continue;
        // mistede lists the surviving records that lost content; indekser, when given, rebuilds
        // their index texts.
        m_r.mistede << std::pair {tabel, post};
        if (indekser)
            indekser(m_db, tabel, post);
    }

    QList<qint64> filer(m_filer.cbegin(), m_filer.cend());
    std::sort(filer.begin(), filer.end());
    for (const qint64 f : filer) {
        // A file deleted in this run needs no count.
        if (m_r.slettede_filer.contains(f))
            continue;
        // henv becomes the number of file-reference elements still pointing at the file.
        m_db.udfoer(QStringLiteral(
                        "UPDATE Filer SET henv = (SELECT count(*) FROM Elementer WHERE tabel = ?1 AND Hovedfelt = ?2) "
                        "WHERE autonr = ?2"),
                    {Filhenvisning, f});
        // Only files whose row the update reported as changed go into r.filer.
        if (m_db.aendrede_raekker() > 0)
            m_r.filer << f;
    }
}

// The lock of a main record, and for material also its journal's.
void tjek_laas(db::Database &db, int tabel, qint64 autonr, bool eget)
{
    const QString navn = laasbar_tabel(tabel);
    // A table without a lock column: nothing to check.
    if (navn.isEmpty())
        return;
    const QVariant laas
        = db.vaerdi(QStringLiteral("SELECT coalesce(bruger, 0) FROM %1 WHERE autonr = ?1").arg(navn), {autonr});
    // Deleting a record that is gone is an error; for an element, a missing owner blocks nothing.
    if (!laas.isValid()) {
        if (eget)
            throw vaek();
        return;
    }
    const QString laast = eget
        ? QStringLiteral("Posten er låst og kan ikke slettes.")
        : QStringLiteral("Den post, elementet hører til, er låst, så elementet kan ikke slettes.");
    // Any positive bruger is a lock, whoever holds it, including the deleting user.
    if (laas.toInt() > 0)
        throw afvist(laast);
    // Material also needs its journal unlocked; an element of material gets the element message
    // instead.
    if (tabel == 1
        && db.vaerdi(QStringLiteral(
                         "SELECT coalesce(j.bruger, 0) FROM Materiale m JOIN Journaler j ON j.autonr = m.Journal "
                         "WHERE m.autonr = ?1"),
                     {autonr})
                .toInt()
            > 0)
        throw afvist(eget ? QStringLiteral("Journalen er låst, så materialet kan ikke slettes.") : laast);
    // A journal takes its material with it, so any locked material blocks the journal.
    if (tabel == 0 && eget
        && db.vaerdi(QStringLiteral("SELECT 1 FROM Materiale WHERE Journal = ?1 AND coalesce(bruger, 0) > 0 LIMIT 1"),
                     {autonr})
               .isValid())
        throw afvist(QStringLiteral("Journalen kan ikke slettes, fordi noget af dens materiale er låst."));
}

} // namespace

QString slettespoergsmaal(int tabel)
{
    QString tillaeg;
    // Journals, material, collections and events also take what hangs under them; actors,
    // literature and files take the references to them.
    if (tabel == 0 || tabel == 1 || tabel == 2 || tabel == -2)
        tillaeg = QStringLiteral(" og alle dens underordnede poster");
    else if (tabel == 4 || tabel == 5 || tabel == 6)
        tillaeg = QStringLiteral(" og alle henvisninger til den");
    return QStringLiteral("Er du sikker på at du vil slette denne post i tabellen ")
        + meta::tabelnavn(tabel, meta::Navneform::Flertal) + tillaeg + QLatin1Char('?');
}

namespace {

// Every row of the deletion moves and the deletion is logged; the caller holds the transaction.
void slet_i_transaktion(db::Database &db, const Sletteopgave &o, Sletteresultat &r)
{
    const int t = o.tabel;
    const qint64 n = o.autonr;
    Sletter s(db, r);
    // Main records check their own lock. Elements, links, events and addresses check their owner's
    // lock, with table 3 looked up as a file reference.
    if (t >= 0 && t != 3) {
        tjek_laas(db, t, n, true);
    } else {
        const auto [ejer, post] = ejer_af_element(db, t == 3 ? Filhenvisning : t, n);
        if (ejer >= 0)
            tjek_laas(db, ejer, post, false);
    }

    // Main tables keep flyttet at 1, because for them a missing record has already thrown in
    // tjek_laas.
    int flyttet = 1;
    switch (t) {
    case 0: {
        const QString journalens
            = QStringLiteral("tabel = 1 AND post IN (SELECT autonr FROM Materiale WHERE Journal = ?1)");
        // Links and events of the journal's material go before the material rows, because their
        // selection reads Materiale through a subquery.
        s.tilknytninger(journalens, {n});
        s.begivenheder(journalens, {n});
        s.raekker(QStringLiteral("Materiale"), 1,
                  s.numre(QStringLiteral("SELECT autonr FROM Materiale WHERE Journal = ?1"), {n}));
        s.begivenheder(QStringLiteral("tabel = 0 AND post = ?1"), {n});
        s.raekker(QStringLiteral("Journaler"), 0, {n});
        break;
    }
    case 1:
        s.tilknytninger(QStringLiteral("tabel = 1 AND post = ?1"), {n});
        s.begivenheder(QStringLiteral("tabel = 1 AND post = ?1"), {n});
        s.raekker(QStringLiteral("Materiale"), 1, {n});
        break;
    case 2:
        s.tilknytninger(QStringLiteral("Samling = ?1"), {n});
        s.begivenheder(QStringLiteral("tabel = 2 AND post = ?1"), {n});
        s.raekker(QStringLiteral("Samlinger"), 2, {n});
        break;
    case 4:
        // First the elements whose Hovedfelt names this actor, then the actor's own events,
        // addresses and employments, and the actor last.
        s.elementer(QStringLiteral("tabel = ?1 AND Hovedfelt = ?2"), {Deltager, n});
        s.begivenheder(QStringLiteral("tabel = 4 AND post = ?1"), {n});
        s.raekker(QStringLiteral("Adresser"), -15,
                  s.numre(QStringLiteral("SELECT autonr FROM Adresser WHERE tabel = 4 AND post = ?1"), {n}));
        // Employments hang on the actor as addresses do.
        s.elementer(QStringLiteral("tabel = 4 AND post = ?1"), {n});
        s.raekker(QStringLiteral("aktorer"), 4, {n});
        break;
    case 5:
        s.elementer(QStringLiteral("tabel = ?1 AND Hovedfelt = ?2"), {Litteratur, n});
        s.begivenheder(QStringLiteral("tabel = 5 AND post = ?1"), {n});
        s.raekker(QStringLiteral("Bogsamling"), 5, {n});
        break;
    case 6:
        s.elementer(QStringLiteral("tabel = ?1 AND Hovedfelt = ?2"), {Filhenvisning, n});
        s.raekker(QStringLiteral("Filer"), 6, {n});
        // Marks the file for renaming in fjern_post and keeps afslut from recounting it.
        r.slettede_filer << n;
        break;
    case 3: flyttet = s.elementer(QStringLiteral("autonr = ?1 AND tabel = ?2"), {n, Filhenvisning}); break;
    case -1: {
        // The owner is read before the link moves; material then takes its museum number from
        // whatever primary link is left.
        const auto [ejer, post] = ejer_af_element(db, -1, n);
        flyttet = s.tilknytninger(QStringLiteral("autonr = ?1"), {n});
        if (ejer == 1 && flyttet > 0)
            foelg_primaer_samling(db, post, o.bruger); // the primary link may have gone
        break;
    }
    case -2: flyttet = s.begivenheder(QStringLiteral("autonr = ?1"), {n}); break;
    case -15: {
        const QList<qint64> a = s.numre(QStringLiteral("SELECT autonr FROM Adresser WHERE autonr = ?1"), {n});
        s.raekker(QStringLiteral("Adresser"), -15, a);
        flyttet = int(a.size());
        break;
    }
    case Ansaettelse: flyttet = s.elementer(QStringLiteral("autonr = ?1 AND tabel >= 0"), {n}); break;
    default: flyttet = s.elementer(QStringLiteral("autonr = ?1 AND tabel = ?2"), {n, t}); break;
    }
    // Nothing matched, so the record was deleted by someone else.
    if (flyttet == 0)
        throw vaek();

    s.afslut(o.indekser);
    // The closing log row records the whole deletion as removed, together with the lists gathered
    // above; r.tekst keeps what skriv_log returns.
    r.tekst = tracking::skriv_log(db, -1, {t, n, -1, tracking::Fjernet, {}, 0}, o.bruger, &r.lister);
}

} // namespace

Sletteresultat fjern_post(db::Database &db, const Sletteopgave &o)
{
    const int t = o.tabel;
    // Rights and range are checked before any transaction starts; tables above 6 or below -16
    // cannot be deleted from.
    if (!session::maa(o.rettigheder, session::Handling::AendrePoster))
        throw afvist(session::ingen_rettigheder_tekst());
    if (t > 6 || t < -16)
        throw afvist(QStringLiteral("Poster i %1 kan ikke slettes.").arg(meta::tabelnavn(t, meta::Navneform::Flertal)));

    Sletteresultat r;
    try {
        db.transaktion([&] {
            slet_i_transaktion(db, o, r);
            // The files last, still inside the transaction: a failed rename, or a commit that
            // fails after it, rolls the rows back and the files are renamed back below.
            const QStringList ikke_omdoebt = omdoeb_slettede_filer(o.arkivmappe, r.slettede_filer, &r.omdoebt);
            if (!ikke_omdoebt.isEmpty())
                throw KorvoFejl(FilFejl,
                                QStringLiteral("Filen %1 i arkivet kunne ikke omdøbes til \"%2\".")
                                    .arg(ikke_omdoebt.constFirst(),
                                         QFileInfo(ikke_omdoebt.constFirst()).fileName() + QStringLiteral(".slettet")));
        });
    } catch (...) {
        // Whatever was renamed before the failure gets its name back, and the error then goes on
        // to the caller.
        omdoeb_tilbage(r.omdoebt);
        throw;
    }
    // Set only after the transaction returned without throwing.
    r.slettet = true;
    return r;
}

QStringList omdoeb_slettede_filer(const QString &arkivmappe, const QList<qint64> &filer, QStringList *omdoebt)
{
    QStringList fejl;
    // No archive folder: no file is renamed and no error is reported.
    if (arkivmappe.isEmpty())
        return fejl;
    for (const qint64 f : filer) {
        const QString nr = QString::number(f);
        // Files sit in folders of a thousand: file 12345 is looked for as 12345, 12345.* and
        // 12345_ikon.jpg in subfolder 12.
        const QDir mappe(QDir(arkivmappe).filePath(QString::number(f / 1000)));
        const QStringList navne = mappe.entryList({nr, nr + QStringLiteral(".*"), nr + QStringLiteral("_ikon.jpg")},
                                                  QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &navn : navne) {
            // Files already renamed, which the .* pattern also matches, are left alone.
            if (navn.endsWith(QLatin1String(".slettet")))
                continue;
            const QString sti = mappe.filePath(navn);
            // A failed rename does not stop the others; every failed path is returned.
            if (QFile::rename(sti, sti + QStringLiteral(".slettet"))) {
                if (omdoebt)
                    *omdoebt << sti;
            } else {
                fejl << sti;
            }
        }
    }
    return fejl;
}

QStringList omdoeb_tilbage(const QStringList &omdoebt)
{
    QStringList fejl;
    // Each path is renamed back from its .slettet name, and the paths that fail are returned.
    for (const QString &sti : omdoebt)
        if (!QFile::rename(sti + QStringLiteral(".slettet"), sti))
            fejl << sti;
    return fejl;
}

bool slet_post(db::Database &db, const Sletteopgave &o, int bekraeftelser, platform::Meddelelser *meddelelser,
               Sletteresultat *resultat)
{
    Sletteresultat r;
    // Every return passes through svar, so resultat, when given, gets the result including any
    // failure text.
    const auto svar = [&](bool slettet) {
        if (resultat)
            *resultat = std::move(r);
        return slettet;
    };
    if (!session::maa(o.rettigheder, session::Handling::AendrePoster)) {
        r.fejl = session::ingen_rettigheder_tekst();
        if (meddelelser)
            meddelelser->advarsel(r.fejl);
        return svar(false);
    }
    // bekraeftelser 2 skips the question, as does a null meddelelser; declining returns false with
    // no error text.
    if (bekraeftelser != 2 && meddelelser
        && !meddelelser->spoerg(slettespoergsmaal(o.tabel), QStringLiteral("Bekræft sletning af post")))
        return svar(false);

    try {
        // A busy database asks Retry/Cancel; each try starts afresh.
        if (!tracking::med_genforsoeg(meddelelser, [&] { r = fjern_post(db, o); })) {
            // Giving up on a busy database reports the lock title and drops any partial result.
            r = {};
            r.fejl = tracking::post_laast_titel(1);
            return svar(false);
        }
    } catch (const KorvoFejl &f) {
        // A failure drops any partial result, so only the error text is returned.
        r = {};
        r.fejl = f.tekst();
        // A refusal says why; anything else is a failed deletion that changed nothing.
        const bool afvisning = f.nummer() == KorvoFejl::UgyldigHandling || f.nummer() == KorvoFejl::PostSlettetAfAnden;
        if (meddelelser) {
            if (afvisning)
                meddelelser->advarsel(f.beskrivelse());
            else if (f.nummer() == FilFejl)
                meddelelser->fejl(QStringLiteral("Det kunne ikke lade sig gøre at slette posten.\n") + f.beskrivelse());
            else
                meddelelser->fejl(QStringLiteral("Det kunne ikke lade sig gøre at slette posten."));
        }
        return svar(false);
    } catch (const std::exception &f) {
        r = {};
        r.fejl = QString::fromLocal8Bit(f.what());
        if (meddelelser)
            meddelelser->fejl(QStringLiteral("Det kunne ikke lade sig gøre at slette posten."));
        return svar(false);
    }
    return svar(true);
}

int position_efter_sletning(int gammel, int antal)
{
    // Example: with antal rows left, gammel 5 and antal 5 gives 4, gammel -1 gives 0, and antal 0
    // gives -1.
    if (antal <= 0)
        return -1;
    return std::clamp(gammel, 0, antal - 1);
}

} // namespace korvo::records
