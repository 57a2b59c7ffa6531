// The one error type that leaves the core. Carries a number and a Danish description; the
// handler of the user's action shows it as "<nummer>  <beskrivelse>".
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace korvo {

class KorvoFejl : public std::exception
{
public:
    // Numbers for conditions the callers tell apart. SQLite errors keep SQLite's own codes.
    enum Nummer : int {
        PostSlettet = 3167, // the current row is gone
        PostSlettetAfAnden = 3197, // an update or delete found the row deleted by another
        IngenAktuelPost = 3021, // no current record (BOF/EOF)
        FilFindesIkke = 3024,
        FilFindesAllerede = 3050,
        IkkeEnDatabase = 3343,
        UgyldigHandling = 3251, // operation not supported by this kind of record set
        UkendtKolonne = 3265,
        SkemaFejl = 3800,
    };

    KorvoFejl(int nummer, QString beskrivelse);

    int nummer() const noexcept { return m_nummer; }
    const QString &beskrivelse() const noexcept { return m_beskrivelse; }
    // "<nummer>  <beskrivelse>", the house form of an error text.
    QString tekst() const;
    const char *what() const noexcept override { return m_what.c_str(); }

    // SQLITE_BUSY / SQLITE_LOCKED after the busy timeout: another workstation holds the lock.
    bool erLaast() const noexcept;

private:
    int m_nummer;
    QString m_beskrivelse;
    std::string m_what;
};

} // namespace korvo
