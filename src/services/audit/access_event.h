#pragma once
// One recorded view of a patient record. Names neither the doctor, the device nor the patient:
// `patientHash` is a keyed one-way digest of the patient id.

#include "hoardex/object/hoardex_object.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta {

class AccessEvent : public hoardex::HoardexObject
{
public:
    AccessEvent() = default;
    AccessEvent(QString id, QString patientHash, QString action, QDateTime timestamp, std::optional<QString> resource)
        : id(std::move(id)), patientHash(std::move(patientHash)), action(std::move(action)),
          timestamp(std::move(timestamp)), resource(std::move(resource))
    {
    }

    QString id;
    QString patientHash;
    QString action;
    QDateTime timestamp;
    std::optional<QString> resource;
};

// Five numbered fields; 0 to 3 required, 4 may be missing or null.
class AccessEventAdapter final : public RecordAdapter<AccessEvent, record_type::kAccessEvent>
{
public:
    std::shared_ptr<AccessEvent> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const AccessEvent &value) const override;
};

} // namespace orvanta
