#include "records/Nummerkontrol.h"

#include "db/Database.h"
#include "records/Postvindue.h"

namespace korvo::records {

bool nummer_optaget(Postvindue &v, const Feltvisning &f)
{
    bool ok = false;
    const qint64 nummer = f.tekst.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    const qint64 egen = v.aktuelt_autonr();
    if (v.tabel() == 0 && (f.def.nummer == 1 || f.def.nummer == 2)) {
        // The pair (year, number) is what must be unique: take the other field as shown.
        const Feltvisning *aar = v.felt(1);
        const Feltvisning *nr = v.felt(2);
        if (!aar || !nr)
            return false;
        const qint64 a = f.def.nummer == 1 ? nummer : aar->tekst.toLongLong();
        const qint64 n = f.def.nummer == 2 ? nummer : nr->tekst.toLongLong();
        return v.db()
            .vaerdi(
                QStringLiteral("SELECT 1 FROM Journaler WHERE Journalaar = ?1 AND Journalnummer = ?2 AND autonr <> ?3"),
                {a, n, egen})
            .isValid();
    }
    if (v.tabel() == 1 && f.def.nummer == 2) {
        return v.db()
            .vaerdi(QStringLiteral("SELECT 1 FROM Materiale WHERE Journal = ?1 AND Loebenummer = ?2 AND autonr <> ?3"),
                    {v.kolonne(QStringLiteral("Journal")), nummer, egen})
            .isValid();
    }
    return false;
}

} // namespace korvo::records
