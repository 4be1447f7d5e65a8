#include "models/clinical/symptom_association.h"

#include <QJsonArray>

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<SymptomAssociation> SymptomAssociation::copyWith(QStringList newAssociated, QDateTime newLastUsed,
                                                                 std::optional<qint64> newUsageCount) const
{
    return std::make_shared<SymptomAssociation>(symptomName, std::move(newAssociated), std::move(newLastUsed),
                                                newUsageCount.value_or(usageCount));
}

QJsonObject SymptomAssociation::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("symptomName"), symptomName);
    o.insert(QStringLiteral("associatedSymptoms"), QJsonArray::fromStringList(associatedSymptoms));
    // A local time has no offset in its ISO text; a UTC time read from a box is shown locally.
    o.insert(QStringLiteral("lastUsed"), lastUsed.toLocalTime().toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("usageCount"), QJsonValue(usageCount));
    return o;
}

std::shared_ptr<SymptomAssociation> SymptomAssociationAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SymptomAssociation"));
    return std::make_shared<SymptomAssociation>(f.text(0), f.textList(1), f.dateTime(2), f.integer(3));
}

void SymptomAssociationAdapter::write(hoardex::BinaryWriter &writer, const SymptomAssociation &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSymptomAssociation);
    w.field(0, HoardexValue(s.symptomName));
    w.textList(1, s.associatedSymptoms);
    w.field(2, HoardexValue(s.lastUsed));
    w.field(3, HoardexValue(s.usageCount));
}

} // namespace orvanta
