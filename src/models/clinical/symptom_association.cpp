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

namespace {

enum class SymptomAssociationField : quint8 {
    symptomName = 0,
    associatedSymptoms = 1,
    lastUsed = 2,
    usageCount = 3,
};

} // namespace

std::shared_ptr<SymptomAssociation> SymptomAssociationAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SymptomAssociation"));
    return std::make_shared<SymptomAssociation>(
        f.text(SymptomAssociationField::symptomName), f.textList(SymptomAssociationField::associatedSymptoms),
        f.dateTime(SymptomAssociationField::lastUsed), f.integer(SymptomAssociationField::usageCount));
}

void SymptomAssociationAdapter::write(hoardex::BinaryWriter &writer, const SymptomAssociation &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSymptomAssociation);
    w.field(SymptomAssociationField::symptomName, HoardexValue(s.symptomName));
    w.textList(SymptomAssociationField::associatedSymptoms, s.associatedSymptoms);
    w.field(SymptomAssociationField::lastUsed, HoardexValue(s.lastUsed));
    w.field(SymptomAssociationField::usageCount, HoardexValue(s.usageCount));
}

} // namespace orvanta
