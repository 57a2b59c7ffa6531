// A field's state in a record window and the colour that follows from it.
#pragma once

#include <QString>

namespace korvo::records {

enum class Validitet { Uaendret, AendretGyldig, Ugyldig, Advarsel };

struct Farve
{
    int roed;
    int groen;
    int blaa;
    bool operator==(const Farve &) const = default;
};

inline constexpr Farve Hvid {255, 255, 255};
inline constexpr Farve Lysegroen {232, 255, 208};
inline constexpr Farve Lyseroed {255, 192, 192};
inline constexpr Farve Orange {255, 204, 0};
inline constexpr Farve Graa {192, 192, 192};

constexpr Farve farve(Validitet v)
{
    switch (v) {
    case Validitet::Uaendret: return Hvid;
    case Validitet::AendretGyldig: return Lysegroen;
    case Validitet::Ugyldig: return Lyseroed;
    case Validitet::Advarsel: return Orange;
    }
    return Hvid;
}

} // namespace korvo::records
