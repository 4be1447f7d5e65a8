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

namespace {

enum class MealPlanDayField : quint8 {
    dayNumber = 0,
    reservedText = 1,
    mealsJson = 2,
};

} // namespace

std::shared_ptr<MealPlanDay> MealPlanDayAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MealPlanDay"));
    auto d = std::make_shared<MealPlanDay>();
    d->dayNumber = f.integer(MealPlanDayField::dayNumber);
    d->reservedText = f.optText(MealPlanDayField::reservedText);
    d->mealsJson = f.text(MealPlanDayField::mealsJson);
    return d;
}

void MealPlanDayAdapter::write(hoardex::BinaryWriter &writer, const MealPlanDay &d) const
{
    RecordFieldWriter w(writer, record_field_count::kMealPlanDay);
    w.field(MealPlanDayField::dayNumber, HoardexValue(d.dayNumber));
    w.field(MealPlanDayField::reservedText, HoardexValue(d.reservedText));
    w.field(MealPlanDayField::mealsJson, HoardexValue(d.mealsJson));
}

} // namespace orvanta
