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

    void information(const QString &tekst, const QString &titel = {}) { vis(Art::Information, tekst, titel); }
    void advarsel(const QString &tekst, const QString &titel = {}) { vis(Art::Advarsel, tekst, titel); }
    void fejl(const QString &tekst, const QString &titel = {}) { vis(Art::Fejl, tekst, titel); }
};

} // namespace korvo::platform
