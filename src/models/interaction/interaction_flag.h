#pragma once
// A patient-specific warning about one drug of an interaction check (kinds such as
// "pregnancy" and "lactation"); only as much as the interaction result needs.

#include "models/json_reading.h"

#include <QString>

namespace orvanta {

struct InteractionFlag
{
    QString drugGeneric{};
    QString kind{};
    // Keys "en" and "bn".
    json::TextMap message{};
    QString detail{};
    bool contraindicated = false;
    bool requiresReview = false;
};

} // namespace orvanta
