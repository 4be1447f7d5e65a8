#pragma once
// The editor of the open clinical section when the workspace shows it inside its own layout:
// which editor a section key opens, what it starts from (the prescription as it is now), where
// each change is written (through the workspace state, by the inline binding rules) and how
// its closing resets the open-section state.
//
// Stateless: every call builds a new editor seeded from the current prescription; where and
// how large it sits is the caller's business. The callbacks handed to an editor hold the state
// and the panel weakly, so an editor outliving the workspace writes nothing.

#include "widgets/prescription/inline_section_editors.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace orvanta {

class ClinicalPatientRecords;
class HistoryTextBuilder;
class PrescriptionWorkspaceState;
class WorkspacePanelState;

class InlineClinicalPopupHost
{
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        WorkspacePanelState &panel;
        InlineSectionEditors &editors;
        // The patient's stored height and weight for the examination; none when null.
        ClinicalPatientRecords *patients = nullptr;
        // The history text; one bullet per item name when null.
        const HistoryTextBuilder *history = nullptr;
        bool comorbiditiesStandalone = false;
        bool historyGroupSubheadings = true;
        // Relative follow-up values count from here.
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    // The section a key opens: "chiefComplaintItem:" + n, "chiefComplaint", "history",
    // "comorbidities", "diagnosis", "investigation", "systemicEnquiry", "examination",
    // "followUp", "referral", "plan", "otNote" or "otNoteItem:" + n, "treatmentPlan",
    // "riskFactor", "notes"; none for any other key.
    static std::optional<InlineEditorKind> kindFor(const QString &key);

    // The editor for `key`, owned by `parent`; an empty box of no size (objectName
    // "inlineClinicalPopupEmpty") for a key without an editor or a complaint that is not there.
    static QWidget *build(const Deps &deps, const QString &key, QWidget *parent);

private:
    static InlineEditorRequest _request(const Deps &deps, InlineEditorKind kind, const QString &key);
    static void _seed(const Deps &deps, InlineEditorRequest &r);
    static void _seedSideSections(const Deps &deps, InlineEditorRequest &r);
    static void _bindChanges(const Deps &deps, InlineEditorRequest &r);
    static void _bindRecords(const Deps &deps, InlineEditorRequest &r);
    static void _bindComplaintItem(const Deps &deps, InlineEditorRequest &r);
    static void _bindSideSections(const Deps &deps, InlineEditorRequest &r);
};

} // namespace orvanta
