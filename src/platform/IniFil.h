// Korvo.ini: a small INI file read and written by the private-profile rules. Sections and keys
// match without regard to case, a key with an empty value counts as absent, values are cut at
// 254 characters, and writing changes only the one line it concerns.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::platform {

class IniFil
{
public:
    explicit IniFil(QString sti);

    const QString &sti() const { return m_sti; }

    // The value, or an empty text when the file, section or key is missing.
    QString laes(const QString &sektion, const QString &noegle) const;
    bool findes(const QString &sektion, const QString &noegle) const;
    // The value by the leading-number rule: "12 stk" is 12, "x" is 0.
    double laes_tal(const QString &sektion, const QString &noegle) const;
    // Creates the file, the section or the key as needed. Throws KorvoFejl when it cannot write.
    void skriv(const QString &sektion, const QString &noegle, const QString &vaerdi);

private:
    QStringList laes_linjer() const;

    QString m_sti;
};

// The text up to the first character that is not part of a number, as a number; 0 when none.
double ledende_tal(const QString &tekst);

// Where Korvo.ini and Korvo.log live: the given path when set, else the program's folder when
// it is writable, else the user's configuration folder.
QString ini_mappe(const QString &programmappe, const QString &tilsidesat_ini);

} // namespace korvo::platform
