#include "widgets/clinical/sections/clinical_section_views.h"
#include "widgets/clinical/sections/section_view_parts.h"

#include "services/clinical/chief_complaint_details.h"
#include "services/clinical/clinical_section_texts.h"
#include "services/clinical/follow_up_selection.h"
#include "services/prescription/prescription_workspace_state.h"
#include "utils/json_text_form.h"
#include "widgets/clinical/sections/clinical_item_row.h"
#include "widgets/clinical/sections/clinical_note_popup.h"
#include "widgets/clinical/sections/reorderable_column.h"
#include "widgets/common/material_glyph.h"
#include "widgets/text_input/flow_layout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

using Texts = ClinicalSectionTexts;

namespace {
using Parts = SectionViewParts;
QString text(const ClinicalEntry &e, const char *key) { return Parts::text(e, key); }
QWidget *column(QVBoxLayout **layout, int spacing = 2) { return Parts::column(layout, spacing); }
} // namespace

// ---- bullet lists -----------------------------------------------------------------------------

QWidget *ClinicalSectionViews::bulletContent(Context &ctx, const QString &key, const QString &sectionText)
{
    if (sectionText.trimmed().isEmpty())
        return nullptr;
    if (!sectionText.contains(QChar(0x2022))) {
        auto *para = new QLabel(sectionText);
        para->setWordWrap(true);
        return para;
    }
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    const QStringList lines = Texts::displayLines(sectionText);
    const bool structured = key == QLatin1String("diagnosis") || key == QLatin1String("investigation");
    PrescriptionWorkspaceState *state = &ctx.state;
    ReorderableColumn *reorder = nullptr;
    if (structured) {
        reorder = new ReorderableColumn([state, key](int from, int to) { moveRow(*state, key, from, to); });
        layout->addWidget(reorder);
    }
    for (int i = 0; i < lines.size(); ++i) {
        ClinicalItemRow::Actions actions;
        actions.onRemove = [state, key, i, sectionText, structured] {
            if (!structured && key != QLatin1String("riskFactor")) {
                state->updateClinicalText(key, Texts::withoutLine(sectionText, i));
                return;
            }
            state->editClinicalData(key, [&](ClinicalData &d) {
                const QString rest = Texts::withoutLine(sectionText, i);
                if (key == QLatin1String("diagnosis")) {
                    if (d.diagnosisData && i < d.diagnosisData->size())
                        d.diagnosisData->removeAt(i);
                    d.diagnosis = rest;
                } else if (key == QLatin1String("investigation")) {
                    if (!d.investigationData)
                        d.investigationData = Texts::investigationEntriesFromText(d.investigation);
                    if (d.investigationData && i < d.investigationData->size())
                        d.investigationData->removeAt(i);
                    d.investigation = rest;
                } else if (key == QLatin1String("riskFactor")) {
                    // The entry goes with its line when the lines are the entries.
                    if (d.riskFactorData && d.riskFactorData->size() == Texts::displayLines(sectionText).size())
                        d.riskFactorData->removeAt(i);
                    d.riskFactor = rest;
                }
            });
        };
        if (structured) {
            Context card = ctx;
            auto open = ctx.openEditor;
            if (key == QLatin1String("diagnosis")) {
                actions.onTap = [card, i]() mutable { openDiagnosisCard(card, i); };
                actions.onEdit = actions.onTap;
            } else {
                actions.onTap = [open, key] { open(key, std::nullopt); };
                actions.onEdit = [card, i]() mutable { openInvestigationNoteCard(card, i); };
            }
        }
        auto *row = new ClinicalItemRow(Texts::rowText(lines[i]), ctx.accent, std::move(actions));
        if (reorder)
            reorder->addRow(row);
        else
            layout->addWidget(row);
    }
    return w;
}

void ClinicalSectionViews::moveRow(PrescriptionWorkspaceState &state, const QString &key, int from, int to)
{
    const int target = Texts::dropIndex(from, to);
    state.editClinicalData(key, [&](ClinicalData &d) {
        if (key == QLatin1String("plan") || key == QLatin1String("treatmentPlan")) {
            QString &planText = key == QLatin1String("plan") ? d.plan : d.treatmentPlan;
            QStringList entries = Texts::planEntries(planText);
            Texts::move(entries, from, target);
            planText = Texts::bulletText(entries);
        } else if (key == QLatin1String("chiefComplaint")) {
            if (!d.chiefComplaintData)
                return;
            Texts::move(*d.chiefComplaintData, from, target);
            d.chiefComplaint = ChiefComplaintDetails::summaryText(*d.chiefComplaintData);
        } else if (key == QLatin1String("diagnosis")) {
            QStringList lines = Texts::displayLines(Texts::diagnosisPreview(d));
            Texts::move(lines, from, target);
            if (d.diagnosisData)
                Texts::move(*d.diagnosisData, from, target);
            d.diagnosis = lines.join(QLatin1Char('\n'));
        } else if (key == QLatin1String("investigation")) {
            QStringList lines = Texts::displayLines(d.investigation);
            Texts::move(lines, from, target);
            if (!d.investigationData)
                d.investigationData = Texts::investigationEntriesFromText(d.investigation);
            if (d.investigationData)
                Texts::move(*d.investigationData, from, target);
            d.investigation = lines.join(QLatin1Char('\n'));
        }
    });
}

// ---- the small cards of one diagnosis or investigation ------------------------------------------

void ClinicalSectionViews::openDiagnosisCard(Context &ctx, int index)
{
    const auto &list = ctx.state.clinicalData().diagnosisData;
    if (!ctx.prefs || !list || index < 0 || index >= list->size())
        return;
    const DiagnosisEntry entry = list->at(index);
    ClinicalNotePopup::Options o;
    o.title = entry.value(QStringLiteral("name"));
    o.memoryPrefix = QStringLiteral("diagnosis_note_memory_");
    o.withQueryAndDuration = true;
    o.accent = ctx.accent;
    o.initial.note = entry.value(QStringLiteral("note"));
    o.initial.query = entry.value(QStringLiteral("query")) == QLatin1String("true");
    o.initial.amount = entry.value(QStringLiteral("timeValue"));
    const QString unit = entry.value(QStringLiteral("timeUnit"));
    o.initial.unit = unit.isEmpty() ? QStringLiteral("Days") : unit;
    PrescriptionWorkspaceState *state = &ctx.state;
    o.onSave = [state, index](const ClinicalNotePopup::Values &v) {
        state->editClinicalData(QStringLiteral("diagnosis"), [&](ClinicalData &d) {
            if (!d.diagnosisData || index >= d.diagnosisData->size())
                return;
            DiagnosisEntry &e = (*d.diagnosisData)[index];
            e.insert(QStringLiteral("query"), v.query ? QStringLiteral("true") : QStringLiteral("false"));
            e.insert(QStringLiteral("timeValue"), v.amount);
            e.insert(QStringLiteral("timeUnit"), v.unit);
            e.insert(QStringLiteral("note"), v.note);
            QStringList lines;
            for (const auto &x : *d.diagnosisData)
                lines << Texts::diagnosisStoredLine(x);
            d.diagnosis = lines.join(QLatin1Char('\n'));
        });
    };
    ClinicalNotePopup::open(ctx.anchorFor ? ctx.anchorFor(QStringLiteral("diagnosis")) : nullptr, *ctx.prefs,
                            std::move(o));
}

void ClinicalSectionViews::openInvestigationNoteCard(Context &ctx, int index)
{
    const ClinicalData &d = ctx.state.clinicalData();
    const auto list = d.investigationData ? d.investigationData : Texts::investigationEntriesFromText(d.investigation);
    if (!ctx.prefs || !list || index < 0 || index >= list->size())
        return;
    ClinicalNotePopup::Options o;
    o.title = text(list->at(index), "name");
    o.memoryPrefix = QStringLiteral("investigation_note_memory_");
    o.accent = ctx.accent;
    o.initial.note = text(list->at(index), "note");
    PrescriptionWorkspaceState *state = &ctx.state;
    o.onSave = [state, index](const ClinicalNotePopup::Values &v) {
        state->editClinicalData(QStringLiteral("investigation"), [&](ClinicalData &c) {
            if (!c.investigationData)
                c.investigationData = Texts::investigationEntriesFromText(c.investigation);
            if (!c.investigationData || index >= c.investigationData->size())
                return;
            (*c.investigationData)[index].insert(QStringLiteral("note"), v.note);
            // The one form of the text: a recorded result value stays in it.
            c.investigation = Texts::investigationText(*c.investigationData);
        });
    };
    ClinicalNotePopup::open(ctx.anchorFor ? ctx.anchorFor(QStringLiteral("investigation")) : nullptr, *ctx.prefs,
                            std::move(o));
}

// ---- history, comorbidities, systemic enquiry --------------------------------------------------

namespace {
struct HistoryRows
{
    QString text;
    QList<int> itemOfLine; // index into historyData per displayed line; empty for a legacy text
};

HistoryRows historyRows(const PrescriptionWorkspaceState &state, const QString &key, bool standalone,
                        const HistoryItems::Renderer &render)
{
    const ClinicalData &d = state.clinicalData();
    const ClinicalEntryList all = d.historyData.value_or(ClinicalEntryList{});
    ClinicalEntryList shown;
    QList<int> shownIndex;
    const bool comorbidities = key == QLatin1String("comorbidities");
    for (int i = 0; i < all.size(); ++i) {
        if (HistoryItems::isOtNote(all[i]))
            continue;
        const bool general = HistoryItems::isGeneral(all[i]);
        if ((comorbidities && !general) || (!comorbidities && standalone && general))
            continue;
        shown << all[i];
        shownIndex << i;
    }
    const auto preview = HistoryItems::preview(shown, render);
    if (!preview.text.isEmpty() || comorbidities) {
        QList<int> map;
        for (int line : preview.itemOfLine)
            map << shownIndex[line];
        return {preview.text, map};
    }
    return {d.history, {}};
}

bool isHistoryHeading(const QString &raw)
{
    const QString t = raw.trimmed();
    return t.endsWith(QLatin1Char(':')) && !t.startsWith(QChar(0x2022)) && !raw.startsWith(QLatin1String("  "));
}
} // namespace

QString ClinicalSectionViews::historyDisplay(const PrescriptionWorkspaceState &state, const QString &key,
                                             bool standalone, const HistoryItems::Renderer &render)
{
    return historyRows(state, key, standalone, render).text;
}

QWidget *ClinicalSectionViews::history(Context &ctx, const QString &key)
{
    const HistoryRows rows = historyRows(ctx.state, key, ctx.comorbiditiesStandalone, ctx.renderHistoryLine);
    const QStringList lines = Texts::displayLines(rows.text);
    if (lines.isEmpty())
        return nullptr;
    QVBoxLayout *layout;
    QWidget *w = column(&layout, 4);
    QList<QWidget *> chips;
    const auto flush = [&] {
        if (!chips.isEmpty())
            layout->addWidget(Parts::flow(chips));
        chips.clear();
    };
    PrescriptionWorkspaceState *state = &ctx.state;
    const bool standalone = ctx.comorbiditiesStandalone;
    const auto render = ctx.renderHistoryLine;
    const QString title
        = key == QLatin1String("comorbidities") ? QStringLiteral("Co-morbidities") : QStringLiteral("History");
    for (int i = 0; i < lines.size(); ++i) {
        if (isHistoryHeading(lines[i])) {
            flush();
            auto *heading = new QLabel(lines[i].trimmed());
            heading->setStyleSheet(QStringLiteral("font-weight:700;"));
            layout->addWidget(heading);
            continue;
        }
        const int item = i < rows.itemOfLine.size() ? rows.itemOfLine[i] : -1;
        const QString legacy = rows.text;
        auto remove = [state, item, i, legacy, standalone, render] {
            state->editClinicalData(QStringLiteral("history"), [&](ClinicalData &d) {
                if (item >= 0 && d.historyData && item < d.historyData->size()) {
                    d.historyData->removeAt(item); // that entry only, never its look-alikes
                    ClinicalEntryList shown;
                    for (const auto &e : HistoryItems::withoutOtNotes(*d.historyData))
                        if (!standalone || !HistoryItems::isGeneral(e))
                            shown << e;
                    d.history = HistoryItems::preview(shown, render).text;
                } else {
                    d.history = Texts::withoutLine(legacy, i);
                }
            });
        };
        auto open = ctx.openEditor;
        chips << Parts::chip(
            Texts::rowText(lines[i]), ctx.accent, [open, key] { open(key, std::nullopt); }, remove);
    }
    flush();
    Q_UNUSED(title);
    return w;
}

QWidget *ClinicalSectionViews::systemicEnquiry(Context &ctx)
{
    const auto &data = ctx.state.clinicalData().systemicEnquiryData;
    if (!data || data->isEmpty())
        return nullptr;
    QList<QWidget *> chips;
    PrescriptionWorkspaceState *state = &ctx.state;
    for (int i = 0; i < data->size(); ++i) {
        const ClinicalEntry &e = (*data)[i];
        auto remove = [state, i] {
            state->editClinicalData(QStringLiteral("systemicEnquiry"), [&](ClinicalData &d) {
                if (!d.systemicEnquiryData || i >= d.systemicEnquiryData->size())
                    return;
                d.systemicEnquiryData->removeAt(i);
                QStringList lines;
                for (const auto &x : *d.systemicEnquiryData)
                    lines << Texts::nameWithNote(text(x, "name"), text(x, "note"));
                d.systemicEnquiry = Texts::bulletText(lines);
            });
        };
        auto open = ctx.openEditor;
        chips << Parts::chip(
            Texts::nameWithNote(text(e, "name"), text(e, "note")), ctx.accent,
            [open] { open(QStringLiteral("systemicEnquiry"), std::nullopt); }, remove);
    }
    return Parts::flow(chips);
}

// ---- chief complaint, plans, operation notes -------------------------------------------------------

QWidget *ClinicalSectionViews::chiefComplaintDetails(Context &ctx)
{
    const ClinicalEntryList list = ctx.state.clinicalData().chiefComplaintData.value_or(ClinicalEntryList{});
    QVBoxLayout *layout;
    QWidget *w = column(&layout, 4);
    w->setObjectName(QStringLiteral("chiefComplaintDetails"));
    const bool open = ctx.detailsExpanded && *ctx.detailsExpanded;
    auto *toggle = new QPushButton((open ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + QObject::tr("Details"));
    toggle->setObjectName(QStringLiteral("detailsToggle"));
    toggle->setFlat(true);
    toggle->setStyleSheet(QStringLiteral("QPushButton{text-align:left;font-weight:600;border:none;padding:2px;}"));
    bool *expanded = ctx.detailsExpanded;
    auto refresh = ctx.refreshChiefComplaint;
    QObject::connect(toggle, &QPushButton::clicked, toggle, [expanded, refresh] {
        if (expanded)
            *expanded = !*expanded;
        if (refresh)
            refresh();
    });
    layout->addWidget(toggle);
    if (!open)
        return w;
    PrescriptionWorkspaceState *state = &ctx.state;
    auto openEditor = ctx.openEditor;
    for (int i = 0; i < list.size(); ++i) {
        const QStringList lines = ChiefComplaintDetails::lines(list[i]);
        if (lines.isEmpty())
            continue;
        ClinicalItemRow::Actions actions;
        actions.onEdit
            = [openEditor, i] { openEditor(QStringLiteral("chiefComplaintItem:") + QString::number(i), std::nullopt); };
        actions.onRemove = [state, i] { // clears the details, keeps the complaint
            state->editClinicalData(QStringLiteral("chiefComplaint"), [&](ClinicalData &d) {
                if (!d.chiefComplaintData || i >= d.chiefComplaintData->size())
                    return;
                ChiefComplaintDetails::clearDetailsKeepSymptom((*d.chiefComplaintData)[i]);
                d.chiefComplaint = ChiefComplaintDetails::summaryText(*d.chiefComplaintData);
            });
        };
        auto *block
            = new ClinicalItemRow(text(list[i], "name") + QStringLiteral("\n• ") + lines.join(QStringLiteral("\n• ")),
                                  ctx.accent, std::move(actions));
        block->setObjectName(QStringLiteral("complaintDetails"));
        layout->addWidget(block);
    }
    return w;
}

QWidget *ClinicalSectionViews::chiefComplaint(Context &ctx)
{
    const ClinicalData &d = ctx.state.clinicalData();
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    PrescriptionWorkspaceState *state = &ctx.state;
    if (d.chiefComplaintData && !d.chiefComplaintData->isEmpty()) {
        auto *reorder = new ReorderableColumn(
            [state](int from, int to) { moveRow(*state, QStringLiteral("chiefComplaint"), from, to); });
        layout->addWidget(reorder);
        for (int i = 0; i < d.chiefComplaintData->size(); ++i) {
            const ClinicalEntry &e = (*d.chiefComplaintData)[i];
            ClinicalItemRow::Actions actions;
            auto open = ctx.openEditor;
            actions.onTap
                = [open, i] { open(QStringLiteral("chiefComplaintItem:") + QString::number(i), std::nullopt); };
            actions.onRemove = [state, i] {
                state->editClinicalData(QStringLiteral("chiefComplaint"), [&](ClinicalData &c) {
                    if (!c.chiefComplaintData || i >= c.chiefComplaintData->size())
                        return;
                    c.chiefComplaintData->removeAt(i);
                    c.chiefComplaint = ChiefComplaintDetails::listText(*c.chiefComplaintData);
                });
            };
            const QVariantMap detail = e.value(QStringLiteral("symptomDetail")).toMap();
            QString duration = ChiefComplaintDetails::inlineSummary(
                text(detail, "customContext"), text(detail, "durationNumber"), text(detail, "durationUnit"));
            if (duration.isEmpty())
                duration = QString(text(e, "value") + QLatin1Char(' ') + text(e, "duration")).trimmed();
            const QString summary
                = duration.isEmpty() ? text(e, "name") : text(e, "name") + QStringLiteral(" — ") + duration;
            reorder->addRow(new ClinicalItemRow(summary.trimmed(), ctx.accent, std::move(actions)));
        }
        layout->addWidget(chiefComplaintDetails(ctx));
        return w;
    }
    if (d.chiefComplaint.trimmed().isEmpty()) {
        delete w;
        return nullptr;
    }
    if (!d.chiefComplaint.contains(QStringLiteral("\n•"))) {
        layout->addWidget(new QLabel(d.chiefComplaint));
        return w;
    }
    for (const QString &part : d.chiefComplaint.split(QStringLiteral("\n•"))) {
        if (part.trimmed().isEmpty())
            continue;
        auto *line = new QLabel(QStringLiteral("•  ") + Texts::rowText(part));
        line->setStyleSheet(QStringLiteral("font-size:15px;font-weight:500;"));
        layout->addWidget(line);
    }
    return w;
}

} // namespace orvanta
