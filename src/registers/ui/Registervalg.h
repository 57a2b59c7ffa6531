// The register windows as the event editor asks for them.
#pragma once

#include "records/ui/Registervinduer.h"
#include "registers/Registerbruger.h"

namespace korvo::db {
class Database;
}

namespace korvo::registers {

class FormKategorier;
class FormSteder;

// Concrete Registervinduer that opens this module's dialogs. It holds the database by reference,
// so the database must outlive it, and it keeps its own copy of the user.
class Registervalg : public records::Registervinduer
{
public:
    Registervalg(db::Database &db, Registerbruger bruger);
    ~Registervalg() override;

    std::optional<records::Valgmulighed> vaelg(QWidget *parent, int art, qint64 noegle, const QString &tekst) override;
    std::optional<qint64> rediger_opslag(QWidget *parent, int omraade, qint64 aktuel) override;
    std::optional<qint64> rediger_enhed(QWidget *parent, qint64 enhed, int gruppe) override;

    // Returns the stored copy by reference, so changes made through it are seen by every dialog
    // opened later.
    Registerbruger &bruger() { return m_bruger; }

private:
    db::Database &m_db;
    Registerbruger m_bruger;
};

} // namespace korvo::registers
