#include "models/ai/demo_scenario.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "DemoScenario";
}

DemoScenario DemoScenario::fromJson(const QJsonObject &o)
{
    DemoScenario s;
    s.id = json::text(o, "id", QStringLiteral(""), kRecord);
    s.label = json::text(o, "label", QStringLiteral(""), kRecord);
    s.description = json::text(o, "description", QStringLiteral(""), kRecord);
    s.tags = json::textList(o, "tags", kRecord);
    s.severity = json::text(o, "severity", QStringLiteral("moderate"), kRecord);
    s.ageBand = json::text(o, "age_band", QStringLiteral("adult"), kRecord);
    if (const auto inputs = json::optObject(o, "inputs", kRecord)) {
        for (auto it = inputs->begin(); it != inputs->end(); ++it)
            s.inputs.insert(it.key(), it.value().isNull() ? QStringLiteral("") : json::textForm(it.value()));
    }
    if (const auto comorbidities = json::optObject(o, "comorbidities", kRecord)) {
        for (auto it = comorbidities->begin(); it != comorbidities->end(); ++it)
            s.comorbidities.insert(it.key(), it.value().isBool() && it.value().toBool());
    }
    return s;
}

DemoScenario DemoScenario::copyWith(const Inputs &newInputs, const std::optional<Comorbidities> &newComorbidities) const
{
    DemoScenario copy = *this;
    copy.inputs = newInputs;
    if (newComorbidities)
        copy.comorbidities = *newComorbidities;
    return copy;
}

} // namespace orvanta
