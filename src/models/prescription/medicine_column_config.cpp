#include "models/prescription/medicine_column_config.h"

#include "models/json_error.h"
#include "models/json_reading.h"

#include <cmath>

namespace orvanta {

namespace {

constexpr const char *kRecord = "MedicineColumnConfig";

QString requiredText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        json::throwWrongKind(kRecord, key, "text");
    return v.toString();
}

} // namespace

MedicineColumnConfig::MedicineColumnConfig(QString id, QString label, QString labelBn, double width, int order,
                                           bool isVisible)
    : _id(std::move(id)), _label(std::move(label)), _labelBn(std::move(labelBn)), _width(width), _order(order),
      _isVisible(isVisible)
{
}

MedicineColumnConfig MedicineColumnConfig::fromJson(const QJsonObject &o)
{
    const QString id = requiredText(o, "id");
    const QString label = requiredText(o, "label");
    const QString labelBn = requiredText(o, "labelBn");

    const QJsonValue width = o.value(QLatin1String("width"));
    if (!width.isDouble())
        json::throwWrongKind(kRecord, "width", "a number");

    // JSON does not tell 2 from 2.0 apart; a fraction is what makes an order wrong.
    const QJsonValue order = o.value(QLatin1String("order"));
    const double orderValue = order.toDouble();
    if (!order.isDouble() || std::trunc(orderValue) != orderValue || std::abs(orderValue) > 2147483647.0)
        json::throwWrongKind(kRecord, "order", "an integer");

    const bool visible = json::boolean(o, "isVisible", true, kRecord);
    return {id, label, labelBn, width.toDouble(), static_cast<int>(orderValue), visible};
}

QJsonObject MedicineColumnConfig::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), _id},       {QStringLiteral("label"), _label},
                       {QStringLiteral("labelBn"), _labelBn}, {QStringLiteral("width"), _width},
                       {QStringLiteral("order"), _order}, {QStringLiteral("isVisible"), _isVisible}};
}

MedicineColumnConfig MedicineColumnConfig::copyWith(std::optional<int> order, std::optional<bool> isVisible) const
{
    return {_id, _label, _labelBn, _width, order.value_or(_order), isVisible.value_or(_isVisible)};
}

QList<MedicineColumnConfig> MedicineColumnConfig::defaultColumns()
{
    return {
        {QStringLiteral("medicine"), QStringLiteral("Medicine"), QStringLiteral("ঔষধ"), 180, 0},
        {QStringLiteral("dosage"), QStringLiteral("Dosage"), QStringLiteral("মাত্রা"), 150, 1},
        {QStringLiteral("advice"), QStringLiteral("Advice"), QStringLiteral("পরামর্শ"), 100, 2},
        {QStringLiteral("duration"), QStringLiteral("Duration"), QStringLiteral("সময়কাল"), 80, 3},
    };
}

} // namespace orvanta
