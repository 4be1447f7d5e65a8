#pragma once
// One entry of the knowledge hub's topic index (box "kh_topic_index_v103"). Nothing builds
// the index yet; the adapter is registered so that an existing index box still opens. Every
// field has a default, and a stored item may lack any of them.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvanta {

class KhTopicIndexItem : public hoardex::HoardexObject
{
public:
    QString topicId{""};
    QString title{""};
    QString specialty{""};
    QString category{""};
    qint64 rank = 0;
    QString summary{""};
    QStringList keywords;
    qint64 chunkCount = 0;
    QString sourceFile{""};
    QList<qint64> chunkIds;
    QString language{""};
    qint64 version = 0;
    QString updatedAt{""};
};

// Thirteen fields in the order of the members above: texts, integers, 6 a list of texts and
// 9 a list of integers. A missing or null field reads as its default; a value of another kind
// fails the read.
class KhTopicIndexItemAdapter final : public RecordAdapter<KhTopicIndexItem, record_type::kKhTopicIndexItem>
{
public:
    std::shared_ptr<KhTopicIndexItem> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const KhTopicIndexItem &value) const override;
};

} // namespace orvanta
