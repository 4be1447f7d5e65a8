#pragma once
// Custom examination items (findings the doctor added by name, from the quick search or typed)
// as they are kept in the examination record and appended to the printed text as one block.
//
// In the record: "custom_exam_items" (a list of {"name", "note"}) and "custom_exam" (their
// labels, one per line). In the text: the labels wrapped in three zero-width spaces before and
// four after, so the block can be found and replaced again.

#include "models/examination/custom_exam_item.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace orvanta {

class CustomExamItemBlock
{
public:
    // From "custom_exam_items" ({"name","note"} maps or plain names), else one item per line of
    // the older "custom_exam"; blank names dropped.
    static QList<CustomExamItem> loadFromExamination(const QVariantMap &examination);
    static void writeToExamination(QVariantMap &examination, const QList<CustomExamItem> &items);
    // The labels of the named items, one per line.
    static QString previewBlock(const QList<CustomExamItem> &items);
    // The text without its earlier items block (and without loose lines equal to an item's
    // label), then the new block after a blank line.
    static QString mergePreview(const QString &text, const QList<CustomExamItem> &items);
};

} // namespace orvanta
