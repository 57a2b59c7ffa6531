// The record windows' shortcut keys: which navigation-panel button a key presses. Only these
// keys are shortcuts of a record window; every other key is left to the field.
#pragma once

#include <Qt>

#include <optional>

namespace korvo::records {

struct Tastevalg
{
    int knap = 0; // the panel's button number (Navknap)
    bool kun_naar_aktiv = true; // pressed only while that button is enabled
};

std::optional<Tastevalg> tastevalg(int tast, Qt::KeyboardModifiers modifikatorer);

} // namespace korvo::records
