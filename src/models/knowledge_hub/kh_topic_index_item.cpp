#include "models/knowledge_hub/kh_topic_index_item.h"

namespace orvanta {

using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

namespace {

QString textOr(const RecordFields &f, int index)
{
    return f.optText(index).value_or(QStringLiteral(""));
}

qint64 integerOr(const RecordFields &f, int index)
{
    return f.optInteger(index).value_or(0);
}

// Written as an integer list (tag 6); a list of any values holding only integers reads too.
QList<qint64> integerList(const RecordFields &f, int index)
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

std::shared_ptr<KhTopicIndexItem> KhTopicIndexItemAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("KhTopicIndexItem"));
    auto item = std::make_shared<KhTopicIndexItem>();
    item->topicId = textOr(f, 0);
    item->title = textOr(f, 1);
    item->specialty = textOr(f, 2);
    item->category = textOr(f, 3);
    item->rank = integerOr(f, 4);
    item->summary = textOr(f, 5);
    item->keywords = f.optTextList(6).value_or(QStringList());
    item->chunkCount = integerOr(f, 7);
    item->sourceFile = textOr(f, 8);
    item->chunkIds = integerList(f, 9);
    item->language = textOr(f, 10);
    item->version = integerOr(f, 11);
    item->updatedAt = textOr(f, 12);
    return item;
}

void KhTopicIndexItemAdapter::write(hoardex::BinaryWriter &writer, const KhTopicIndexItem &item) const
{
    RecordFieldWriter w(writer, record_field_count::kKhTopicIndexItem);
    w.field(0, HoardexValue(item.topicId));
    w.field(1, HoardexValue(item.title));
    w.field(2, HoardexValue(item.specialty));
    w.field(3, HoardexValue(item.category));
    w.field(4, HoardexValue(item.rank));
    w.field(5, HoardexValue(item.summary));
    w.textList(6, item.keywords);
    w.field(7, HoardexValue(item.chunkCount));
    w.field(8, HoardexValue(item.sourceFile));
    w.field(9, HoardexValue(hoardex::IntList(item.chunkIds)));
    w.field(10, HoardexValue(item.language));
    w.field(11, HoardexValue(item.version));
    w.field(12, HoardexValue(item.updatedAt));
}

} // namespace orvanta
