// The catalogue as typed-in constant rows, one table per TableNumber. Only Feltkatalog.cpp reads
// these; everyone else uses Feltkatalog.
#pragma once

#include "meta/Tabelfelter.h"

#include <span>

namespace korvo::meta::katalogdata {

enum class Knapper { Ingen, Plus, PlusMinus };

struct Feltraekke
{
    int nummer;
    const char *kolonne;
    const char *overskrift;
    const char *kort_overskrift;
    Felttype type;
    bool kraevet;
    const char *kilde;
    const char *opslagskolonne;
    int gruppe;
    const char *soegekvalifikator;
    int listeart;
    Knapper knapper;
};

struct Tabelraekke
{
    int tabel;
    std::span<const Feltraekke> felter;
    Feltomraade data, form, soeg, rapport, sortering;
    Begivenhedsfelt begivenheder;
    Designstoerrelse design;
};

// Element kinds share one range for data, form and search; soeg is set only where it differs.
struct Elementraekke
{
    int art;
    std::span<const Feltraekke> felter;
    Feltomraade omraade;
    Feltomraade soeg;
    Designstoerrelse design;
};

std::span<const Tabelraekke> tabeller();
std::span<const Elementraekke> elementarter();

} // namespace korvo::meta::katalogdata
