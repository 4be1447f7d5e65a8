#pragma once
// A patient's social, household and background data for research, kept in the box
// "research_patient_data". Nothing in the system fills it yet; the adapter keeps stored
// records readable.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace orvanta {

class ResearchPatientData : public hoardex::HoardexObject
{
public:
    QString patientId;
    std::optional<QString> waterSource;
    std::optional<QString> housingType;
    std::optional<QString> sanitation;
    std::optional<QString> cookingFuel;
    std::optional<QString> electricityAccess;
    std::optional<QString> maternalEducation;
    std::optional<QString> paternalEducation;
    std::optional<QString> primaryCaregiver;
    std::optional<QString> familyType;
    std::optional<QString> economicStatus;
    QStringList exposureRisks;
    std::optional<QString> geographicLocation;
    std::optional<double> distanceToHealthcare;
    QVariantMap anthropometricData;
    QStringList comorbidities;
    // Vaccine to the date it was given.
    QMap<QString, QDateTime> vaccinationHistory;
    QStringList allergyHistory;
    QDateTime lastUpdated;
    QString dataQualityScore;

    // The share of the thirteen background items that are filled: the eleven texts (present
    // and not ""; a blank counts), a non-empty exposure list, and any distance, 0 included.
    double completenessScore() const;

    // The twenty fields under their names (absent as null, times as ISO-8601), then
    // "completenessScore". There is no reader.
    QJsonObject toJson() const;
};

// Twenty fields in the order of the members above; the optional ones may be null.
class ResearchPatientDataAdapter final : public RecordAdapter<ResearchPatientData, record_type::kResearchPatientData>
{
public:
    std::shared_ptr<ResearchPatientData> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ResearchPatientData &value) const override;
};

} // namespace orvanta
