#include "models/meal_plan/meal_plan_day.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

using hoardex::HoardexValue;

QList<QJsonObject> MealPlanDay::meals() const
{
    if (mealsJson.trimmed().isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(mealsJson.toUtf8());
    if (!doc.isArray())
        return {};
    QList<QJsonObject> out;
    for (const QJsonValue &v : doc.array()) {
        if (v.isObject())
            out.append(v.toObject());
    }
    return out;
}

void MealPlanDay::setMeals(const QList<QJsonObject> &list)
{
    QJsonArray array;
    for (const QJsonObject &o : list)
        array.append(o);
    mealsJson = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::shared_ptr<MealPlanDay> MealPlanDayAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MealPlanDay"));
    auto d = std::make_shared<MealPlanDay>();
    d->dayNumber = f.integer(0);
    d->reservedText = f.optText(1);
    d->mealsJson = f.text(2);
    return d;
}

void MealPlanDayAdapter::write(hoardex::BinaryWriter &writer, const MealPlanDay &d) const
{
    RecordFieldWriter w(writer, record_field_count::kMealPlanDay);
    w.field(0, HoardexValue(d.dayNumber));
    w.field(1, HoardexValue(d.reservedText));
    w.field(2, HoardexValue(d.mealsJson));
}

} // namespace orvanta
