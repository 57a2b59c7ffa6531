#include "db/Skema.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

#include <QHash>

namespace korvo::db {

QStringList TabelDef::kolonnenavne() const
{
    QStringList ud;
    for (const KolonneDef &c : kolonner)
        ud << c.navn;
    return ud;
}

// Linear scan that returns the first case-insensitive match; the pointer refers into the
// function-local static vector of skema(), so it stays valid for the rest of the program.
const TabelDef *find_tabel(const QString &tabel)
{
    for (const TabelDef &t : skema()) {
        if (t.navn.compare(tabel, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const KolonneDef *find_kolonne(const QString &tabel, const QString &kolonne)
{
    // An unknown table yields nullptr before any column is looked at.
    const TabelDef *t = find_tabel(tabel);
    if (!t)
        return nullptr;
    for (const KolonneDef &k : t->kolonner) {
        if (k.navn.compare(kolonne, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

QString indeksnavn(const QString &tabel, const QString &navn)
{
    // For example, ("Materiale", "journal") gives "Materiale_journal", so the same short index
    // name on two tables never collides.
    return tabel + QLatin1Char('_') + navn;
}

QString type_sql(const KolonneDef &c)
{
    // Taeller, Noegle and JaNej return early, so paakraevet and standard are never appended for
    // them. JaNej folds its own default in: an empty standard gives "INTEGER NOT NULL DEFAULT 0".
    // For the other types both suffixes are added, e.g. a required TekstBin column with standard
    // "''" gives "TEXT NOT NULL DEFAULT ''".
    QString t;
    switch (c.type) {
    case KolonneType::Taeller: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case KolonneType::Noegle: return QStringLiteral("INTEGER PRIMARY KEY");
    case KolonneType::Lang:
    case KolonneType::Heltal:
    case KolonneType::Byte: t = QStringLiteral("INTEGER"); break;
    case KolonneType::JaNej:
        return QStringLiteral("INTEGER NOT NULL DEFAULT ") + (c.standard.isEmpty() ? QStringLiteral("0") : c.standard);
    case KolonneType::Dato: t = QStringLiteral("TEXT"); break;
    case KolonneType::Tekst:
    case KolonneType::Memo: t = QStringLiteral("TEXT COLLATE DANSK"); break;
    case KolonneType::TekstBin: t = QStringLiteral("TEXT"); break;
    case KolonneType::TekstNocase: t = QStringLiteral("TEXT COLLATE NOCASE"); break;
    case KolonneType::Tal: t = QStringLiteral("REAL"); break;
    }
    if (c.paakraevet)
        t += QStringLiteral(" NOT NULL");
    if (!c.standard.isEmpty())
        t += QStringLiteral(" DEFAULT ") + c.standard;
    return t;
}

// The composite key goes in as a table constraint after the columns, e.g. begivenhedsindeks ends
// in "PRIMARY KEY (tabel, post, niveau)". The CREATE TABLE is element 0 and the indexes follow in
// definition order, so running the list in order creates each table before its indexes.
QStringList ddl(const TabelDef &t)
{
    QStringList kolonner;
    for (const KolonneDef &c : t.kolonner)
        kolonner << citer_navn(c.navn) + QLatin1Char(' ') + type_sql(c);
    if (!t.primaernoegle.isEmpty()) {
        QStringList noegle;
        for (const QString &c : t.primaernoegle)
            noegle << citer_navn(c);
        kolonner << QStringLiteral("PRIMARY KEY (%1)").arg(noegle.join(QStringLiteral(", ")));
    }
    QStringList ud;
    ud << QStringLiteral("CREATE TABLE %1 (%2)").arg(citer_navn(t.navn), kolonner.join(QStringLiteral(", ")));
    for (const IndeksDef &i : t.indekser) {
        QStringList cols;
        for (const QString &c : i.kolonner)
            cols << citer_navn(c);
        // %1 is either "UNIQUE " with its trailing space or empty, so stedtyper gives "CREATE
        // UNIQUE INDEX stedtyper_nr ON stedtyper (nr)" with the names passed through citer_navn.
        ud << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                  .arg(i.unik ? QStringLiteral("UNIQUE ") : QString(), citer_navn(indeksnavn(t.navn, i.navn)),
                       citer_navn(t.navn), cols.join(QStringLiteral(", ")));
    }
    return ud;
}

QStringList tjek_skema(Database &db)
{
    QStringList fejl;
    for (const TabelDef &t : skema()) {
        // A missing table gets one message, and its column, key and index checks are skipped.
        if (!db.tabel_findes(t.navn)) {
            fejl << QStringLiteral("Tabellen %1 mangler").arg(t.navn);
            continue;
        }
        const QStringList faktisk = db.kolonner(t.navn);
        // Columns before faste must stand at the same ordinal position, and later ones need only
        // exist somewhere. With faste -1 every column is fixed. Journaler has six columns and
        // faste 5, so autonr through Begivenheder must be at positions 0–4 while bruger may stand
        // anywhere.
        const int faste = t.faste < 0 ? int(t.kolonner.size()) : t.faste;
        for (int i = 0; i < int(t.kolonner.size()); ++i) {
            const QString &forventet = t.kolonner[size_t(i)].navn;
            if (i >= faste) {
                if (!faktisk.contains(forventet, Qt::CaseInsensitive))
                    fejl << QStringLiteral("Tabellen %1 mangler kolonnen %2").arg(t.navn, forventet);
            } else if (i >= faktisk.size()) {
                fejl << QStringLiteral("Tabellen %1 mangler kolonnen %2 (position %3)").arg(t.navn, forventet).arg(i);
            } else if (faktisk.at(i).compare(forventet, Qt::CaseInsensitive) != 0) {
                const qsizetype andet = faktisk.indexOf(forventet, 0);
                if (andet < 0 && !faktisk.contains(forventet, Qt::CaseInsensitive))
                    fejl << QStringLiteral("Tabellen %1 mangler kolonnen %2 (position %3)")
                                .arg(t.navn, forventet)
                                .arg(i);
                else
                    fejl << QStringLiteral("Tabellen %1 har %2 på position %3, hvor %4 skulle stå")
                                .arg(t.navn, faktisk.at(i))
                                .arg(i)
                                .arg(forventet);
            }
        }
        if (!t.primaernoegle.isEmpty()) {
            QStringList noegle;
            Saetning s(db, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"));
            s.bind(1, t.navn);
            while (s.trin())
                noegle << s.vaerdi(0).toString();
            if (noegle.join(QLatin1Char(',')).compare(t.primaernoegle.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0)
                fejl << QStringLiteral("Tabellen %1 har primærnøglen (%2), ikke (%3)")
                            .arg(t.navn, noegle.join(QStringLiteral(", ")), t.primaernoegle.join(QStringLiteral(", ")));
        }
        for (const IndeksDef &ix : t.indekser) {
            // Older files name their indexes without the table prefix; the upgrade keeps those.
            QString navn = indeksnavn(t.navn, ix.navn);
            // The prefixed name is preferred; the unprefixed index on this table is used only when
            // no prefixed index exists and the lookup gave a non-empty name. For Materiale/journal
            // that means Materiale_journal first, then journal.
            const QString gammelt = felt_tekst(db.vaerdi(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE "
                               "AND name = ?2 COLLATE NOCASE"),
                {t.navn, ix.navn}));
            if (!db.vaerdi(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"), {navn})
                     .isValid()
                && !gammelt.isEmpty())
                navn = gammelt;
            QStringList cols;
            Saetning s(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            s.bind(1, navn);
            while (s.trin())
                cols << s.vaerdi(0).toString();
            if (cols.isEmpty()) {
                fejl << QStringLiteral("Indekset %1 på %2 mangler").arg(navn, t.navn);
                continue;
            }
            // Column lists must match in length and order, letter case ignored.
            bool ens = cols.size() == ix.kolonner.size();
            for (int i = 0; ens && i < cols.size(); ++i)
                ens = cols.at(i).compare(ix.kolonner.at(i), Qt::CaseInsensitive) == 0;
            if (!ens)
                fejl << QStringLiteral("Indekset %1 dækker (%2), ikke (%3)")
                            .arg(navn, cols.join(QStringLiteral(", ")), ix.kolonner.join(QStringLiteral(", ")));
            const bool unik = db.vaerdi(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2"),
                                        {t.navn, navn})
                                  .toInt()
                == 1;
            if (unik != ix.unik)
                fejl << QStringLiteral("Indekset %1 skulle %2være unikt")
                            .arg(navn, ix.unik ? QString() : QStringLiteral("ikke "));
        }
    }
    // An empty list means the database matches the schema.
    return fejl;
}

} // namespace korvo::db
