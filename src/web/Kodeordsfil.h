// The FTP password, kept out of the shared database: in a file in the user's own settings
// folder that only the user may read, one entry per server and account.
#pragma once

#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::web {

class Kodeordsfil
{
public:
    explicit Kodeordsfil(QString sti);

    QString laes(const QString &server, const QString &bruger) const;
    // Writes the file again with mode 0600 (through a new file renamed into place); an empty
    // password removes the entry. Throws KorvoFejl when the file cannot be written.
    void gem(const QString &server, const QString &bruger, const QString &kode);
    const QString &sti() const { return m_sti; }

private:
    QString m_sti;
};

// The password an old settings row still holds goes to the file, and the row is written again
// without it. Returns true when something was moved.
bool flyt_kodeord_ud(db::Database &db, Kodeordsfil &fil, const QString &programtitel);

} // namespace korvo::web
