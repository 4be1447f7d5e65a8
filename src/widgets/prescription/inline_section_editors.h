#pragma once
// What the workspace needs of the section editors it shows inside its own layout (docked
// beside the clinical column or filling the expanded host): one editor per section, built from
// a request that carries what it starts from and the callbacks its changes go to. The editors
// belong to their sections' pickers; until those exist the program shows plain stand-ins and
// tests hand fakes.

#include "services/clinical/plan_investigation_bridge.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class QWidget;

namespace orvanta {

enum class InlineEditorKind {
    chiefComplaint,
    // One complaint of the list.
    complaintItem,
    history,
    comorbidities,
    diagnosis,
    investigation,
    systemicEnquiry,
    examination,
    followUp,
    referral,
    plan,
    treatmentPlan,
    otNote,
    riskFactor,
    notes
};

struct InlineEditorRequest
{
    InlineEditorKind kind = InlineEditorKind::notes;
    // The open section key, suffix included ("chiefComplaintItem:1").
    QString sectionKey;
    // What the editor starts from, in the shape it hands back on change: a list of item maps;
    // one complaint's map; the examination map; the plan or notes text; the follow-up items
    // (string list); the referral selections as ReferralSelection::encodeList.
    QVariant seed;
    // Details the editor shows: "patientId", "patientName", "patientAge", "patientGender",
    // "medicineGenerics", "comorbiditiesStandalone", "chiefComplaints", "history",
    // "diagnoses", "title", "followUpValue", "investigationSeed", "patientHeight",
    // "patientWeight" (each only where its editor uses it).
    QVariantMap context;
    // The complaint or operation note to edit, or the complaint to open on.
    std::optional<int> index;

    // Every change, with the whole new value.
    std::function<void(const QVariant &)> onChange;
    std::function<void()> onClose;
    // The panel width the editor wants (chief complaints, history, comorbidities).
    std::function<void(int)> onWidth;
    // The follow-up date as the picker encodes it.
    std::function<void(const QString &)> onDate;
    // The tests linked to the chosen plans; the answer is what the editor reports.
    std::function<PlanInvestigationBridge::Result(const QStringList &)> onTests;
    // The investigation editor's move to past reports.
    std::function<void(const QVariantMap &)> onMoveToReport;
};

class InlineSectionEditors
{
public:
    virtual ~InlineSectionEditors() = default;
    // The editor, owned by `parent`; null when there is none for the kind.
    virtual QWidget *make(InlineEditorRequest request, QWidget *parent) = 0;
};

} // namespace orvanta
