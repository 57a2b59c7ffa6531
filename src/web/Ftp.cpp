/*
 * Implements the FTP client on one libcurl easy handle. forbind opens the handle and checks that
 * the server can be reached. Every later call builds an ftp URL from the server and a server path
 * and goes through udfoer. udfoer resets the handle, sets credentials, timeouts and TLS, adds the
 * call's own options and performs the request. MKD and DELE are sent as quote commands in the
 * parent folder. The last curl code and error text are kept for fejltekst and for telling a
 * refused deletion from a failed one.
 */
#include "web/Ftp.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace korvo::web {

namespace {

constexpr long ForbindelsesTid = 20; // seconds to reach the server
constexpr long SvarTid = 60; // seconds for any answer
constexpr long StilstandTid = 60; // a transfer below 1 byte/s this long is given up

void start_curl()
{
    static std::once_flag en_gang;
    // call_once makes curl_global_init run a single time per process, before the first handle is
    // made.
    std::call_once(en_gang, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t skriv_til(char *data, size_t stoerrelse, size_t antal, void *bruger)
{
    static_cast<QByteArray *>(bruger)->append(data, qsizetype(stoerrelse * antal));
    // Returning the full count tells curl that all the data was taken; a smaller count would abort
    // the transfer.
    return stoerrelse * antal;
}

size_t laes_fra(char *data, size_t stoerrelse, size_t antal, void *bruger)
{
    const qint64 n = static_cast<QFile *>(bruger)->read(data, qint64(stoerrelse * antal));
    // A read error aborts the upload; a read of 0 at the end of the file ends it.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// A server path as the URL's path: the first "%2F" makes it absolute, the rest percent-encoded.
QByteArray url_sti(const QString &sti, bool mappe)
{
    // For example, "web/a b" as a folder gives "/%2F/web/a%20b/", while an empty path gives
    // "/%2F/" with no extra slash.
    QByteArray ud = "/%2F/";
    const QStringList dele = sti.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < dele.size(); ++i) {
        if (i > 0)
            ud += '/';
        ud += QUrl::toPercentEncoding(dele.at(i));
    }
    if (mappe && !dele.isEmpty())
        ud += '/';
    return ud;
}

// "type=dir;size=12;modify=…; name" of a machine listing.
std::optional<Ftppost> mlsd_linje(const QString &linje)
{
    const qsizetype mellemrum = linje.indexOf(QLatin1Char(' '));
    if (mellemrum < 0)
        return std::nullopt;
    Ftppost p;
    // For example, "type=file;size=12; index.html" gives the name "index.html" and size 12, and is
    // not a folder.
    p.navn = linje.mid(mellemrum + 1);
    QString type;
    for (const QString &fakta : linje.left(mellemrum).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype lig = fakta.indexOf(QLatin1Char('='));
        const QString n = fakta.left(lig).toLower();
        const QString v = fakta.mid(lig + 1);
        if (n == QStringLiteral("type"))
            type = v.toLower();
        else if (n == QStringLiteral("size"))
            p.stoerrelse = v.toLongLong();
    }
    // The entries for the current and parent folders are skipped, as are lines without a name.
    if (type == QStringLiteral("cdir") || type == QStringLiteral("pdir") || p.navn.isEmpty())
        return std::nullopt;
    p.mappe = type == QStringLiteral("dir");
    return p;
}

class CurlKlient final : public Ftpklient
{
public:
    CurlKlient() { start_curl(); }
    ~CurlKlient() override { luk(); }
    CurlKlient(const CurlKlient &) = delete;
    CurlKlient &operator=(const CurlKlient &) = delete;

    bool forbind(const Ftpadgang &adgang) override
    {
        // Any earlier handle is closed first, so connecting again starts afresh.
        luk();
        m_adgang = adgang;
        m_curl = curl_easy_init();
        if (!m_curl) {
            m_fejl = QStringLiteral("FTP-biblioteket kunne ikke startes");
            return false;
        }
        // NOBODY makes the request log in and change to the root folder without transferring
        // anything.
        return udfoer(url(QStringLiteral("/"), true), [&] { curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L); });
    }

    bool findes_mappe(const QString &sti) override
    {
        return udfoer(url(sti, true), [&] { curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L); });
    }

    bool opret_mappe(const QString &sti) override
    {
        const qsizetype skille = sti.lastIndexOf(QLatin1Char('/'));
        // The command runs in the parent folder: "/a/b" uses "/a", while "a" and "/a" both use
        // "/".
        const QString over = skille <= 0 ? QStringLiteral("/") : sti.left(skille);
        return kommando(over, QStringLiteral("MKD ") + sti);
    }

    std::optional<QList<Ftppost>> list(const QString &mappe) override
    {
        QByteArray svar;
        const bool ok = udfoer(url(mappe, true), [&] {
            curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "MLSD");
            curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, skriv_til);
            curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &svar);
        });
        if (!ok)
            return std::nullopt;
        QList<Ftppost> ud;
        // Trimming each line drops the carriage return of CRLF listings.
        for (const QByteArray &l : svar.split('\n')) {
            if (auto p = mlsd_linje(QString::fromUtf8(l.trimmed())))
                ud << *p;
        }
        return ud;
    }

    bool send(const QString &lokal_fil, const QString &sti) override
    {
        QFile f(lokal_fil);
        if (!f.open(QIODevice::ReadOnly)) {
            m_fejl = QStringLiteral("Filen %1 kunne ikke læses").arg(lokal_fil);
            return false;
        }
        // The file object lives until udfoer returns, so the read callback's pointer stays valid
        // during the transfer.
        return udfoer(url(sti, false), [&] {
            curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, laes_fra);
            curl_easy_setopt(m_curl, CURLOPT_READDATA, &f);
            curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(f.size()));
            // Missing folders on the path are created, and the folder change is retried when
            // creating one fails.
            curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
        });
    }

    Sletning slet(const QString &sti) override
    {
        const qsizetype skille = sti.lastIndexOf(QLatin1Char('/'));
        const QString over = skille <= 0 ? QStringLiteral("/") : sti.left(skille);
        if (kommando(over, QStringLiteral("DELE ") + sti))
            return Sletning::Slettet;
        // The server answered but refused: the file is not there (any more).
        return m_kode == CURLE_QUOTE_ERROR ? Sletning::Fandtes_ikke : Sletning::Fejl;
    }

    void luk() override
    {
        // luk may be called again, because the pointer is set to null after cleanup.
        if (m_curl)
            curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }

    QString fejltekst() const override { return m_fejl; }

private:
    QByteArray url(const QString &sti, bool mappe) const
    {
        // The server is percent-encoded except for ':' and brackets, so a port and an IPv6 address
        // stay usable.
        return "ftp://" + QUrl::toPercentEncoding(m_adgang.server.trimmed(), ":[]") + url_sti(sti, mappe);
    }

    bool kommando(const QString &mappe, const QString &kommando)
    {
        const QByteArray k = kommando.toUtf8();
        curl_slist *liste = curl_slist_append(nullptr, k.constData());
        const bool ok = udfoer(url(mappe, true), [&] {
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(m_curl, CURLOPT_QUOTE, liste);
        });
        // The quote list is freed only after the request, because curl uses it during the
        // transfer.
        curl_slist_free_all(liste);
        return ok;
    }

    template<typename F> bool udfoer(const QByteArray &adresse, F saet)
    {
        if (!m_curl) {
            m_fejl = QStringLiteral("Der er ingen forbindelse til webserveren");
            m_kode = CURLE_COULDNT_CONNECT;
            return false;
        }
        // Reset clears the previous call's options, so each request carries only what is set here
        // and by saet.
        curl_easy_reset(m_curl);
        char fejl[CURL_ERROR_SIZE] = {};
        const QByteArray bruger = m_adgang.bruger.toUtf8();
        const QByteArray kode = m_adgang.kode.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_URL, adresse.constData());
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, bruger.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, kode.constData());
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, fejl);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, ForbindelsesTid);
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, SvarTid);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, StilstandTid);
        curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
        // kraev_tls demands TLS; otherwise TLS is tried, and plain FTP is used when the server
        // does not offer it.
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(m_adgang.kraev_tls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        saet();
        m_kode = curl_easy_perform(m_curl);
        // The error buffer lives in this stack frame, so curl's pointer to it is cleared before
        // returning.
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, nullptr);
        if (m_kode == CURLE_OK)
            return true;
        // curl's own message is preferred, with its short text for the code as the fallback.
        m_fejl = QString::fromUtf8(fejl[0] ? fejl : curl_easy_strerror(m_kode));
        return false;
    }

    CURL *m_curl = nullptr;
    Ftpadgang m_adgang;
    CURLcode m_kode = CURLE_OK;
    QString m_fejl;
};

} // namespace

std::unique_ptr<Ftpklient> ny_curl_klient()
{
    return std::make_unique<CurlKlient>();
}

QString ftp_sti(const QString &mappe, const QString &navn)
{
    // "/web" and "a.htm" give "/web/a.htm"; "/" and "a.htm" give "/a.htm".
    if (mappe.endsWith(QLatin1Char('/')))
        return mappe + navn;
    return mappe + QLatin1Char('/') + navn;
}

} // namespace korvo::web
