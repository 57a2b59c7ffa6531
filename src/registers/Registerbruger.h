// What the register windows need to know of the logged-in user, handed in by the caller.
#pragma once

#include "session/Brugerindstillinger.h"

#include <QString>

#include <functional>

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::registers {

struct Registerbruger
{
    int bruger = 0;
    int rettigheder = 0;
    platform::Meddelelser *meddelelser = nullptr;
    session::Brugerindstillinger *indstillinger = nullptr; // stedvisning, bekraeftelser; changed by the windows
    std::function<void(const QString &)> status;

    int bekraeftelser() const { return indstillinger ? indstillinger->bekraeftelser : 0; }
    int stedvisning() const { return indstillinger ? indstillinger->stedvisning : 0; }
};

} // namespace korvo::registers
