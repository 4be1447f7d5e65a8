#include "models/examination/custom_exam_layout.h"

#include <QJsonDocument>

namespace orvanta {

using hoardex::HoardexValue;

void CustomExamLayout::setTree(const CustomExamLayoutTree &tree)
{
    layoutJson = QString::fromUtf8(QJsonDocument(tree.toJson()).toJson(QJsonDocument::Compact));
}

namespace {

enum class CustomExamLayoutField : quint8 {
    id = 0,
    name = 1,
    layoutJson = 2,
    sortOrder = 3,
    updatedAt = 4,
};

} // namespace

std::shared_ptr<CustomExamLayout> CustomExamLayoutAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("CustomExamLayout"));
    return std::make_shared<CustomExamLayout>(
        f.optText(CustomExamLayoutField::id).value_or(QStringLiteral("")),
        f.optText(CustomExamLayoutField::name).value_or(QStringLiteral("Custom Exam")),
        f.optInteger(CustomExamLayoutField::sortOrder).value_or(0),
        f.optText(CustomExamLayoutField::layoutJson).value_or(QStringLiteral("{}")),
        f.optDateTime(CustomExamLayoutField::updatedAt));
}

void CustomExamLayoutAdapter::write(hoardex::BinaryWriter &writer, const CustomExamLayout &l) const
{
    RecordFieldWriter w(writer, record_field_count::kCustomExamLayout);
    w.field(CustomExamLayoutField::id, HoardexValue(l.id));
    w.field(CustomExamLayoutField::name, HoardexValue(l.name));
    w.field(CustomExamLayoutField::layoutJson, HoardexValue(l.layoutJson));
    w.field(CustomExamLayoutField::sortOrder, HoardexValue(l.sortOrder));
    w.field(CustomExamLayoutField::updatedAt, HoardexValue(l.updatedAt));
}

} // namespace orvanta
