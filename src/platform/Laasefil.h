// The lock file beside a database that tells whether anybody else has it open. Every running
// program holds a shared lock; the exclusive open (upgrades, compaction, clean-up) takes a write
// lock without waiting and gives up when somebody is in. Locks belong to the open file, so two
// openings in one process see each other as two programs would.
#pragma once

#include <QString>

namespace korvo::platform {

class Laasefil
{
public:
    // "<database>.laas"
    static QString sti_for(const QString &databasesti);

    // The lock file takes the database file's permissions and, where the system lets us, its
    // owner and group, so every user who may open the database may lock it.
    explicit Laasefil(QString sti, QString databasesti = {});
    ~Laasefil();
    Laasefil(const Laasefil &) = delete;
    Laasefil &operator=(const Laasefil &) = delete;

    // Takes the exclusive lock without waiting; false when someone holds any lock.
    bool proev_eksklusiv();
    // Takes (or turns an exclusive lock into) the shared lock; waits up to maks_ms while someone
    // holds the exclusive one. Throws KorvoFejl when the lock file cannot be made.
    bool delt(int maks_ms = 30000);
    void slip();
    bool eksklusiv() const { return m_tilstand == Tilstand::Eksklusiv; }
    bool holdt() const { return m_tilstand != Tilstand::Ingen; }
    // The lock file could only be opened for reading (a folder the user may not write): only
    // the shared lock is possible.
    bool kun_laesning() const { return m_kun_laesning; }

private:
    enum class Tilstand { Ingen, Delt, Eksklusiv };
    void aabn_fil();
    void tag_databasens_rettigheder();
    bool laas(short type, bool vent);

    QString m_sti;
    QString m_databasesti;
    int m_fd = -1;
    bool m_kun_laesning = false;
    Tilstand m_tilstand = Tilstand::Ingen;
};

} // namespace korvo::platform
