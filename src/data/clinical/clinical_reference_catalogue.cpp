#include "data/clinical/clinical_reference_catalogue.h"

namespace orvanta {

std::optional<SymptomProtocol> ClinicalReferenceCatalogue::findProtocolWithoutRedirect(const QString &text) const
{
    const QString q = text.trimmed();
    if (q.isEmpty())
        return std::nullopt;
    const auto &all = symptomProtocols();
    for (const auto &[key, p] : all)
        if (key == q)
            return p;
    for (const auto &[key, p] : all)
        if (key.compare(q, Qt::CaseInsensitive) == 0)
            return p;
    for (const auto &[key, p] : all)
        if (p.nameEn.compare(q, Qt::CaseInsensitive) == 0)
            return p;
    for (const auto &[key, p] : all)
        if (p.nameBn == q)
            return p;
    return std::nullopt;
}

std::optional<SymptomProtocol> ClinicalReferenceCatalogue::symptomProtocol(const QString &text) const
{
    auto found = findProtocolWithoutRedirect(text);
    if (found && found->redirectKey) {
        for (const auto &[key, p] : symptomProtocols())
            if (key == *found->redirectKey)
                return p;
    }
    return found;
}

} // namespace orvanta
