// The background colours of checked fields. Core code names them; windows turn them into
// QColor with rgb().
#pragma once

namespace korvo::dating {

enum class Feltfarve {
    Hvid, // unchanged
    LysGroen, // changed and valid
    LysRoed, // invalid: blocks saving
    Orange, // a warning that does not block saving
};

struct Rgb
{
    int roed = 0;
    int groen = 0;
    int blaa = 0;
};

constexpr Rgb rgb(Feltfarve f)
{
    switch (f) {
    case Feltfarve::Hvid: return {255, 255, 255};
    case Feltfarve::LysGroen: return {232, 255, 208};
    case Feltfarve::LysRoed: return {255, 192, 192};
    case Feltfarve::Orange: return {255, 204, 0};
    }
    return {255, 255, 255};
}

} // namespace korvo::dating
