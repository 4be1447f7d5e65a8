#pragma once
// Drug label information of one drug from an outside source the doctor picks, with the
// fetcher's own caches (memory and the box "drug_info_cache"). The medicine information
// dialog's Drug Info page reads it; the fetcher itself belongs to the drug knowledge base.
//
// Only sources that are really queried exist here: a source that would need a key the system
// neither stores nor sends is not offered at all.

#include "models/cdss/drug_information.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

enum class DrugInfoSource { rxNormEnhanced, dailyMedHighlights, medlinePlusConnect, openFdaDirect, medexBd };

// In menu order.
const QList<DrugInfoSource> &drugInfoSources();
QString menuLabel(DrugInfoSource source);

class DrugInformationService
{
public:
    virtual ~DrugInformationService() = default;
    // The label of the named drug (cut at its first "(" and trimmed) from the source; nothing
    // when none is found or the name is empty. Throws only when the cache cannot be opened.
    virtual QCoro::Task<std::optional<DrugInformation>> fetchDrugInfo(QString drugName, DrugInfoSource source) = 0;
};

} // namespace orvanta
