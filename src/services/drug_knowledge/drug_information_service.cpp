#include "services/drug_knowledge/drug_information_service.h"

namespace orvanta {

const QList<DrugInfoSource> &drugInfoSources()
{
    static const QList<DrugInfoSource> all{DrugInfoSource::rxNormEnhanced, DrugInfoSource::dailyMedHighlights,
                                           DrugInfoSource::medlinePlusConnect, DrugInfoSource::openFdaDirect,
                                           DrugInfoSource::medexBd};
    return all;
}

QString menuLabel(DrugInfoSource source)
{
    switch (source) {
    case DrugInfoSource::rxNormEnhanced:
        return QStringLiteral("RxNorm Enhanced (US Standard)");
    case DrugInfoSource::dailyMedHighlights:
        return QStringLiteral("DailyMed (Bullet Points)");
    case DrugInfoSource::medlinePlusConnect:
        return QStringLiteral("MedlinePlus (Patient Info)");
    case DrugInfoSource::openFdaDirect:
        return QStringLiteral("OpenFDA Direct");
    case DrugInfoSource::medexBd:
        return QStringLiteral("Medex (Bangladesh drug database)");
    }
    return {};
}

} // namespace orvanta
