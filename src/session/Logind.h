// The log-in rules: the list of users (which never reads passwords), four tries, case-sensitive
// passwords, the first password of a member of staff, and guests without one.
#pragma once

#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::session {

struct Logindbruger
{
    int nr = 0;
    QString navn;
    int rettigheder = 0;
    bool har_kodeord = false;
};

// Users that are not hidden and have a name, sorted by name the Danish way.
QList<Logindbruger> logindliste(db::Database &db);

// Ctrl+M before log-in opens the user register only while no administrator has a password.
bool brugerregister_foer_logind(db::Database &db);

class Logind
{
public:
    enum class Udfald { LoggetInd, IngenValgt, ForkertKodeord, Afslut, AngivKodeord };
    struct Svar
    {
        Udfald udfald = Udfald::IngenValgt;
        QString besked; // the message to show, empty when none
    };

    explicit Logind(db::Database &db);
    Svar log_ind(int brugernr, const QString &kodeord);
    int forsoeg() const { return m_forsoeg; }

private:
    db::Database *m_db;
    int m_forsoeg = 0;
};

} // namespace korvo::session
