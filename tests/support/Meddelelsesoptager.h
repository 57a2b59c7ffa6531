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

    void vis(Art art, const QString &tekst, const QString &titel) override { beskeder << Besked{art, tekst, titel}; }
    bool spoerg(const QString &tekst, const QString &titel) override
    {
        beskeder << Besked{Art::Information, tekst, titel};
        return svar.isEmpty() ? false : svar.takeFirst();
    }

    QList<Besked> beskeder;
    QList<bool> svar; // answers to the next questions, Yes = true
};

} // namespace korvo::test
