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

std::shared_ptr<MedicineGroup> MedicineGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineGroup"));
    return std::make_shared<MedicineGroup>(f.text(0), f.text(1), f.integer(2), f.text(3),
                                           f.optRecordList<MedicineGroupItem>(4), f.optDateTime(5),
                                           f.optDateTime(6));
}

void MedicineGroupAdapter::write(hoardex::BinaryWriter &writer, const MedicineGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineGroup);
    w.field(0, HoardexValue(g.id));
    w.field(1, HoardexValue(g.name));
    w.field(2, HoardexValue(g.score));
    w.field(3, HoardexValue(g.type));
    w.recordList<MedicineGroupItem>(4, g.medicines);
    w.field(5, HoardexValue(g.createdAt));
    w.field(6, HoardexValue(g.updatedAt));
}

} // namespace orvanta
