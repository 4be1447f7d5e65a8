#pragma once
// A custom examination item of an examination record (a name and a note), and the reader of
// these items that the examination record codec provides.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace orvanta {

struct CustomExamItem
{
    QString name;
    QString note;

    // The trimmed name, then " (" + the trimmed note + ")" when the note is not blank.
    QString displayLabel() const;

    bool operator==(const CustomExamItem &) const = default;
};

class CustomExamItemsCodec
{
public:
    virtual ~CustomExamItemsCodec() = default;
    // The record's custom items: from "custom_exam_items" (maps or texts, blank names
    // dropped), else one per non-blank line of "custom_exam"; empty when none.
    virtual QList<CustomExamItem> loadFromExamination(const QVariantMap &examination) const = 0;
};

} // namespace orvanta
