#pragma once
// A numeric range of one nutrition constraint (a share of energy, an amount per kg). Any of
// the three ends may be unset; a bare number stands for all three at once.

#include <optional>

namespace orvanta {

struct Bound
{
    std::optional<double> min {};
    std::optional<double> max {};
    std::optional<double> target {};

    static Bound exactly(double value) { return Bound {value, value, value}; }
};

} // namespace orvanta
