// The FTP client of the upload: log in, enter, make and list folders, send and delete files.
// Paths are absolute on the server ("/web/korvo/12"). Every transfer is binary. The curl client
// uses TLS when the server offers it (required when the set-up says so), with timeouts on the
// connection, every answer and a stalled transfer; tests put a recording client in its place.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvo::web {

struct Ftpadgang
{
    QString server; // host, or host:port
    QString bruger;
    QString kode;
    bool kraev_tls = false;
};

struct Ftppost
{
    QString navn;
    qint64 stoerrelse = 0;
    bool mappe = false;
};

class Ftpklient
{
public:
    enum class Sletning { Slettet, Fandtes_ikke, Fejl };

    virtual ~Ftpklient() = default;
    // Logs in (again); false when the server cannot be reached or refuses the account.
    virtual bool forbind(const Ftpadgang &adgang) = 0;
    virtual bool findes_mappe(const QString &sti) = 0;
    virtual bool opret_mappe(const QString &sti) = 0;
    virtual std::optional<QList<Ftppost>> list(const QString &mappe) = 0;
    virtual bool send(const QString &lokal_fil, const QString &sti) = 0;
    virtual Sletning slet(const QString &sti) = 0;
    virtual void luk() = 0;
    // What went wrong last, for the log; never holds the password.
    virtual QString fejltekst() const = 0;
};

std::unique_ptr<Ftpklient> ny_curl_klient();

// Parent folder + "/" + name, with one "/" between.
QString ftp_sti(const QString &mappe, const QString &navn);

} // namespace korvo::web
