/*
 * Sends files over an Ftpklient and keeps the Filer.Upload bits in step with what the server
 * holds. Uploader owns the connection state: send reconnects when the last attempt dropped the
 * link. send_programfiler connects first, so the later sends in send_eksport run on that
 * connection. Pictures are deleted before new ones are sent, and each bit changes right after its
 * own deletion or sending.
 */
#include "web/Upload.h"

#include "db/Database.h"
#include "web/Webindstillinger.h"

#include <QDir>
#include <QFileInfo>

namespace korvo::web {

namespace {

const QString Ingenforbindelse
    = QStringLiteral("Det kunne ikke lade sig gøre at etablere en forbindelse til webserveren");

void saet_bit(db::Database &db, qint64 fil, int bit, bool til)
{
    // A null Upload counts as 0; with Upload 1, setting bit 2 gives 3, and clearing bit 1 then
    // gives 2.
    db.transaktion([&] {
        if (til)
            db.udfoer(QStringLiteral("UPDATE Filer SET Upload = (coalesce(Upload, 0) | ?1) WHERE autonr = ?2"),
                      {bit, fil});
        else
            db.udfoer(QStringLiteral("UPDATE Filer SET Upload = (coalesce(Upload, 0) & ~?1) WHERE autonr = ?2"),
                      {bit, fil});
    });
}

} // namespace

Uploader::Uploader(Ftpklient &ftp, Ftpadgang adgang, QString servermappe, std::function<void(const QString &)> status)
    : m_ftp(ftp)
    , m_adgang(std::move(adgang))
    , m_mappe(normaliser_mappe(servermappe))
    , m_status(std::move(status))
{
}

void Uploader::status(const QString &tekst) const
{
    if (m_status)
        m_status(tekst);
}

bool Uploader::forbind(Uploadresultat &r)
{
    // Cleared first, so any failure below leaves send to reconnect before its next attempt.
    m_forbundet = false;
    if (!m_ftp.forbind(m_adgang)) {
        r.ok = false;
        r.fejl = Ingenforbindelse;
        return false;
    }
    if (!m_ftp.findes_mappe(m_mappe)) {
        r.ok = false;
        r.fejl = QStringLiteral("Stien på webserveren kunne ikke findes");
        return false;
    }
    m_forbundet = true;
    return true;
}

bool Uploader::send(const QString &lokal, const QString &relativ, Uploadresultat &r)
{
    for (int forsoeg = 1; forsoeg <= ForsoegPrFil; ++forsoeg) {
        if (!m_forbundet) {
            Uploadresultat tmp;
            // A failed reconnect uses up one of the attempts and is recorded like a failed
            // transfer.
            if (!forbind(tmp)) {
                r.genforsoeg << relativ + QStringLiteral(": ") + tmp.fejl;
                continue;
            }
        }
        if (m_ftp.send(lokal, ftp_sti(m_mappe, relativ))) {
            ++r.filer;
            // Bytes come from the local file's size, not from the transfer.
            r.bytes += QFileInfo(lokal).size();
            return true;
        }
        r.genforsoeg << relativ + QStringLiteral(": ") + m_ftp.fejltekst();
        // A new connection before the next attempt: the old one may be the fault.
        m_ftp.luk();
        m_forbundet = false;
    }
    // Reached only after every attempt failed; the caller sets r.fejl with the file's name.
    r.ok = false;
    return false;
}

Uploadresultat send_programfiler(Uploader &u, const QString &webmappe, bool alle)
{
    Uploadresultat r;
    if (!u.forbind(r))
        return r;
    QStringList navne;
    if (alle)
        navne = programfiler();
    // The two settings files are sent in every case, after the program files when all are wanted.
    navne << QString::fromLatin1(Indstillingsfil) << QString::fromLatin1(Indstillingsscript);
    for (const QString &navn : navne) {
        if (!u.send(QDir(webmappe).filePath(navn), navn, r)) {
            r.fejl = QStringLiteral("Fejl ved upload af filen ") + navn;
            return r;
        }
    }
    return r;
}

Uploadresultat send_eksport(db::Database &db, Uploader &u, const QString &webmappe, const Eksport &e,
                            bool alle_programfiler)
{
    u.status(QStringLiteral("Sender databasen til webserveren"));
    Uploadresultat r = send_programfiler(u, webmappe, alle_programfiler);
    if (!r.ok)
        return r;
    for (const QString &navn : e.filer) {
        // e.mappe ends with "/", so the name is appended directly.
        if (!u.send(e.mappe + navn, navn, r)) {
            r.fejl = QStringLiteral("Fejl ved upload af databasen");
            return r;
        }
    }
    for (const Uploadpost &p : e.fjern) {
        const Ftpklient::Sletning s = u.ftp().slet(ftp_sti(ftp_sti(u.servermappe(), p.mappe), p.navn));
        // A file the server no longer has counts as removed, just like a deletion that worked.
        if (s == Ftpklient::Sletning::Fejl) {
            // Tried again at the next export: the bit stays.
            r.genforsoeg << p.mappe + QLatin1Char('/') + p.navn + QStringLiteral(": ") + u.ftp().fejltekst();
            continue;
        }
        saet_bit(db, p.fil, p.art, false);
        ++r.fjernet;
    }
    for (qsizetype i = 0; i < e.upload.size(); ++i) {
        const Uploadpost &p = e.upload.at(i);
        u.status(QStringLiteral("Sender billeder til webserveren  -  %1 af ialt %2").arg(i + 1).arg(e.upload.size()));
        const QString relativ = p.mappe.isEmpty() ? p.navn : p.mappe + QLatin1Char('/') + p.navn;
        if (!u.send(p.lokal, relativ, r)) {
            r.fejl = QStringLiteral("Fejl ved upload af filen ") + p.navn;
            return r;
        }
        // Set after each picture, so an abort later on leaves the earlier pictures recorded as
        // sent.
        saet_bit(db, p.fil, p.art, true);
    }
    return r;
}

} // namespace korvo::web
