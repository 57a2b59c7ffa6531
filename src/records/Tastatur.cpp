/*
 * Maps a key and its modifiers to a navigation button of the record window. Alt works with Delete,
 * Minus, Home, Left, Right, End, Plus or S, and Ctrl with S, T or L. Any other combination gives
 * no shortcut.
 */
#include "records/Tastatur.h"

#include "records/Postvindue.h"

namespace korvo::records {

std::optional<Tastevalg> tastevalg(int tast, Qt::KeyboardModifiers modifikatorer)
{
    // The numeric keypad's minus and plus count as the plain keys.
    const Qt::KeyboardModifiers m = modifikatorer & ~Qt::KeypadModifier;
    // After the keypad flag is removed, the modifiers must match exactly, so Alt+Shift+Home is no
    // shortcut.
    if (m == Qt::AltModifier) {
        switch (tast) {
        case Qt::Key_Delete:
        case Qt::Key_Minus: return Tastevalg {Slet, true};
        case Qt::Key_Home: return Tastevalg {Foerste, true};
        case Qt::Key_Left: return Tastevalg {Forrige, true};
        case Qt::Key_Right: return Tastevalg {Naeste, true};
        case Qt::Key_End: return Tastevalg {Sidste, true};
        case Qt::Key_Plus: return Tastevalg {Tilfoej, true};
        case Qt::Key_S: return Tastevalg {Gem, true};
        default: return std::nullopt;
        }
    }
    if (m == Qt::ControlModifier) {
        switch (tast) {
        case Qt::Key_S: return Tastevalg {Gem, false}; // saves also when the button is off
        case Qt::Key_T: return Tastevalg {Tabelvisning, true};
        case Qt::Key_L: return Tastevalg {Laas, true};
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace korvo::records
