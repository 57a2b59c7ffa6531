// Korvo.log: a plain text file beside Korvo.ini to which some routines append their errors.
#pragma once

#include <QString>

namespace korvo::platform {

class Logfil
{
public:
    explicit Logfil(QString sti);
    const QString &sti() const { return m_sti; }
    // Appends "yyyy-mm-dd hh:mm:ss  <tekst>"; never throws (a log that cannot be written is lost).
    void skriv(const QString &tekst) const;

private:
    QString m_sti;
};

} // namespace korvo::platform
