#include "services/medicine_search/custom_medicine_draft.h"

#include <QStringList>

namespace orvanta {

QString CustomMedicineDraft::composition() const
{
    QStringList parts;
    for (const auto &[name, strength] : generics) {
        const QString s = strength.trimmed();
        parts.append(s.isEmpty() ? name : name + u' ' + s);
    }
    return parts.join(QStringLiteral(" + "));
}

std::variant<MedicineData, QString> CustomMedicineDraft::build() const
{
    const QString brand = brandName.trimmed();
    if (brand.isEmpty())
        return kBrandRequired;
    const QString form = dosageForm.trimmed();
    if (form.isEmpty())
        return kFormRequired;
    return MedicineData(form, brand, composition(), QString(), manufacturer.trimmed(), QString());
}

} // namespace orvanta
