// The one way the core talks to the user: information, warnings, errors and Yes/No questions.
// The program shows message boxes; tests answer from a script.
#pragma once

#include <QString>

namespace korvo::platform {

class Meddelelser
{
public:
    enum class Art { Information, Advarsel, Fejl };

    virtual ~Meddelelser() = default;
    virtual void vis(Art art, const QString &tekst, const QString &titel = {}) = 0;
    // True for Yes; No counts as cancel.
    virtual bool spoerg(const QString &tekst, const QString &titel = {}) = 0;

    enum class Svar { Ja, Nej, Annuller };
    // Yes / No / Cancel. The default asks Yes/No and takes No as cancel.
    virtual Svar spoerg_med_annuller(const QString &tekst, const QString &titel = {})
    {
        return spoerg(tekst, titel) ? Svar::Ja : Svar::Annuller;
    }

    // Retry / Cancel; true for Retry.
    virtual bool spoerg_forsoeg_igen(const QString &tekst, const QString &titel = {}) { return spoerg(tekst, titel); }

    void information(const QString &tekst, const QString &titel = {}) { vis(Art::Information, tekst, titel); }
    void advarsel(const QString &tekst, const QString &titel = {}) { vis(Art::Advarsel, tekst, titel); }
    void fejl(const QString &tekst, const QString &titel = {}) { vis(Art::Fejl, tekst, titel); }
};

} // namespace korvo::platform
