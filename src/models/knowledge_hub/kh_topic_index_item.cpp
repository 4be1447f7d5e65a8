#include "models/knowledge_hub/kh_topic_index_item.h"

namespace orvanta {

using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

namespace {

QString textOr(const RecordFields &f, FieldIndex index) { return f.optText(index).value_or(QStringLiteral("")); }

qint64 integerOr(const RecordFields &f, FieldIndex index) { return f.optInteger(index).value_or(0); }

// Written as an integer list (tag 6); a list of any values holding only integers reads too.
QList<qint64> integerList(const RecordFields &f, FieldIndex index)
{
    const HoardexValue &v = f.value(index);
    if (v.isNull())
        return {};
    if (v.kind() == Kind::IntList)
        return v.toIntList();
    QList<qint64> out;
    for (const HoardexValue &item : v.toList().items)  // another kind raises HoardexTypeError
        out.append(item.toInt());
    return out;
}

} // namespace

namespace {

enum class KhTopicIndexItemField : quint8 {
    topicId = 0,
    title = 1,
    specialty = 2,
    category = 3,
    rank = 4,
    summary = 5,
    keywords = 6,
    chunkCount = 7,
    sourceFile = 8,
    chunkIds = 9,
    language = 10,
    version = 11,
    updatedAt = 12,
};

} // namespace

std::shared_ptr<KhTopicIndexItem> KhTopicIndexItemAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("KhTopicIndexItem"));
    auto item = std::make_shared<KhTopicIndexItem>();
    item->topicId = textOr(f, KhTopicIndexItemField::topicId);
    item->title = textOr(f, KhTopicIndexItemField::title);
    item->specialty = textOr(f, KhTopicIndexItemField::specialty);
    item->category = textOr(f, KhTopicIndexItemField::category);
    item->rank = integerOr(f, KhTopicIndexItemField::rank);
    item->summary = textOr(f, KhTopicIndexItemField::summary);
    item->keywords = f.optTextList(KhTopicIndexItemField::keywords).value_or(QStringList());
    item->chunkCount = integerOr(f, KhTopicIndexItemField::chunkCount);
    item->sourceFile = textOr(f, KhTopicIndexItemField::sourceFile);
    item->chunkIds = integerList(f, KhTopicIndexItemField::chunkIds);
    item->language = textOr(f, KhTopicIndexItemField::language);
    item->version = integerOr(f, KhTopicIndexItemField::version);
    item->updatedAt = textOr(f, KhTopicIndexItemField::updatedAt);
    return item;
}

void KhTopicIndexItemAdapter::write(hoardex::BinaryWriter &writer, const KhTopicIndexItem &item) const
{
    RecordFieldWriter w(writer, record_field_count::kKhTopicIndexItem);
    w.field(KhTopicIndexItemField::topicId, HoardexValue(item.topicId));
    w.field(KhTopicIndexItemField::title, HoardexValue(item.title));
    w.field(KhTopicIndexItemField::specialty, HoardexValue(item.specialty));
    w.field(KhTopicIndexItemField::category, HoardexValue(item.category));
    w.field(KhTopicIndexItemField::rank, HoardexValue(item.rank));
    w.field(KhTopicIndexItemField::summary, HoardexValue(item.summary));
    w.textList(KhTopicIndexItemField::keywords, item.keywords);
    w.field(KhTopicIndexItemField::chunkCount, HoardexValue(item.chunkCount));
    w.field(KhTopicIndexItemField::sourceFile, HoardexValue(item.sourceFile));
    w.field(KhTopicIndexItemField::chunkIds, HoardexValue(hoardex::IntList(item.chunkIds)));
    w.field(KhTopicIndexItemField::language, HoardexValue(item.language));
    w.field(KhTopicIndexItemField::version, HoardexValue(item.version));
    w.field(KhTopicIndexItemField::updatedAt, HoardexValue(item.updatedAt));
}

} // namespace orvanta
