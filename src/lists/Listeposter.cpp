/*
 * Reads and changes the entries of one list table, where each row's codes kode0 to kode3 give its
 * place in the tree. laes_listeposter builds the in-memory tree by linking each entry to the
 * longest prefix of its code that has already been read. The Listeindhold lookups then work on
 * that vector by index. The write functions check the text and the typed number first. Then,
 * inside one database transaction, they repeat the rights and list-state check before touching
 * rows. Rows are picked by a prefix condition on the kode columns, so renaming or deleting an
 * entry also reaches every row beneath it.
 */
#include "lists/Listeposter.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "session/Rettigheder.h"

namespace korvo::lists {

namespace {

QString tabel(qint64 nr)
{
    return db::citer_navn(tabelnavn_for(nr));
}

// "kode0 = ?1 AND kode1 = ?2 …" for the given codes, numbered from foerste.
QString kodebetingelse(const QStringList &koder, int foerste = 1)
{
    QStringList dele;
    // Example: {"01","02"} with foerste 2 gives "kode0 = ?2 AND kode1 = ?3". An empty list gives
    // "1 = 1", which matches every row.
    for (int i = 0; i < koder.size(); ++i)
        dele << QStringLiteral("kode%1 = ?%2").arg(i).arg(foerste + i);
    return dele.isEmpty() ? QStringLiteral("1 = 1") : dele.join(QStringLiteral(" AND "));
}

QVariantList som_vaerdier(const QStringList &koder)
{
    QVariantList v;
    for (const QString &k : koder)
        v << k;
    return v;
}

bool er_ledigt(db::Database &db, qint64 nr, const QStringList &foraelder, const QString &nummer)
{
    const int niveau = int(foraelder.size());
    QVariantList v = som_vaerdier(foraelder);
    v << nummer;
    // Free when no row has the parent's codes and this number at the next level. Example: parent
    // {"01"} and "0003" test kode0 = '01' AND kode1 = '0003', and any row below such an entry
    // counts as well.
    return !db.vaerdi(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND kode%3 = ?%4 LIMIT 1")
                          .arg(tabel(nr), kodebetingelse(foraelder))
                          .arg(niveau)
                          .arg(niveau + 1),
                      v)
                .isValid();
}

// Rights and the list's state, checked again inside the transaction.
QString tjek_adgang(db::Database &db, const Listeadgang &l, session::Handling h)
{
    if (!session::maa(l.rettigheder, h))
        return session::ingen_rettigheder_tekst();
    // The list is looked up again by its point, so a list deleted or replaced under the same point
    // since it was opened is refused.
    const std::optional<Liste> nu = find_liste(db, l.liste.punkt);
    if (!nu || nu->nr != l.liste.nr)
        return liste_slettet_tekst();
    if (nu->laast())
        return QStringLiteral("Listen er låst, så dens punkter kan ikke ændres.");
    return {};
}

const QString Optaget = QStringLiteral("Nummeret er allerede i brug - prøv et andet.");

} // namespace

int Listeindhold::find_autonr(qint64 autonr) const
{
    for (size_t i = 0; i < m_poster.size(); ++i) {
        if (m_poster[i].autonr == autonr)
            return int(i);
    }
    return -1;
}

bool Listeindhold::har_boern(int i) const
{
    // Both this and find_autonr scan every entry, so each call costs time linear in the list.
    for (const Listepost &p : m_poster) {
        if (p.foraelder == i)
            return true;
    }
    return false;
}

QStringList Listeindhold::niveautekster(int i) const
{
    QStringList ud(4);
    const Listepost &p = m_poster[size_t(i)];
    // Levels are filled by walking foraelder links, so the level of a missing ancestor stays an
    // empty string. Example: an orphan 01.02.03 hung under 01 gives {text of 01, "", own text,
    // ""}.
    ud[p.niveau() - 1] = p.tekst;
    for (int f = p.foraelder; f >= 0; f = m_poster[size_t(f)].foraelder)
        ud[m_poster[size_t(f)].niveau() - 1] = m_poster[size_t(f)].tekst;
    return ud;
}

Listeindhold laes_listeposter(db::Database &db, qint64 nr)
{
    Listeindhold ind;
    db::Saetning s(db,
                   QStringLiteral("SELECT Autonr, Tekst, kode0, kode1, kode2, kode3 FROM %1 "
                                  "ORDER BY kode0, kode1, kode2, kode3")
                       .arg(tabel(nr)));
    while (s.trin()) {
        Listepost p;
        p.autonr = s.heltal(0);
        p.tekst = db::felt_tekst(s.vaerdi(1));
        for (int i = 0; i < 4; ++i) {
            const QString k = db::felt_tekst(s.vaerdi(2 + i));
            // Codes stop at the first empty level, so a code after a gap is ignored.
            if (k.isEmpty())
                break;
            p.koder << k;
        }
        if (p.koder.isEmpty())
            continue; // a row without a code has no place in the tree
        // Tries the longest prefix first, down to the first level. The lookup only sees entries
        // already read, which relies on the ORDER BY putting a parent before its children.
        for (int n = p.niveau() - 1; n > 0; --n) {
            const int f = ind.find(p.koder.mid(0, n).join(QLatin1Char('.')));
            if (f >= 0) {
                p.foraelder = f;
                break;
            }
        }
        // Example: 01.02.03 with no 01.02 but with 01 gets parent 01 and is marked orphaned; with
        // no 01 either, it sits at the root, still marked.
        p.foraeldreloes
            = p.niveau() > 1 && (p.foraelder < 0 || ind.m_poster[size_t(p.foraelder)].niveau() != p.niveau() - 1);
        const QString kode = p.fuld_kode();
        // For a duplicate full code, the first row read keeps the index.
        if (!ind.m_indeks.contains(kode))
            ind.m_indeks.insert(kode, int(ind.m_poster.size()));
        ind.m_poster.push_back(std::move(p));
    }
    return ind;
}

QString nummer_afvisning(const QString &nummer)
{
    if (nummer.isEmpty())
        return QStringLiteral("Du skal angive et nummer til punktet, eller få Korvo til at skrive et automatisk.");
    if (nummer.contains(QLatin1Char('.')))
        return QStringLiteral("Bemærk at du kun skal skrive den sidste del af nummeret, den overordnede posts "
                              "nummer skal du ikke skrive.\nNummeret må ikke indeholde et punktum.");
    if (nummer.size() > 5)
        return QStringLiteral("Nummeret må højst have fem tegn.");
    return {};
}

QString automatisk_nummer(db::Database &db, qint64 nr, const QStringList &foraelder)
{
    // Tries "0001" to "9999" with one query each. When all are taken, the empty string is
    // returned, which the caller refuses as taken.
    for (int i = 1; i <= 9999; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        if (er_ledigt(db, nr, foraelder, n))
            return n;
    }
    return {};
}

Postsvar opret_listepost(db::Database &db, const Listeadgang &l, const Postaendring &a)
{
    const QString tekst = a.tekst.trimmed();
    if (tekst.isEmpty())
        return {{}, QStringLiteral("Du skal skrive en beskrivelse af punktet under Ny tekst.")};
    if (a.foraelder.size() >= 4)
        return {{}, QStringLiteral("Listen har højst fire niveauer.")};
    const QString nummer = a.nummer.trimmed();
    // An automatic number is made in the right form, so only a typed one is checked.
    if (!a.automatisk) {
        const QString fejl = nummer_afvisning(nummer);
        if (!fejl.isEmpty())
            return {{}, fejl};
    }
    Postsvar svar;
    db.transaktion([&] {
        svar.afvisning = tjek_adgang(db, l, session::Handling::OpretListeposter);
        if (!svar.afvisning.isEmpty())
            return;
        const QString n = a.automatisk ? automatisk_nummer(db, l.liste.nr, a.foraelder) : nummer;
        if (n.isEmpty() || !er_ledigt(db, l.liste.nr, a.foraelder, n)) {
            svar.afvisning = Optaget;
            return;
        }
        QStringList koder = a.foraelder;
        koder << n;
        QVariantList v {tekst};
        // Levels beyond the new entry's own are stored as NULL.
        for (int i = 0; i < 4; ++i)
            v << (i < koder.size() ? QVariant(koder[i]) : QVariant());
        db.udfoer(QStringLiteral("INSERT INTO %1 (Tekst, kode0, kode1, kode2, kode3) VALUES (?1, ?2, ?3, ?4, ?5)")
                      .arg(tabel(l.liste.nr)),
                  v);
        // The new entry's Autonr is read right after the insert, inside the same transaction.
        svar.post.autonr = db.seneste_autonr();
        svar.post.tekst = tekst;
        svar.post.koder = koder;
    });
    return svar;
}

Postsvar ret_listepost(db::Database &db, const Listeadgang &l, qint64 autonr, const Postaendring &a)
{
    const QString tekst = a.tekst.trimmed();
    if (tekst.isEmpty())
        return {{}, QStringLiteral("Du skal skrive en beskrivelse af punktet under Ny tekst.")};
    const QString nummer = a.nummer.trimmed();
    const QString fejl = nummer_afvisning(nummer);
    if (!fejl.isEmpty())
        return {{}, fejl};
    Postsvar svar;
    db.transaktion([&] {
        svar.afvisning = tjek_adgang(db, l, session::Handling::RetListeposter);
        if (!svar.afvisning.isEmpty())
            return;
        db::Saetning s(
            db, QStringLiteral("SELECT kode0, kode1, kode2, kode3 FROM %1 WHERE Autonr = ?1").arg(tabel(l.liste.nr)));
        s.bind(1, autonr);
        if (!s.trin()) {
            svar.afvisning = QStringLiteral("Punktet er blevet slettet af en anden bruger.");
            return;
        }
        QStringList gamle;
        // The old codes stop at the first empty level, as when the entries are read.
        for (int i = 0; i < 4 && !db::felt_tekst(s.vaerdi(i)).isEmpty(); ++i)
            gamle << db::felt_tekst(s.vaerdi(i));
        if (gamle.isEmpty()) {
            svar.afvisning = QStringLiteral("Punktet har intet nummer og kan ikke rettes.");
            return;
        }
        QStringList nye = gamle;
        nye.last() = nummer;
        if (nummer != gamle.last()) {
            if (!er_ledigt(db, l.liste.nr, gamle.mid(0, gamle.size() - 1), nummer)) {
                svar.afvisning = Optaget;
                return;
            }
            // The entry and every row under it: their code at this level follows.
            QVariantList v {nummer};
            v << som_vaerdier(gamle);
            db.udfoer(QStringLiteral("UPDATE %1 SET kode%2 = ?1 WHERE %3")
                          .arg(tabel(l.liste.nr))
                          .arg(gamle.size() - 1)
                          .arg(kodebetingelse(gamle, 2)),
                      v);
        }
        // The text is set by Autonr whether or not the number changed.
        db.udfoer(QStringLiteral("UPDATE %1 SET Tekst = ?1 WHERE Autonr = ?2").arg(tabel(l.liste.nr)), {tekst, autonr});
        svar.post.autonr = autonr;
        svar.post.tekst = tekst;
        svar.post.koder = nye;
    });
    return svar;
}

int antal_underpunkter(db::Database &db, qint64 nr, const QStringList &koder)
{
    // There is nothing under no entry or under a fourth-level one, so 0 is returned.
    if (koder.isEmpty() || koder.size() >= 4)
        return 0;
    // Counts rows sharing the codes that have a non-empty code at the next level, which covers
    // grandchildren too, not only direct children.
    return db
        .vaerdi(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 AND coalesce(kode%3, '') <> ''")
                    .arg(tabel(nr), kodebetingelse(koder))
                    .arg(koder.size()),
                som_vaerdier(koder))
        .toInt();
}

QString slet_listepost(db::Database &db, const Listeadgang &l, const QStringList &koder, int *slettet)
{
    if (koder.isEmpty())
        return QStringLiteral("Der er intet punkt markeret.");
    QString afvisning;
    db.transaktion([&] {
        afvisning = tjek_adgang(db, l, session::Handling::RetListeposter);
        if (!afvisning.isEmpty())
            return;
        // The prefix condition removes the entry and every row below it in one statement.
        db.udfoer(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabel(l.liste.nr), kodebetingelse(koder)),
                  som_vaerdier(koder));
        // The affected row count is passed back only when the caller asked for it.
        if (slettet)
            *slettet = db.aendrede_raekker();
    });
    return afvisning;
}

} // namespace korvo::lists
