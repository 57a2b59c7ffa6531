// The lookup register (opslag): entries switched on or off per application area, edited in
// memory by the lookup window and written on "OK". New entries get their numbers from the
// database inside the writing transaction, so two workstations adding at once never overwrite
// each other; only what was changed here is written.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::registers {

inline constexpr int ForsteOmraade = 2;
inline constexpr int SidsteOmraade = 21;
inline constexpr int Opslagsstempel = 1; // position in sidst_rettet

// The areas in the order the window lists them: (number, name).
QList<std::pair<int, QString>> opslagsomraader();
// Areas 9 and 10 hold roles with specific roles under them.
bool er_rolleomraade(int omraade);

struct Opslagspost
{
    qint64 autonr = 0; // below 0: new, not yet written
    QString navn;
    qint64 over = 0;
    std::array<bool, SidsteOmraade + 1> aktiv {}; // indexed by area
};

struct Opslagsknude
{
    qint64 autonr = 0;
    QString navn;
    bool kun_overordnet = false; // shown as the parent of entries in this tree only
    QList<Opslagsknude> boern;
};

class Opslagsregister
{
public:
    void laes(db::Database &db);

    const Opslagspost *post(qint64 autonr) const;
    // The tree "Aktive indenfor dette anvendelsesområde" (aktiv) or "Skjulte".
    QList<Opslagsknude> trae(int omraade, bool aktiv) const;

    // ">" and "<": the entry's flag for the area; a role takes its specific roles along.
    void flyt(int omraade, qint64 autonr, bool til_aktiv);

    // "Tilføj" / "Ret": a refusal is shown and gives nullopt; else the entry's number (a new
    // entry gets a temporary number below 0, active in this area only).
    std::optional<qint64> tilfoej(int omraade, const QString &navn, qint64 over, platform::Meddelelser &med);
    std::optional<qint64> ret(int omraade, qint64 autonr, const QString &navn, qint64 over, platform::Meddelelser &med);

    bool har_aendringer() const { return !m_nye.isEmpty() || !m_aendrede.isEmpty(); }

    // "OK": writes the new and changed entries in one transaction and stamps the register.
    // Returns the numbers the new entries got (temporary number → stored number). A new entry
    // whose name another workstation has stored meanwhile joins that entry instead.
    QHash<qint64, qint64> gem(db::Database &db, int rettigheder);

private:
    std::optional<QString> navnefejl(int omraade, qint64 autonr, const QString &navn) const;

    struct Aendring
    {
        bool navn = false;
        bool over = false;
        QSet<int> omraader;
    };
    QList<Opslagspost> m_poster; // ordered by parent, then name
    QSet<qint64> m_nye;
    QHash<qint64, Aendring> m_aendrede;
    qint64 m_naeste_midlertidige = -1;
};

} // namespace korvo::registers
