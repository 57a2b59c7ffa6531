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

    explicit Laasefil(QString sti);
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

private:
    enum class Tilstand { Ingen, Delt, Eksklusiv };
    void aabn_fil();
    bool laas(short type, bool vent);

    QString m_sti;
    int m_fd = -1;
    Tilstand m_tilstand = Tilstand::Ingen;
};

} // namespace korvo::platform
