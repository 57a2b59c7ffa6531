// Records every message and answers questions from a script, in place of message boxes.
#pragma once

#include "platform/Meddelelser.h"

#include <QList>
#include <QString>

namespace korvo::test {

class Meddelelsesoptager : public platform::Meddelelser
{
public:
    struct Besked
    {
        Art art;
        QString tekst;
        QString titel;
    };

    void vis(Art art, const QString &tekst, const QString &titel) override { beskeder << Besked {art, tekst, titel}; }
    bool spoerg(const QString &tekst, const QString &titel) override
    {
        beskeder << Besked {Art::Information, tekst, titel};
        return svar.isEmpty() ? false : svar.takeFirst();
    }

    Svar spoerg_med_annuller(const QString &tekst, const QString &titel) override
    {
        beskeder << Besked {Art::Information, tekst, titel};
        return svar3.isEmpty() ? Svar::Annuller : svar3.takeFirst();
    }

    QList<Besked> beskeder;
    QList<Svar> svar3;
    QList<bool> svar; // answers to the next questions, Yes = true
};

} // namespace korvo::test
