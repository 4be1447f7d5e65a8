#pragma once
// A compact, budget-trimmed digest of one patient's record, built for AI prompts. The
// clinical context service keeps it in the box "clinical_context_cache" under
// "<patient id>|<history depth>|en" and treats it as fresh for 30 minutes.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvanta {

class ClinicalContextSnapshot : public hoardex::HoardexObject
{
public:
    ClinicalContextSnapshot(QString patientId, QString demographics, QStringList activeProblems,
                            QStringList recentDiagnoses, QStringList recentInvestigations,
                            QStringList recentMedicines, QStringList allergies, QStringList flags,
                            QDateTime builtAt, qint64 tokenEstimate, QString locale)
        : patientId(std::move(patientId)), demographics(std::move(demographics)),
          activeProblems(std::move(activeProblems)), recentDiagnoses(std::move(recentDiagnoses)),
          recentInvestigations(std::move(recentInvestigations)), recentMedicines(std::move(recentMedicines)),
          allergies(std::move(allergies)), flags(std::move(flags)), builtAt(std::move(builtAt)),
          tokenEstimate(tokenEstimate), locale(std::move(locale))
    {
    }

    // No patient, no lists, built now, 0 tokens, locale "en": what the prompt builders use
    // when no snapshot can be built.
    static std::shared_ptr<ClinicalContextSnapshot> empty();

    QString patientId;
    QString demographics;
    // At most the first five recent diagnoses.
    QStringList activeProblems;
    QStringList recentDiagnoses;
    QStringList recentInvestigations;
    QStringList recentMedicines;
    QStringList allergies;
    QStringList flags;
    QDateTime builtAt;
    // Characters of the demographics and every list entry joined by blanks, divided by 4,
    // rounded up.
    qint64 tokenEstimate = 0;
    QString locale;

    // The prompt-template variables: "patientId", "demographics", the five lists joined by
    // "; ", "flags" joined by ", ", and "locale".
    QMap<QString, QString> toTemplateVars() const;
};

// Eleven fields in the order of the members above; all required.
class ClinicalContextSnapshotAdapter final
    : public RecordAdapter<ClinicalContextSnapshot, record_type::kClinicalContextSnapshot>
{
public:
    std::shared_ptr<ClinicalContextSnapshot> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ClinicalContextSnapshot &value) const override;
};

} // namespace orvanta
