// The saved window layouts of a user: the user's own rows and the shared ones (Bruger 0) in
// brugeroplysninger, and the questions of "&Gem", "Gem s&om" and "&Slet". Names are compared
// exactly in the program, never as a LIKE pattern, so a name with ' * % or _ only ever meets
// its own row.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::app {

struct Opsaetningsraekke
{
    qint64 autonr = 0;
    int bruger = 0; // 0: shared by all ("system")
    QString navn;
    QString data;
};

class Opsaetningslager
{
public:
    Opsaetningslager(db::Database &db, int bruger);

    static QString type(); // "vinduesopsætning"

    // The shared layouts first, then the user's own, each in the order they were made.
    QList<Opsaetningsraekke> alle() const;
    // The layout applied under a name: the user's own before a shared one of the same name.
    std::optional<Opsaetningsraekke> find(const QString &navn) const;
    bool er_delt(const QString &navn) const;
    bool har_egen(const QString &navn) const;

    // Replaces the user's own row of that name (all of them, should there be several) or adds one.
    void gem(const QString &navn, const QString &data);
    // Removes the user's own rows of that name; shared rows are never touched.
    void slet(const QString &navn);

    // brugere.vinduesopsaetning.
    QString aktuel() const;
    void saet_aktuel(const QString &navn);

    // A database without any shared layout gets the standard one; returns its name when it was
    // added.
    std::optional<QString> sikr_standard();

private:
    QList<Opsaetningsraekke> raekker(bool kun_egne) const;

    db::Database &m_db;
    int m_bruger;
};

// Asks for a text: the question, the title and the default answer; nullopt on cancel.
using Tekstspoergsmaal
    = std::function<std::optional<QString>(const QString &tekst, const QString &titel, const QString &standard)>;

struct Opsaetningsdialog
{
    Opsaetningslager &lager;
    platform::Meddelelser &meddelelser;
    Tekstspoergsmaal spoerg_tekst;
};

// "&Gem": the layout under the current name; a shared name sends the user on to "Gem s&om".
// Returns the name the layout was saved under (now the user's current one), nullopt when nothing
// was saved.
std::optional<QString> gem_opsaetning(Opsaetningsdialog &d, const QString &aktuelt_navn, const QString &data);
// "Gem s&om": asks for a name until it is free, the user agrees to overwrite, or gives up.
std::optional<QString> gem_opsaetning_som(Opsaetningsdialog &d, const QString &data);
// "&Slet": removes the user's layout of that name; a shared one is refused with a message.
bool slet_opsaetning(Opsaetningsdialog &d, const QString &navn);

} // namespace korvo::app
