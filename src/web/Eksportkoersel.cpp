/*
 * Drives the web export and the set-up upload. Both read the stored web file status and fetch the
 * site's program files when the status calls for it. Both then write the two settings files
 * atomically into the web folder and send through an Uploader over the given FTP client. The
 * status is saved only after a successful full upload. eksporter_til_internet also refuses early
 * when it must, holds an export lock over building and sending, and turns every KorvoFejl into a
 * message instead of passing it on.
 */
#include "web/Eksportkoersel.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "web/Kodeordsfil.h"
#include "web/Webindstillinger.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace korvo::web {

namespace {

void skriv(const QString &sti, const QString &tekst)
{
    // QSaveFile replaces the target only on commit, so a failed open, short write or commit leaves
    // the old file and throws with the path in native separators.
    QSaveFile f(sti);
    const QByteArray data = tekst.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw KorvoFejl(KorvoFejl::FilFindesIkke,
                        QStringLiteral("Filen %1 kunne ikke skrives. Kontrollér at du må skrive i "
                                       "webmappen, og prøv så igen.")
                            .arg(QDir::toNativeSeparators(sti)));
}

QString rapport(const Uploadresultat &u)
{
    // Empty when nothing was resent; otherwise a heading followed by one resent file per CRLF
    // line.
    if (u.genforsoeg.isEmpty())
        return {};
    return QStringLiteral("\r\n\r\nNogle filer blev sendt igen, fordi forbindelsen svigtede:\r\n")
        + u.genforsoeg.join(QStringLiteral("\r\n"));
}

} // namespace

void skriv_indstillingsfiler(const Webindstillinger &w, const QString &webmappe)
{
    // Creates the web folder and any missing parents; a folder that already exists is left as it
    // is.
    QDir().mkpath(webmappe);
    skriv(QDir(webmappe).filePath(QString::fromLatin1(Indstillingsfil)), variable_inc(w));
    skriv(QDir(webmappe).filePath(QString::fromLatin1(Indstillingsscript)), variable_js(w));
}

Uploadresultat send_opsaetning(const Webmiljoe &m, const Webindstillinger &w, Ftpklient &ftp)
{
    db::Database &db = *m.db;
    Webfilstatus fs = laes_webfilstatus(db);
    if (fs.skal_hentes()) {
        hent_programfiler(db, m.programfilmappe, m.webmappe);
        // Fetching changes the status, so it is read again before deciding what to send.
        fs = laes_webfilstatus(db);
    }
    skriv_indstillingsfiler(w, m.webmappe);
    if (m.status)
        m.status(QStringLiteral("Uploader programfiler til webserveren"));
    // Without a password file the password is empty.
    Uploader u(ftp, {w.server, w.bruger, m.kodeord ? m.kodeord->laes(w.server, w.bruger) : QString(), w.kraev_tls},
               w.mappe, m.status);
    // All files also when the set-up changed: the server gets it whole once.
    const bool alle = fs.skal_uploades() || fs.opsaetning_aendret();
    Uploadresultat r = send_programfiler(u, m.webmappe, alle);
    ftp.luk();
    // Only a successful full upload marks the fetched files as uploaded; sending only the settings
    // files leaves the status alone.
    if (r.ok && alle) {
        fs.uploadet = fs.hentet;
        gem_webfilstatus(db, fs);
    }
    if (m.status)
        m.status({});
    return r;
}

std::optional<Eksportrapport> eksporter_til_internet(const Webmiljoe &m)
{
    db::Database &db = *m.db;
    platform::Meddelelser &med = *m.meddelelser;
    auto status = [&](const QString &t) {
        if (m.status)
            m.status(t);
    };
    try {
        Webfilstatus fs = laes_webfilstatus(db);
        if (fs.skal_hentes())
            hent_programfiler(db, m.programfilmappe, m.webmappe);
        // Read again whether or not files were fetched, so the checks below see the current
        // status.
        fs = laes_webfilstatus(db);
        const Webindstillinger w = laes_webindstillinger(db, m.programtitel);
        if (w.autoftp && fs.opsaetning_aendret()) {
            med.information(
                QStringLiteral(
                    "Opsætningen af webserveren er blevet ændret. Du kan derfor ikke eksportere til internet, "
                    "før du har kontrolleret opsætningen og uploadet den til webserveren. Det gøres på "
                    "følgende måde:\r\n\r\n"
                    "1. Åbn Indstillinger-menuen og vælg Web-server.\r\n"
                    "2. Kontroller at alle indstillinger er rigtige, især hvis der er kommet nye til som du "
                    "ikke har set før.\r\n"
                    "3. Tryk på knappen 'Opret forbindelse' og klik på den rette mappe i webserverens "
                    "træstruktur, så den vælges i mappen 'Valgt mappe'.\r\n"
                    "4. Tryk på knappen 'OK' for at uploade de ændrede definitioner til webserveren."),
                QStringLiteral("Webserveren skal opdateres"));
            return std::nullopt;
        }
        if (eksport_koerer(db)) {
            med.information(QStringLiteral("En anden medarbejder er allerede i gang med at eksportere til Internet, så "
                                           "du kan ikke gøre det nu."));
            return std::nullopt;
        }
        std::optional<Eksportrapport> ud;
        {
            // The inner block limits the export lock's lifetime to writing, building and
            // uploading; the messages below come after it.
            Eksportlaas laas(db);
            skriv_indstillingsfiler(w, m.webmappe);
            Eksportmiljoe em;
            em.webmappe = m.webmappe;
            em.arbejdskopimappe = m.arbejdskopimappe;
            em.programtitel = m.programtitel;
            em.idag = m.idag();
            em.status = m.status;
            ud = Eksportrapport {byg_eksport(db, w, em), false, {}};
            if (w.autoftp) {
                std::unique_ptr<Ftpklient> ftp = m.ny_ftp();
                Ftpadgang adgang {w.server, w.bruger, m.kodeord ? m.kodeord->laes(w.server, w.bruger) : QString(),
                                  w.kraev_tls};
                Uploader u(*ftp, adgang, w.mappe, m.status);
                // Passes on whether the status calls for uploading the program files as well.
                ud->upload = send_eksport(db, u, m.webmappe, ud->eksport, fs.skal_uploades());
                ftp->luk();
                ud->uploadet = ud->upload.ok;
                if (ud->upload.ok && fs.skal_uploades()) {
                    fs.uploadet = fs.hentet;
                    gem_webfilstatus(db, fs);
                }
            }
        }
        status({});
        // A failed upload is reported as an error together with the resent files, yet the built
        // export is still returned.
        if (w.autoftp && !ud->upload.ok) {
            med.fejl(ud->upload.fejl + rapport(ud->upload));
            return ud;
        }
        // Without upload the user must fetch the export: say what it holds and where it lies.
        const QString hvor = w.autoftp ? QString()
                                       : QStringLiteral("\r\n\r\n%1 samlinger og %2 materialeposter ligger i mappen %3")
                                             .arg(ud->eksport.samlinger)
                                             .arg(ud->eksport.materiale)
                                             .arg(QDir::toNativeSeparators(ud->eksport.mappe));
        med.information(QStringLiteral("Eksporten til Internet er afsluttet") + rapport(ud->upload) + hvor);
        return ud;
    } catch (const KorvoFejl &f) {
        status({});
        med.fejl(f.tekst(), QStringLiteral("Fejl i FormExport.commandexport"));
        return std::nullopt;
    }
}

} // namespace korvo::web
