#include "widgets/prescription/inline_clinical_popup_host.h"

#include "models/referral/referral_selection.h"
#include "services/clinical/history_items.h"
#include "services/prescription/inline_section_binding.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_panel_state.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"

#include <QPointer>
#include <QWidget>

namespace orvanta {

namespace isb = inline_section_binding;

namespace {

const QString kComplaintItem = QStringLiteral("chiefComplaintItem:");
const QString kOtNoteItem = QStringLiteral("otNoteItem:");

QVariantList toVariant(const ClinicalEntryList &list)
{
    QVariantList out;
    for (const auto &e : list)
        out.append(e);
    return out;
}

ClinicalEntryList toEntries(const QVariant &v)
{
    ClinicalEntryList out;
    for (const QVariant &e : v.toList())
        out.append(e.toMap());
    return out;
}

QVariantList toVariant(const QList<DiagnosisEntry> &list)
{
    QVariantList out;
    for (const auto &e : list) {
        QVariantMap m;
        for (auto it = e.begin(); it != e.end(); ++it)
            m.insert(it.key(), it.value());
        out.append(m);
    }
    return out;
}

QStringList medicineGenerics(const PrescriptionWorkspaceState &state)
{
    QStringList out;
    for (const auto &m : state.medicines())
        if (!m.genericName.trimmed().isEmpty())
            out.append(m.genericName);
    return out;
}

QWidget *emptyBox(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("inlineClinicalPopupEmpty"));
    box->setFixedSize(0, 0);
    return box;
}

} // namespace

std::optional<InlineEditorKind> InlineClinicalPopupHost::kindFor(const QString &key)
{
    using K = InlineEditorKind;
    if (key.startsWith(kComplaintItem))
        return K::complaintItem;
    if (key.startsWith(kOtNoteItem))
        return K::otNote;
    static const QHash<QString, K> kinds{{"chiefComplaint", K::chiefComplaint},
                                         {"history", K::history},
                                         {"comorbidities", K::comorbidities},
                                         {"diagnosis", K::diagnosis},
                                         {"investigation", K::investigation},
                                         {"systemicEnquiry", K::systemicEnquiry},
                                         {"examination", K::examination},
                                         {"followUp", K::followUp},
                                         {"referral", K::referral},
                                         {"plan", K::plan},
                                         {"otNote", K::otNote},
                                         {"treatmentPlan", K::treatmentPlan},
                                         {"riskFactor", K::riskFactor},
                                         {"notes", K::notes}};
    const auto it = kinds.find(key);
    return it == kinds.end() ? std::nullopt : std::optional(*it);
}

QWidget *InlineClinicalPopupHost::build(const Deps &deps, const QString &key, QWidget *parent)
{
    const auto kind = kindFor(key);
    if (!kind)
        return emptyBox(parent);
    if (*kind == InlineEditorKind::complaintItem
        && !isb::complaintItemIndex(key, deps.state.clinicalData().chiefComplaintData))
        return emptyBox(parent);
    QWidget *editor = deps.editors.make(_request(deps, *kind, key), parent);
    return editor ? editor : emptyBox(parent);
}

InlineEditorRequest InlineClinicalPopupHost::_request(const Deps &deps, InlineEditorKind kind, const QString &key)
{
    InlineEditorRequest r;
    r.kind = kind;
    r.sectionKey = key;
    _seed(deps, r);

    QPointer<WorkspacePanelState> panel(&deps.panel);
    const isb::Close close = isb::closeFor(key);
    r.onClose = [panel, close] {
        if (panel)
            panel->closeSection(close);
    };
    if (kind == InlineEditorKind::chiefComplaint || kind == InlineEditorKind::history
        || kind == InlineEditorKind::comorbidities)
        r.onWidth = [panel](int width) {
            if (panel)
                panel->reportWidth(width);
        };
    _bindChanges(deps, r);
    return r;
}

// What each editor starts from and the details it shows.
void InlineClinicalPopupHost::_seed(const Deps &deps, InlineEditorRequest &r)
{
    using K = InlineEditorKind;
    const PrescriptionWorkspaceState &s = deps.state;
    const ClinicalData &d = s.clinicalData();
    const auto &p = s.patientInfo();
    const auto list
        = [](const std::optional<ClinicalEntryList> &l) { return l ? QVariant(toVariant(*l)) : QVariant(); };
    QVariantMap &c = r.context;
    c.insert(QStringLiteral("patientId"), p.patientId());
    c.insert(QStringLiteral("patientName"), p.name());
    switch (r.kind) {
    case K::chiefComplaint:
        r.seed = list(d.chiefComplaintData);
        r.index = deps.panel.focusedItemIndex();
        break;
    case K::complaintItem: {
        r.index = isb::complaintItemIndex(r.sectionKey, d.chiefComplaintData);
        const QVariantMap item = d.chiefComplaintData->at(*r.index);
        r.seed = item;
        const QVariant name = item.value(QStringLiteral("name"));
        c.insert(QStringLiteral("title"), name.isNull() ? QStringLiteral("Chief Complaint") : name.toString());
        break;
    }
    case K::history:
        r.seed = list(d.historyData);
        c.insert(QStringLiteral("medicineGenerics"), medicineGenerics(s));
        c.insert(QStringLiteral("comorbiditiesStandalone"), deps.comorbiditiesStandalone);
        break;
    case K::comorbidities:
        r.seed = toVariant(isb::comorbiditySeed(d));
        c.insert(QStringLiteral("medicineGenerics"), medicineGenerics(s));
        break;
    case K::diagnosis:
    case K::investigation:
        r.seed = r.kind == K::diagnosis ? (d.diagnosisData ? QVariant(toVariant(*d.diagnosisData)) : QVariant())
                                        : list(d.investigationData);
        c.insert(QStringLiteral("chiefComplaints"), s.chiefComplaintNames());
        c.insert(QStringLiteral("history"), s.historyLines());
        if (r.kind == K::investigation) {
            c.insert(QStringLiteral("diagnoses"), s.diagnosisNames());
            c.insert(QStringLiteral("investigationSeed"), list(deps.panel.investigationSeed()));
        }
        break;
    case K::systemicEnquiry:
        r.seed = list(d.systemicEnquiryData);
        break;
    case K::riskFactor:
        r.seed = list(d.riskFactorData);
        break;
    default:
        _seedSideSections(deps, r);
        break;
    }
}

// The examination, follow-up, referral, plans, operation notes and special notes.
void InlineClinicalPopupHost::_seedSideSections(const Deps &deps, InlineEditorRequest &r)
{
    using K = InlineEditorKind;
    const PrescriptionWorkspaceState &s = deps.state;
    const ClinicalData &d = s.clinicalData();
    const auto &p = s.patientInfo();
    QVariantMap &c = r.context;
    switch (r.kind) {
    case K::examination:
        r.seed = d.examinationData ? QVariant(*d.examinationData) : QVariant();
        c.insert(QStringLiteral("patientAge"), p.age());
        c.insert(QStringLiteral("patientGender"), p.gender());
        if (deps.patients && !p.patientId().isEmpty()) {
            if (const auto h = deps.patients->height(p.patientId()))
                c.insert(QStringLiteral("patientHeight"), *h);
            if (const auto w = deps.patients->weight(p.patientId()))
                c.insert(QStringLiteral("patientWeight"), *w);
        }
        break;
    case K::followUp:
        r.seed = s.followUpItems();
        c.insert(QStringLiteral("followUpValue"),
                 s.followUpDateString() ? QVariant(*s.followUpDateString()) : QVariant());
        break;
    case K::referral:
        r.seed = ReferralSelection::encodeList(s.referralSelections());
        break;
    case K::plan:
        r.seed = d.plan;
        break;
    case K::treatmentPlan:
        r.seed = d.treatmentPlan;
        break;
    case K::otNote: {
        r.seed = toVariant(HistoryItems::otNotesOf(d.historyData.value_or(ClinicalEntryList{})));
        bool ok = false;
        const int n = r.sectionKey.mid(kOtNoteItem.size()).toInt(&ok);
        if (r.sectionKey.startsWith(kOtNoteItem) && ok)
            r.index = n;
        break;
    }
    case K::notes:
        r.seed = d.notes;
        break;
    default:
        break;
    }
}

// The list sections here; the others apart.
void InlineClinicalPopupHost::_bindChanges(const Deps &deps, InlineEditorRequest &r)
{
    using K = InlineEditorKind;
    QPointer<PrescriptionWorkspaceState> state(&deps.state);
    QPointer<WorkspacePanelState> panel(&deps.panel);
    switch (r.kind) {
    case K::complaintItem:
        _bindComplaintItem(deps, r);
        return;
    case K::followUp:
    case K::referral:
    case K::plan:
    case K::treatmentPlan:
        _bindSideSections(deps, r);
        return;
    case K::examination:
    case K::otNote:
    case K::notes:
        _bindRecords(deps, r);
        return;
    default:
        break;
    }
    const QString key = r.kind == K::chiefComplaint ? QStringLiteral("chiefComplaint") : r.sectionKey;
    const bool standalone = deps.comorbiditiesStandalone;
    const HistoryTextBuilder *history = deps.history;
    const bool grouping = deps.historyGroupSubheadings;
    r.onChange = [state, panel, key, standalone, history, grouping](const QVariant &v) {
        if (!state)
            return;
        const ClinicalEntryList items = toEntries(v);
        isb::applyItems(*state, key, items, standalone, history, grouping);
        if (key == QLatin1String("investigation") && panel)
            panel->setInvestigationSeed(items);
    };
    if (r.kind == K::investigation)
        r.onMoveToReport = [state](const QVariantMap &entry) {
            if (state)
                state->addInvestigationToReport(entry);
        };
}

// The examination, the operation notes and the special notes.
void InlineClinicalPopupHost::_bindRecords(const Deps &deps, InlineEditorRequest &r)
{
    using K = InlineEditorKind;
    QPointer<PrescriptionWorkspaceState> state(&deps.state);
    switch (r.kind) {
    case K::examination:
        r.onChange = [state](const QVariant &v) {
            if (!state)
                return;
            const QVariantMap exam = v.toMap();
            state->editClinicalData(QStringLiteral("examination"),
                                    [&exam](ClinicalData &c) { c.examinationData = exam; });
            state->updateClinicalText(QStringLiteral("examination"), exam.value(QStringLiteral("preview")).toString());
        };
        break;
    case K::otNote:
        r.onChange = [state](const QVariant &v) {
            if (!state)
                return;
            const ClinicalEntryList notes = toEntries(v);
            state->editClinicalData(QStringLiteral("otNote"), [&notes](ClinicalData &c) {
                c.historyData = HistoryItems::withoutOtNotes(c.historyData.value_or(ClinicalEntryList{})) + notes;
                c.otNotes = HistoryItems::otNotePreview(*c.historyData);
            });
        };
        break;
    case K::notes:
        r.onChange = [state](const QVariant &v) {
            if (state)
                state->editClinicalData(QStringLiteral("notes"),
                                        [text = v.toString()](ClinicalData &c) { c.notes = text; });
        };
        break;
    default:
        break;
    }
}

void InlineClinicalPopupHost::_bindComplaintItem(const Deps &deps, InlineEditorRequest &r)
{
    QPointer<PrescriptionWorkspaceState> state(&deps.state);
    const int index = *r.index;
    r.onChange = [state, index](const QVariant &v) {
        if (!state)
            return;
        const QVariantMap edited = v.toMap();
        state->editClinicalData(QStringLiteral("chiefComplaint"), [&](ClinicalData &c) {
            // The list may have changed under an open editor: only a complaint still there.
            if (!c.chiefComplaintData || index >= c.chiefComplaintData->size())
                return;
            (*c.chiefComplaintData)[index] = edited;
            c.chiefComplaint = isb::displayText(*c.chiefComplaintData, isb::LineFormat::complaintItem);
        });
    };
}

void InlineClinicalPopupHost::_bindSideSections(const Deps &deps, InlineEditorRequest &r)
{
    using K = InlineEditorKind;
    QPointer<PrescriptionWorkspaceState> state(&deps.state);
    QPointer<WorkspacePanelState> panel(&deps.panel);
    if (r.kind == K::followUp) {
        r.onChange = [state](const QVariant &v) {
            if (state)
                state->setFollowUpItems(v.toStringList());
        };
        r.onDate = [state, clock = deps.clock](const QString &value) {
            if (!state)
                return;
            if (value.isEmpty()) {
                state->setFollowUpDate(std::nullopt, std::nullopt);
                return;
            }
            state->setFollowUpDate(PrescriptionWorkspaceState::parseFollowUpDateString(value, clock()), value);
        };
    } else if (r.kind == K::referral) {
        r.onChange = [state](const QVariant &v) {
            if (state)
                state->setReferralSelections(ReferralSelection::decodeList(v.toString()));
        };
    } else {
        const QString key = r.kind == K::plan ? QStringLiteral("plan") : QStringLiteral("treatmentPlan");
        r.onChange = [state, key](const QVariant &v) {
            if (state)
                state->updateClinicalText(key, isb::planText(v.toStringList()));
        };
        r.onTests = [state, panel](const QStringList &tests) -> PlanInvestigationBridge::Result {
            if (!state)
                return {};
            auto result = isb::addPlanTests(*state, tests);
            if (!result.added.isEmpty() && panel)
                panel->setInvestigationSeed(state->clinicalData().investigationData);
            return result;
        };
    }
}

} // namespace orvanta
