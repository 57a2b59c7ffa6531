/*
 * Turns a one-digit kilde into its list number: "5" gives 5, anything else nullopt.
 */
#include "meta/Felt.h"

namespace korvo::meta {

std::optional<int> Felt::fast_liste() const
{
    if (kilde.size() == 1 && kilde.at(0).isDigit())
        return kilde.at(0).digitValue();
    return std::nullopt;
}

} // namespace korvo::meta
