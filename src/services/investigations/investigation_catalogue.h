#pragma once
// What the workspace reads of the investigation catalogue: every known test with its LOINC code
// and category. The catalogue itself comes later; a null pointer means no matching.

#include <QList>
#include <QString>

namespace orvanta {

struct InvestigationCatalogueItem
{
    QString name;
    QString loincCode;
    QString category;
};

class InvestigationCatalogue
{
public:
    virtual ~InvestigationCatalogue() = default;
    virtual QList<InvestigationCatalogueItem> allInvestigations() const = 0;
};

} // namespace orvanta
