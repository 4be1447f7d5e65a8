#pragma once
// One of the doctor's own examination layouts, kept in the per-user encrypted box
// "custom_exam_layouts" under its id. The layout service names new layouts "cel_<ms>", gives
// them the next sortOrder and stamps updatedAt on every save; the record enforces none of it.

#include "models/examination/custom_exam_layout_tree.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class CustomExamLayout : public hoardex::HoardexObject
{
public:
    CustomExamLayout(QString id, QString name, qint64 sortOrder, QString layoutJson = QStringLiteral("{}"),
                     std::optional<QDateTime> updatedAt = std::nullopt)
        : id(std::move(id)), name(std::move(name)), layoutJson(std::move(layoutJson)), sortOrder(sortOrder),
          updatedAt(updatedAt.value_or(QDateTime::currentDateTime()))
    {
    }

    QString id;
    QString name;
    // The tree as JSON text; kept as it is even when it does not parse.
    QString layoutJson;
    // Layouts are listed in ascending order of it.
    qint64 sortOrder = 0;
    QDateTime updatedAt;

    // A new tree from layoutJson on each call; unreadable text gives a tree without tabs.
    CustomExamLayoutTree tree() const { return CustomExamLayoutTree::fromJsonString(layoutJson); }
    // Replaces layoutJson with the tree's JSON text. Neither stamps updatedAt nor saves.
    void setTree(const CustomExamLayoutTree &tree);
};

// Five fields: 0 id (""), 1 name ("Custom Exam"), 2 layoutJson ("{}"), 3 sortOrder (0),
// 4 updatedAt (now); a missing field reads as the default in brackets.
class CustomExamLayoutAdapter final : public RecordAdapter<CustomExamLayout, record_type::kCustomExamLayout>
{
public:
    std::shared_ptr<CustomExamLayout> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const CustomExamLayout &value) const override;
};

} // namespace orvanta
