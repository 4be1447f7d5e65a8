#include "models/examination/custom_exam_layout_tree.h"

#include "models/json_error.h"
#include "models/json_reading.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

constexpr const char *kRecord = "CustomExamLayoutTree";

CustomExamLayoutTab readTab(const QJsonObject &o)
{
    CustomExamLayoutTab tab;
    tab.id = json::text(o, "id", QStringLiteral(""), kRecord);
    tab.name = json::text(o, "name", QStringLiteral(""), kRecord);
    tab.groups = json::optObjectList(o, "groups", kRecord).value_or(QList<QJsonObject>());
    return tab;
}

} // namespace

CustomExamLayoutTree CustomExamLayoutTree::fromJsonString(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return {};
    const QJsonValue tabs = doc.object().value(QLatin1String("tabs"));
    if (!tabs.isArray())
        return {};
    CustomExamLayoutTree tree;
    try {
        for (const QJsonValue &t : tabs.toArray()) {
            if (t.isObject())
                tree.tabs.append(readTab(t.toObject()));
        }
    } catch (const FormatError &) {
        return {};
    }
    return tree;
}

QJsonObject CustomExamLayoutTree::toJson() const
{
    QJsonArray list;
    for (const CustomExamLayoutTab &tab : tabs) {
        QJsonArray groups;
        for (const QJsonObject &g : tab.groups)
            groups.append(g);
        list.append(QJsonObject{{QStringLiteral("id"), tab.id},
                                {QStringLiteral("name"), tab.name},
                                {QStringLiteral("groups"), groups}});
    }
    return QJsonObject{{QStringLiteral("tabs"), list}};
}

} // namespace orvanta
