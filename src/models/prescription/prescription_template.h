#pragma once
// A named, reusable set of prescription content (sections, medicine lines, advice, referral,
// follow-up). Stored in the template box under `id` and synchronised with the backend as JSON;
// nothing here saves it.

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "hoardex/object/hoardex_object.h"
#include "models/medicine/medicine.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class PrescriptionTemplate : public hoardex::HoardexObject
{
public:
    using MapList = QList<QJsonObject>;
    using TextMap = QMap<QString, QString>;

    QString id;
    QString name;
    std::optional<QString> description;
    std::optional<QString> chiefComplaint;
    std::optional<QString> examination;
    std::optional<QString> history;
    std::optional<QString> diagnosis;
    std::optional<QString> investigation;
    std::optional<QString> plan;
    std::optional<QString> treatmentPlan;
    // Each line in the medicine-line JSON form.
    MapList medicines;
    QStringList adviceList;
    std::optional<QString> referralText;
    std::optional<qint64> followUpInDays;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    bool isSynced = false;
    std::optional<QString> category;
    qint64 usageCount = 0;
    std::optional<MapList> chiefComplaintData;
    std::optional<QJsonObject> examinationData;
    std::optional<MapList> historyData;
    std::optional<QList<TextMap>> diagnosisData;
    std::optional<MapList> investigationData;
    std::optional<QString> riskFactor;
    std::optional<MapList> riskFactorData;
    std::optional<QString> operationNotes;
    std::optional<MapList> operationNotesData;
    std::optional<QStringList> followUpItems;
    // The backend's identifier, once known.
    std::optional<QString> serverId;

    // What the workspace hands over when the open prescription is saved as a template.
    struct PrescriptionData
    {
        QString id {};
        QString name {};
        std::optional<QString> chiefComplaint {};
        std::optional<QString> examination {};
        std::optional<QString> history {};
        std::optional<QString> diagnosis {};
        std::optional<QString> investigation {};
        std::optional<QString> plan {};
        std::optional<QString> treatmentPlan {};
        QList<Medicine> medicines {};
        QStringList adviceList {};
        std::optional<QString> referralText {};
        std::optional<qint64> followUpInDays {};
        std::optional<QStringList> followUpItems {};
        std::optional<MapList> chiefComplaintData {};
        std::optional<QJsonObject> examinationData {};
        std::optional<MapList> historyData {};
        std::optional<QList<TextMap>> diagnosisData {};
        std::optional<MapList> investigationData {};
        std::optional<QString> riskFactor {};
        std::optional<MapList> riskFactorData {};
        std::optional<QString> operationNotes {};
        std::optional<MapList> operationNotesData {};
    };

    // A new, unsynced, unused template created now.
    static std::shared_ptr<PrescriptionTemplate> fromPrescriptionData(const PrescriptionData &data);
    // A template as the backend sends it; already in sync. Throws FormatError on a value of
    // the wrong kind.
    static std::shared_ptr<PrescriptionTemplate> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // Counts one application; the caller saves the record.
    void incrementUsage();
    // The medicine lines; throws when one of them cannot be read.
    QList<Medicine> getMedicines() const;
};

// Indices 0..29; written 0..7, 22, 23, 8..21, 24..29.
class PrescriptionTemplateAdapter final
    : public RecordAdapter<PrescriptionTemplate, record_type::kPrescriptionTemplate>
{
public:
    std::shared_ptr<PrescriptionTemplate> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const PrescriptionTemplate &value) const override;
};

} // namespace orvanta
