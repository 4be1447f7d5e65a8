#pragma once
// The free texts a doctor typed into one field of one clinical item ("duration" of the
// complaint "Fever", "note" of a diagnosis, ...), offered again next time. Per doctor: the
// encrypted box "clinical_field_memory" of the signed-in doctor, mirrored in memory.
//
// A key is section + "|" + normalised item name + "|" + field; normalising trims, makes every
// whitespace run one blank and lower-cases. Values that normalise alike are one entry, shown
// as last typed. A key keeps its 25 most used entries (ties: the most recently used).
//
// One per process, owned by the composition root. Event-loop thread only. values() answers
// from memory and is empty before ensureLoaded().

#include "services/database/store_deps.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace hoardex {
template<typename T>
class BoxImpl;
class HoardexValue;
} // namespace hoardex

namespace orvanta {

class ClinicalFieldMemory
{
public:
    static constexpr int kMaxPerKey = 25;

    explicit ClinicalFieldMemory(StoreDeps deps) : _deps(std::move(deps)) {}
    ClinicalFieldMemory(const ClinicalFieldMemory &) = delete;
    ClinicalFieldMemory &operator=(const ClinicalFieldMemory &) = delete;

    // Opens the signed-in doctor's box and loads it; nothing when his box is already loaded;
    // after a change of doctor closes the old box first. Fails without a signed-in doctor or
    // when the box cannot be opened (the memory then stays empty).
    QCoro::Task<void> ensureLoaded();
    bool isLoaded() const;

    // The key's values, most used first (ties: latest use first). With a query only values
    // that differ from it (normalised) and begin with it or have a word beginning with it.
    QStringList values(const QString &section, const QString &item, const QString &field,
                       const QString &query = QString()) const;

    // Counts one use of the value; nothing for an empty value or item name. Never fails:
    // failures are logged with "[ClinicalFieldMemory] record failed: ".
    QCoro::Task<void> record(QString section, QString item, QString field, QString value);

    static QString normalize(const QString &text);
    static QString keyOf(const QString &section, const QString &item, const QString &field);

private:
    struct Entry
    {
        QString bucket;
        QString value;
        qint64 uses = 1;
        QDateTime lastUsed;
    };
    QList<Entry> sorted(const QString &bucket) const;

    StoreDeps _deps;
    QHash<QString, QHash<QString, Entry>> _entries;
    std::shared_ptr<hoardex::BoxImpl<hoardex::HoardexValue>> _box;
    QString _boxName;
};

} // namespace orvanta
