/*
 * Keeps the lookup register in memory and writes only what the window changed. laes loads every
 * row with one on/off flag per area, and trae turns that copy into the two lists the window shows
 * for an area. flyt, tilfoej and ret change only the copy. They record their work in m_nye
 * (entries with temporary numbers below 0) and m_aendrede (per stored entry: name, parent and the
 * areas whose flag moved). gem writes both in one transaction, swaps the temporary numbers for the
 * stored ones and empties the two sets. laes clears pending edits, so it belongs before the edits
 * and not between them and gem.
 */
#include "registers/Opslag.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Rettigheder.h"

#include <algorithm>
#include <iterator>

namespace korvo::registers {

QList<std::pair<int, QString>> opslagsomraader()
{
    // Indexed by area minus ForsteOmraade, so the table holds exactly one name per area 2..21 (20
    // names). Area 9 is "Medarbejderes roller" and area 10 is "Deltageres roller", the two role
    // areas.
    static const char *navne[] = {"Begivenheder",
                                  "Dateringer",
                                  "Stedsangivelser",
                                  "Kategorier",
                                  "Samlingstilknytninger",
                                  "Dateringsmetoder",
                                  "Medarbejderes stillingsbetegnelser",
                                  "Medarbejderes roller",
                                  "Deltageres roller",
                                  "Kvalificering af adresser",
                                  "Fil-henvisningers art",
                                  "Web-henvisningers art",
                                  "Litteratur-henvisningers art",
                                  "Tekst-henvisninger",
                                  "Mængde",
                                  "Værdi",
                                  "LængdeMål",
                                  "ArealMål",
                                  "RumMål",
                                  "Vægt"};
    QList<std::pair<int, QString>> ud;
    for (int i = ForsteOmraade; i <= SidsteOmraade; ++i)
        ud << std::pair {i, QString::fromUtf8(navne[i - ForsteOmraade])};
    return ud;
}

bool er_rolleomraade(int omraade)
{
    return omraade == 9 || omraade == 10;
}

// Reading again also drops every unsaved edit. Areas 2..21 become result columns 3..22, and a NULL
// flag reads as off.
void Opslagsregister::laes(db::Database &db)
{
    m_poster.clear();
    m_nye.clear();
    m_aendrede.clear();
    QString kolonner;
    for (int o = ForsteOmraade; o <= SidsteOmraade; ++o)
        kolonner += QStringLiteral(", coalesce(omraade%1, 0)").arg(o);
    db::Saetning s(
        db, QStringLiteral("SELECT autonr, navn, coalesce(over, 0)%1 FROM opslag ORDER BY over, navn").arg(kolonner));
    while (s.trin()) {
        Opslagspost p;
        p.autonr = s.heltal(0);
        p.navn = db::felt_tekst(s.vaerdi(1));
        p.over = s.heltal(2);
        for (int o = ForsteOmraade; o <= SidsteOmraade; ++o)
            p.aktiv[std::size_t(o)] = s.heltal(3 + o - ForsteOmraade) != 0;
        m_poster << p;
    }
}

// Linear search. The pointer is only good until m_poster is next changed, since an insert may move
// the elements.
const Opslagspost *Opslagsregister::post(qint64 autonr) const
{
    for (const Opslagspost &p : m_poster)
        if (p.autonr == autonr)
            return &p;
    return nullptr;
}

// Outside the role areas this is a flat list of named entries whose flag equals aktiv. In a role
// area only top-level roles go first. Each specific role is then hung under its parent, and a
// parent missing from this tree is added with kun_overordnet. Example: role A active with specific
// role B passive makes the "Skjulte" tree show A marked kun_overordnet with B under it.
QList<Opslagsknude> Opslagsregister::trae(int omraade, bool aktiv) const
{
    QList<Opslagsknude> ud;
    const auto i = std::size_t(omraade);
    const bool roller = er_rolleomraade(omraade);
    // Top-level entries first, then children under their parent (added to this tree when needed).
    for (const Opslagspost &p : m_poster)
        if (!p.navn.isEmpty() && p.aktiv[i] == aktiv && (!roller || p.over == 0))
            ud << Opslagsknude {p.autonr, p.navn, false, {}};
    if (!roller)
        return ud;
    for (const Opslagspost &p : m_poster) {
        if (p.navn.isEmpty() || p.aktiv[i] != aktiv || p.over == 0)
            continue;
        auto it = std::find_if(ud.begin(), ud.end(), [&](const Opslagsknude &k) { return k.autonr == p.over; });
        if (it == ud.end()) {
            const Opslagspost *o = post(p.over);
            // A parent number the register does not hold still gets a node, with an empty name.
            ud << Opslagsknude {p.over, o ? o->navn : QString(), true, {}};
            it = std::prev(ud.end());
        }
        it->boern << Opslagsknude {p.autonr, p.navn, false, {}};
    }
    return ud;
}

// An area outside 2..21 is ignored, since it would index past aktiv. The autonr != 0 test stops
// number 0 from dragging along every top-level entry, whose over is 0. Entries already on the
// target side are neither touched nor recorded. New entries are not recorded because gem inserts
// them with their current flags.
void Opslagsregister::flyt(int omraade, qint64 autonr, bool til_aktiv)
{
    if (omraade < ForsteOmraade || omraade > SidsteOmraade)
        return;
    const auto i = std::size_t(omraade);
    for (Opslagspost &p : m_poster) {
        const bool med = p.autonr == autonr || (er_rolleomraade(omraade) && p.over == autonr && autonr != 0);
        if (!med || p.aktiv[i] == til_aktiv)
            continue;
        p.aktiv[i] = til_aktiv;
        if (!m_nye.contains(p.autonr))
            m_aendrede[p.autonr].omraader.insert(omraade);
    }
}

// The name is compared trimmed and case-insensitively against entries of every area. The entry
// being edited is skipped, so keeping its own name passes. The message says whether the clash is
// on this area's active or passive list; an area out of range reports "passive".
std::optional<QString> Opslagsregister::navnefejl(int omraade, qint64 autonr, const QString &navn) const
{
    if (navn.trimmed().isEmpty())
        return QStringLiteral("Opslaget skal have et navn");
    for (const Opslagspost &p : m_poster) {
        if (p.autonr == autonr || p.navn.compare(navn.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        const bool aktiv = omraade >= ForsteOmraade && omraade <= SidsteOmraade && p.aktiv[std::size_t(omraade)];
        return QStringLiteral("Opslaget %1 findes allerede på den %2 liste")
            .arg(p.navn, aktiv ? QStringLiteral("aktive") : QStringLiteral("passive"));
    }
    return std::nullopt;
}

std::optional<qint64> Opslagsregister::tilfoej(int omraade, const QString &navn, qint64 over,
                                               platform::Meddelelser &med)
{
    if (const auto fejl = navnefejl(omraade, 0, navn)) {
        med.advarsel(*fejl);
        return std::nullopt;
    }
    Opslagspost p;
    // Temporary numbers count down from -1. Being below 0 is what gem and numre use to recognise
    // an unwritten entry.
    p.autonr = m_naeste_midlertidige--;
    p.navn = navn.trimmed().left(255);
    // Only the role areas keep a parent; everywhere else the entry is top level.
    p.over = er_rolleomraade(omraade) ? over : 0;
    if (omraade >= ForsteOmraade && omraade <= SidsteOmraade)
        p.aktiv[std::size_t(omraade)] = true;
    // Inserts before the first entry with a larger parent, or with the same parent and a later
    // name in Danish sorting. This keeps m_poster in the order laes gave it.
    const auto plads = std::find_if(m_poster.begin(), m_poster.end(), [&](const Opslagspost &q) {
        return q.over > p.over || (q.over == p.over && db::sammenlign_dansk(q.navn, p.navn) > 0);
    });
    m_poster.insert(plads, p);
    m_nye.insert(p.autonr);
    return p.autonr;
}

// An unknown number gives nullopt without a message. The duplicate check runs only when the name
// really changes. The parent changes only in a role area, and never to the entry itself.
std::optional<qint64> Opslagsregister::ret(int omraade, qint64 autonr, const QString &navn, qint64 over,
                                           platform::Meddelelser &med)
{
    auto it = std::find_if(m_poster.begin(), m_poster.end(), [&](const Opslagspost &p) { return p.autonr == autonr; });
    if (it == m_poster.end())
        return std::nullopt;
    const QString ny = navn.trimmed().left(255);
    if (ny != it->navn) {
        if (const auto fejl = navnefejl(omraade, autonr, ny)) {
            med.advarsel(*fejl);
            return std::nullopt;
        }
    }
    const qint64 nyt_over = er_rolleomraade(omraade) && over != autonr ? over : it->over;
    Aendring &a = m_aendrede[autonr];
    if (ny != it->navn)
        a.navn = true;
    if (nyt_over != it->over)
        a.over = true;
    // A new entry needs no change record, because gem inserts it with its current name and parent
    // anyway.
    if (m_nye.contains(autonr))
        m_aendrede.remove(autonr);
    it->navn = ny;
    it->over = nyt_over;
    return autonr;
}

// The right is checked before anything is written. Inside the transaction the new entries are
// inserted first, then the recorded changes are applied, and then the register is stamped.
QHash<qint64, qint64> Opslagsregister::gem(db::Database &db, int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, session::ingen_rettigheder_tekst());
    QHash<qint64, qint64> numre;
    db.transaktion([&] {
        const auto flagkolonner = [] {
            QStringList k;
            for (int o = ForsteOmraade; o <= SidsteOmraade; ++o)
                k << QStringLiteral("omraade%1").arg(o);
            return k;
        }();
        // Parents first, so a new specific role can point at its new role's stored number.
        QList<const Opslagspost *> nye;
        for (const Opslagspost &p : m_poster)
            if (m_nye.contains(p.autonr))
                nye << &p;
        // Stable sort on the key "parent is temporary": entries with a stored parent or none come
        // first. This way a new role already has its stored number in numre when its new specific
        // roles look it up.
        std::stable_sort(nye.begin(), nye.end(),
                         [](const Opslagspost *a, const Opslagspost *b) { return (a->over < 0) < (b->over < 0); });
        for (const Opslagspost *p : nye) {
            const qint64 over = p->over < 0 ? numre.value(p->over, 0) : p->over;
            // The name is matched literally, since wildcards are escaped. The lowest matching
            // number wins.
            const QVariant findes
                = db.vaerdi(QStringLiteral("SELECT autonr FROM opslag WHERE navn LIKE ?1 ESCAPE '\\' ORDER BY autonr "
                                           "LIMIT 1"),
                            {db::like_bogstaveligt(p->navn)});
            if (findes.isValid()) {
                // Stored meanwhile by another workstation: switched on here as well.
                const qint64 nr = findes.toLongLong();
                // Only flags that are on are written to the existing row. Areas that are off in
                // memory leave that row's flag as it is.
                for (int o = ForsteOmraade; o <= SidsteOmraade; ++o)
                    if (p->aktiv[std::size_t(o)])
                        db.udfoer(QStringLiteral("UPDATE opslag SET %1 = 1 WHERE autonr = ?1")
                                      .arg(flagkolonner[o - ForsteOmraade]),
                                  {nr});
                numre.insert(p->autonr, nr);
                continue;
            }
            // Bind values are name, parent, then one flag per area, so the placeholders after ?2
            // run ?3..?22 in step with v's size.
            QVariantList v {p->navn, over};
            QStringList pladser {QStringLiteral("?1"), QStringLiteral("?2")};
            for (int o = ForsteOmraade; o <= SidsteOmraade; ++o) {
                v << (p->aktiv[std::size_t(o)] ? 1 : 0);
                pladser << QStringLiteral("?%1").arg(v.size());
            }
            db.udfoer(QStringLiteral("INSERT INTO opslag (navn, over, %1, nr, slettet) VALUES (%2, 0, 0)")
                          .arg(flagkolonner.join(QStringLiteral(", ")), pladser.join(QStringLiteral(", "))),
                      v);
            // Read right after the insert, before another statement can change the last row
            // number.
            numre.insert(p->autonr, db.seneste_autonr());
        }
        // Each recorded part is written on its own. Entries gone from m_poster are skipped, and a
        // parent that is still temporary is translated through numre.
        for (auto it = m_aendrede.cbegin(); it != m_aendrede.cend(); ++it) {
            const Opslagspost *p = post(it.key());
            if (!p)
                continue;
            if (it->navn)
                db.udfoer(QStringLiteral("UPDATE opslag SET navn = ?1 WHERE autonr = ?2"), {p->navn, p->autonr});
            if (it->over)
                db.udfoer(QStringLiteral("UPDATE opslag SET over = ?1 WHERE autonr = ?2"),
                          {p->over < 0 ? numre.value(p->over, 0) : p->over, p->autonr});
            for (const int o : it->omraader)
                db.udfoer(
                    QStringLiteral("UPDATE opslag SET %1 = ?1 WHERE autonr = ?2").arg(flagkolonner[o - ForsteOmraade]),
                    {p->aktiv[std::size_t(o)] ? 1 : 0, p->autonr});
        }
        db::Registerstempler(db).stempl(QStringLiteral("opslag"));
    });
    // After the commit, temporary numbers are replaced both as an entry's own number and as a
    // parent. Later trees and writes then use the stored numbers.
    for (Opslagspost &p : m_poster) {
        if (numre.contains(p.autonr))
            p.autonr = numre.value(p.autonr);
        if (numre.contains(p.over))
            p.over = numre.value(p.over);
    }
    m_nye.clear();
    m_aendrede.clear();
    return numre;
}

} // namespace korvo::registers
