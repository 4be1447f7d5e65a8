#pragma once
// The category tabs of each template-1 clinical popup and tool dialog, in their fixed order.
// Only the AI tools' specialties come from elsewhere (the AI tools catalogue).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class AiToolsCatalogue;

enum class Template1SectionKey {
    chiefComplaint,
    history,
    comorbidities,
    negativeHistory,
    examination,
    diagnosis,
    surgicalPlan,
    operationNotes,
    treatmentPlan,
    medicalAdvice,
    clinicalTools,
    aiTools,
};

// "chief_complaint", "history", ..., "ai_tools": the name in preference keys.
QString storageName(Template1SectionKey section);
const QList<Template1SectionKey> &allTemplate1Sections();

struct Template1CategoryItem
{
    QString id;
    QString label;
    std::optional<QString> description;
};

class Template1ClinicalCatalog
{
public:
    struct Deps
    {
        const AiToolsCatalogue &aiTools;
    };
    explicit Template1ClinicalCatalog(Deps deps) : _deps(deps) {}

    QList<Template1CategoryItem> categoriesFor(Template1SectionKey section) const;
    QStringList allIds(Template1SectionKey section) const;

private:
    Deps _deps;
};

} // namespace orvanta
