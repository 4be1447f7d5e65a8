#include "models/medicine/medicine_group.h"

#include <QJsonArray>

namespace orvanta {

using hoardex::HoardexValue;

MedicineGroup::MedicineGroup(QString id, QString name, qint64 score, QString type,
                             std::optional<QList<std::shared_ptr<MedicineGroupItem>>> medicines,
                             std::optional<QDateTime> createdAt, std::optional<QDateTime> updatedAt)
    : id(std::move(id)), name(std::move(name)), score(score), type(std::move(type)),
      medicines(medicines.value_or(QList<std::shared_ptr<MedicineGroupItem>>{})),
      createdAt(createdAt.value_or(QDateTime::currentDateTime())),
      updatedAt(updatedAt.value_or(QDateTime::currentDateTime()))
{
}

std::shared_ptr<MedicineGroup> MedicineGroup::copyWith(QList<std::shared_ptr<MedicineGroupItem>> newMedicines,
                                                       QString newName, qint64 newScore, QString newType) const
{
    return std::make_shared<MedicineGroup>(id, std::move(newName), newScore, std::move(newType),
                                           std::move(newMedicines), createdAt, QDateTime::currentDateTime());
}

QJsonObject MedicineGroup::toJson() const
{
    QJsonArray items;
    for (const auto &m : medicines)
        items.append(m->toJson());
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("score"), QJsonValue(score));
    o.insert(QStringLiteral("type"), type);
    o.insert(QStringLiteral("medicines"), items);
    o.insert(QStringLiteral("createdAt"), createdAt.toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("updatedAt"), updatedAt.toString(Qt::ISODateWithMs));
    return o;
}

namespace {

enum class MedicineGroupField : quint8 {
    id = 0,
    name = 1,
    score = 2,
    type = 3,
    medicines = 4,
    createdAt = 5,
    updatedAt = 6,
};

} // namespace

std::shared_ptr<MedicineGroup> MedicineGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineGroup"));
    return std::make_shared<MedicineGroup>(
        f.text(MedicineGroupField::id), f.text(MedicineGroupField::name), f.integer(MedicineGroupField::score),
        f.text(MedicineGroupField::type), f.optRecordList<MedicineGroupItem>(MedicineGroupField::medicines),
        f.optDateTime(MedicineGroupField::createdAt), f.optDateTime(MedicineGroupField::updatedAt));
}

void MedicineGroupAdapter::write(hoardex::BinaryWriter &writer, const MedicineGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineGroup);
    w.field(MedicineGroupField::id, HoardexValue(g.id));
    w.field(MedicineGroupField::name, HoardexValue(g.name));
    w.field(MedicineGroupField::score, HoardexValue(g.score));
    w.field(MedicineGroupField::type, HoardexValue(g.type));
    w.recordList<MedicineGroupItem>(MedicineGroupField::medicines, g.medicines);
    w.field(MedicineGroupField::createdAt, HoardexValue(g.createdAt));
    w.field(MedicineGroupField::updatedAt, HoardexValue(g.updatedAt));
}

} // namespace orvanta
