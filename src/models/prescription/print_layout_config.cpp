#include "models/prescription/print_layout_config.h"

#include "models/json_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <stdexcept>

namespace orvanta {

namespace {

QList<MedicineColumnConfig> parseColumns(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(error.errorString());
    if (!doc.isArray())
        throw FormatError(QStringLiteral("medicine column settings must be a list"));
    QList<MedicineColumnConfig> out;
    for (const QJsonValue &element : doc.array()) {
        if (!element.isObject())
            throw FormatError(QStringLiteral("a medicine column must be a map"));
        out.append(MedicineColumnConfig::fromJson(element.toObject()));
    }
    return out;
}

} // namespace

QList<MedicineColumnConfig> PrintLayoutConfig::decodeMedicineColumns(const QString &text)
{
    QList<MedicineColumnConfig> columns;
    if (!text.isEmpty()) {
        try {
            columns = parseColumns(text);
        } catch (const std::exception &e) {
            qDebug().noquote() << "⚠️ Failed to parse medicine column settings:" << e.what();
            columns.clear();
        }
    }
    if (columns.isEmpty())
        columns = MedicineColumnConfig::defaultColumns();
    std::stable_sort(columns.begin(), columns.end(),
                     [](const MedicineColumnConfig &a, const MedicineColumnConfig &b) { return a.order() < b.order(); });
    return columns;
}

PrintLayoutConfig PrintLayoutConfig::copyWith(std::optional<QStringList> leftSectionOrder,
                                              std::optional<QStringList> rightSectionOrder) const
{
    Values v = _v;
    if (leftSectionOrder)
        v.leftSectionOrder = *leftSectionOrder;
    if (rightSectionOrder)
        v.rightSectionOrder = *rightSectionOrder;
    return PrintLayoutConfig(std::move(v));
}

} // namespace orvanta
