#pragma once
// The tree of a doctor's own examination layout ("My Exam"): tabs, each with its groups of
// examination fields. The layout record keeps it as JSON text; this type reads and writes
// that text. Groups are carried as their JSON maps: the examination tabs interpret them.

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvanta {

struct CustomExamLayoutTab
{
    QString id;
    QString name;
    // Each group with its examination items, as stored.
    QList<QJsonObject> groups;

    friend bool operator==(const CustomExamLayoutTab &, const CustomExamLayoutTab &) = default;
};

class CustomExamLayoutTree
{
public:
    QList<CustomExamLayoutTab> tabs;

    // The tree of a JSON object's "tabs" list (entries that are not objects skipped). Text that
    // is not JSON, not an object, or holds a tab of the wrong shape gives a tree without tabs.
    // Never throws.
    static CustomExamLayoutTree fromJsonString(const QString &text);

    // {"tabs": [{"id", "name", "groups"}]}.
    QJsonObject toJson() const;
};

} // namespace orvanta
