#pragma once
// The typed content of an investigation result: a measured laboratory value with its unit,
// range and flag, the text sections of an imaging, histopathology, cytology,
// immunohistochemistry or procedure report, or a free note. Payloads are plain values owned
// by their result and stored nested inside it, each under its own type id.

#include <memory>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "hoardex/binary/hoardex_value.h"
#include "models/investigation/applied_reference_range.h"
#include "models/investigation/wire_enum.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

enum class ImagingModality {
    xray, usg, ct, mri, functionalMri, spectCt, petCt, nuclearMedicine, mammography, dexa,
    fluoroscopy, angiography, other
};

template<>
struct WireEnumTraits<ImagingModality>
{
    using E = ImagingModality;
    static constexpr const char *kTypeName = "ImagingModality";
    static constexpr E kDefault = E::other;
    static constexpr std::array<WireEnumEntry<E>, 13> kEntries {{
        {E::xray, "xray", "xray"},
        {E::usg, "usg", "usg"},
        {E::ct, "ct", "ct"},
        {E::mri, "mri", "mri"},
        {E::functionalMri, "functionalMri", "functional_mri"},
        {E::spectCt, "spectCt", "spect_ct"},
        {E::petCt, "petCt", "pet_ct"},
        {E::nuclearMedicine, "nuclearMedicine", "nuclear_medicine"},
        {E::mammography, "mammography", "mammography"},
        {E::dexa, "dexa", "dexa"},
        {E::fluoroscopy, "fluoroscopy", "fluoroscopy"},
        {E::angiography, "angiography", "angiography"},
        {E::other, "other", "other"},
    }};
};

// The label under which the entry screens show a modality ("X-ray", "Ultrasound", ...).
QString imagingModalityLabel(ImagingModality modality);

class InvestigationPayload : public hoardex::HoardexStorable
{
public:
    // The JSON form; its first key (in writing order) is "type".
    virtual QJsonObject toJson() const = 0;
    // One line of the content; "—" when there is nothing to show.
    virtual QString summaryText() const = 0;
    // True when the payload carries nothing worth storing.
    virtual bool isEmpty() const = 0;
    // The value under "type" in the JSON form ("quantitative_lab", "imaging", ...).
    virtual QString jsonType() const = 0;
};

class QuantitativeLabPayload final : public InvestigationPayload
{
public:
    std::optional<double> numericValue;
    // The value exactly as entered or read.
    QString rawValueText;
    std::optional<QString> enteredUnit;
    std::optional<QString> canonicalUnit;
    std::optional<double> canonicalValue;
    std::shared_ptr<AppliedReferenceRange> referenceRangeApplied;
    // Wire text of an InvestigationFlagTier.
    QString flagTier;
    // The component of a panel; part of the result's duplicate key.
    std::optional<QString> subParameterKey;
    std::optional<QString> note;
    // No unit was entered; the system supplied it.
    bool unitInferred = false;

    QJsonObject toJson() const override;
    QString summaryText() const override;
    bool isEmpty() const override;
    QString jsonType() const override { return QStringLiteral("quantitative_lab"); }
};

class ImagingPayload final : public InvestigationPayload
{
public:
    // Wire text of an ImagingModality; JSON key "modality".
    QString modalityWire;
    std::optional<QString> bodyRegion;
    std::optional<QString> findings;
    std::optional<QString> impression;
    std::optional<QString> commentRecommendation;
    std::optional<QString> technique;

    ImagingModality modality() const { return fromWire<ImagingModality>(modalityWire); }
    QJsonObject toJson() const override;
    QString summaryText() const override;
    bool isEmpty() const override;
    QString jsonType() const override { return QStringLiteral("imaging"); }
};

class HistopathologyPayload final : public InvestigationPayload
{
public:
    std::optional<QString> specimenType;
    std::optional<QString> grossDescription;
    std::optional<QString> microscopicDescription;
    std::optional<QString> diagnosis;
    std::optional<QString> margins;
    std::optional<QString> staging;
    std::optional<QString> commentRecommendation;

    QJsonObject toJson() const override;
    QString summaryText() const override;
    bool isEmpty() const override;
    QString jsonType() const override { return QStringLiteral("histopathology"); }
};

class CytologyPayload final : public InvestigationPayload
{
public:
    std::optional<QString> specimenSite;
    std::optional<QString> adequacy;
    std::optional<QString> cellularFindings;
    std::optional<QString> diagnosis;
    std::optional<QString> reportingCategory;
    std::optional<QString> commentRecommendation;

    QJsonObject toJson() const override;
    QString summaryText() const override;
    bool isEmpty() const override;
    QString jsonType() const override { return QStringLiteral("cytology"); }
};

// One marker of an immunohistochemistry panel.
class IhcMarker final : public hoardex::HoardexStorable
{
public:
    QString markerName;
    std::optional<QString> result;
    std::optional<QString> intensity;
    std::optional<double> percentPositive;

    QJsonObject toJson() const;
    // "ER Positive 86%": name, result when not empty, rounded percentage; intensity not shown.
    QString toString() const;
};

class ImmunohistochemistryPayload final : public InvestigationPayload
{
public:
    QList<std::shared_ptr<IhcMarker>> markers;
    std::optional<QString> interpretation;
    std::optional<QString> commentRecommendation;

    QJsonObject toJson() const override;
    QString summaryText() const override;
    bool isEmpty() const override;
    QString jsonType() const override { return QStringLiteral("immunohistochemistry"); }
};

class ProcedurePayload final : public InvestigationPayload
{
public:
    std::optional<QString> procedureName;
    std::optional<QString> findings;
    std::optional<QString> impression;
    std::optional<QString> complications;
    std::optional<QString> commentRecommendation;

    QJsonObject toJson() const override;
    QString summaryText() const override;
    bool isEmpty() const override;
    QString jsonType() const override { return QStringLiteral("procedure"); }
};

// Also the placeholder of an uploaded report that waits to be read.
class GenericNotePayload final : public InvestigationPayload
{
public:
    QString text;
    std::optional<QString> note;

    QJsonObject toJson() const override;
    QString summaryText() const override;
    bool isEmpty() const override;
    QString jsonType() const override { return QStringLiteral("generic_note"); }
};

#define ORVANTA_PAYLOAD_ADAPTER(Type, Id)                                                  \
    class Type##Adapter final : public RecordAdapter<Type, Id>                             \
    {                                                                                      \
    public:                                                                                \
        std::shared_ptr<Type> read(hoardex::BinaryReader &reader) const override;         \
        void write(hoardex::BinaryWriter &writer, const Type &value) const override;      \
    };

ORVANTA_PAYLOAD_ADAPTER(QuantitativeLabPayload, record_type::kQuantitativeLabPayload)
ORVANTA_PAYLOAD_ADAPTER(ImagingPayload, record_type::kImagingPayload)
ORVANTA_PAYLOAD_ADAPTER(HistopathologyPayload, record_type::kHistopathologyPayload)
ORVANTA_PAYLOAD_ADAPTER(CytologyPayload, record_type::kCytologyPayload)
ORVANTA_PAYLOAD_ADAPTER(ImmunohistochemistryPayload, record_type::kImmunohistochemistryPayload)
ORVANTA_PAYLOAD_ADAPTER(ProcedurePayload, record_type::kProcedurePayload)
ORVANTA_PAYLOAD_ADAPTER(GenericNotePayload, record_type::kGenericNotePayload)
ORVANTA_PAYLOAD_ADAPTER(IhcMarker, record_type::kIhcMarker)

#undef ORVANTA_PAYLOAD_ADAPTER

} // namespace orvanta
