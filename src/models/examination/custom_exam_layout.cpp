#include "models/examination/custom_exam_layout.h"

#include <QJsonDocument>

namespace orvanta {

using hoardex::HoardexValue;

void CustomExamLayout::setTree(const CustomExamLayoutTree &tree)
{
    layoutJson = QString::fromUtf8(QJsonDocument(tree.toJson()).toJson(QJsonDocument::Compact));
}

std::shared_ptr<CustomExamLayout> CustomExamLayoutAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("CustomExamLayout"));
    return std::make_shared<CustomExamLayout>(
        f.optText(0).value_or(QStringLiteral("")), f.optText(1).value_or(QStringLiteral("Custom Exam")),
        f.optInteger(3).value_or(0), f.optText(2).value_or(QStringLiteral("{}")), f.optDateTime(4));
}

void CustomExamLayoutAdapter::write(hoardex::BinaryWriter &writer, const CustomExamLayout &l) const
{
    RecordFieldWriter w(writer, record_field_count::kCustomExamLayout);
    w.field(0, HoardexValue(l.id));
    w.field(1, HoardexValue(l.name));
    w.field(2, HoardexValue(l.layoutJson));
    w.field(3, HoardexValue(l.sortOrder));
    w.field(4, HoardexValue(l.updatedAt));
}

} // namespace orvanta
