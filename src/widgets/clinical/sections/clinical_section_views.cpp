#include "widgets/clinical/sections/clinical_section_views.h"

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

QString text(const ClinicalEntry &e, const char *key)
{
    return lenient::textOrEmpty(e.value(QLatin1String(key)));
}

QWidget *column(QVBoxLayout **layout, int spacing = 2)
{
    auto *w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return w;
}

// A pill with a dot in the accent, the label and a remove cross; a tap elsewhere opens.
QWidget *chip(const QString &label, const QColor &accent, std::function<void()> onTap, std::function<void()> onRemove)
{
    auto *pill = new QFrame;
    pill->setObjectName(QStringLiteral("clinicalChip"));
    pill->setMaximumWidth(220);
    QColor border = accent;
    border.setAlphaF(0.35f);
    pill->setStyleSheet(QStringLiteral("#clinicalChip{border:1px solid %1;border-radius:11px;background:palette(base);}"
                                       "#clinicalChip:hover{border-color:#EF4444;background:#FEF2F2;}")
                            .arg(border.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 0, 2, 0);
    row->setSpacing(4);
    auto *dot = new QLabel(QStringLiteral("●"), pill);
    dot->setStyleSheet(QStringLiteral("color:%1;font-size:8px;").arg(accent.name()));
    auto *name = new QPushButton(label, pill);
    name->setObjectName(QStringLiteral("chipLabel"));
    name->setFlat(true);
    name->setCursor(Qt::PointingHandCursor);
    name->setStyleSheet(QStringLiteral("QPushButton{font-weight:700;font-size:12px;border:none;text-align:left;padding:0 2px;"
                                       "min-height:0;background:transparent;color:palette(window-text);}"));
    QObject::connect(name, &QPushButton::clicked, pill, [onTap] {
        if (onTap)
            onTap();
    });
    auto *remove = new QToolButton(pill);
    remove->setObjectName(QStringLiteral("removeButton"));
    remove->setAutoRaise(true);
    remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 12, QColor(0xFF9E9E9E)));
    QObject::connect(remove, &QToolButton::clicked, pill, [onRemove] { onRemove(); });
    row->addWidget(dot);
    row->addWidget(name, 1);
    row->addWidget(remove);
    return pill;
}

QWidget *flow(const QList<QWidget *> &items)
{
    auto *w = new QWidget;
    auto *layout = new FlowLayout(w, 4);
    for (QWidget *i : items)
        layout->addWidget(i);
    return w;
}

QWidget *railChip(const QString &glyph, const QString &label, bool empty, const QColor &accent, std::function<void()> onTap)
{
    auto *b = new QPushButton(MaterialGlyph::icon(glyph, 16, accent), label);
    b->setObjectName(QStringLiteral("railChip"));
    b->setCursor(Qt::PointingHandCursor);
    QColor border = accent;
    border.setAlphaF(0.35f);
    b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:4px 8px;border:1px solid %1;border-radius:6px;"
                                    "background:palette(base);color:%2;}")
                         .arg(border.name(QColor::HexArgb), empty ? QStringLiteral("#9E9E9E")
                                                                  : QStringLiteral("palette(window-text)")));
    QObject::connect(b, &QPushButton::clicked, b, [onTap] { onTap(); });
    return b;
}

QStringList noteLines(const QString &notes)
{
    QStringList out;
    for (const QString &l : notes.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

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

namespace {
QString complaintSummaryText(const ClinicalEntryList &list)
{
    QStringList lines;
    for (const auto &e : list) {
        const QString duration = QString(text(e, "value") + QLatin1Char(' ') + text(e, "duration")).trimmed();
        lines << (duration.isEmpty() ? text(e, "name") : text(e, "name") + QStringLiteral(" — ") + duration);
    }
    return Texts::bulletText(lines);
}
} // namespace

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
            d.chiefComplaint = complaintSummaryText(*d.chiefComplaintData);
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
    QList<int> itemOfLine;  // index into historyData per displayed line; empty for a legacy text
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
            layout->addWidget(flow(chips));
        chips.clear();
    };
    PrescriptionWorkspaceState *state = &ctx.state;
    const bool standalone = ctx.comorbiditiesStandalone;
    const auto render = ctx.renderHistoryLine;
    const QString title = key == QLatin1String("comorbidities") ? QStringLiteral("Co-morbidities") : QStringLiteral("History");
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
                    d.historyData->removeAt(item);  // that entry only, never its look-alikes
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
        chips << chip(Texts::rowText(lines[i]), ctx.accent, [open, key] { open(key, std::nullopt); }, remove);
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
        chips << chip(Texts::nameWithNote(text(e, "name"), text(e, "note")), ctx.accent,
                      [open] { open(QStringLiteral("systemicEnquiry"), std::nullopt); }, remove);
    }
    return flow(chips);
}

// ---- chief complaint, plans, operation notes -------------------------------------------------------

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
            actions.onTap = [open, i] { open(QStringLiteral("chiefComplaintItem:") + QString::number(i), std::nullopt); };
            actions.onRemove = [state, i] {
                state->editClinicalData(QStringLiteral("chiefComplaint"), [&](ClinicalData &c) {
                    if (!c.chiefComplaintData || i >= c.chiefComplaintData->size())
                        return;
                    c.chiefComplaintData->removeAt(i);
                    QStringList lines;
                    for (const auto &x : *c.chiefComplaintData) {
                        QString line = text(x, "name");
                        if (!text(x, "value").isEmpty())
                            line += QStringLiteral(" - ") + text(x, "value");
                        if (!text(x, "note").isEmpty())
                            line += QStringLiteral(" (") + text(x, "note") + QLatin1Char(')');
                        lines << line;
                    }
                    c.chiefComplaint = Texts::bulletText(lines);
                });
            };
            const QString summary = text(e, "value").isEmpty()
                                        ? text(e, "name")
                                        : text(e, "name") + QStringLiteral(" — ") + text(e, "value") + QLatin1Char(' ') +
                                              text(e, "duration");
            reorder->addRow(new ClinicalItemRow(summary.trimmed(), ctx.accent, std::move(actions)));
        }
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

QWidget *ClinicalSectionViews::plan(Context &ctx, const QString &key)
{
    const ClinicalData &d = ctx.state.clinicalData();
    const QString planText = key == QLatin1String("treatmentPlan") ? d.treatmentPlan : d.plan;
    const QStringList entries = Texts::planEntries(planText);
    if (entries.isEmpty())
        return nullptr;
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    PrescriptionWorkspaceState *state = &ctx.state;
    const QString word = key == QLatin1String("treatmentPlan") ? QStringLiteral("treatment plan") : QStringLiteral("plan");
    if (entries.size() >= 2) {
        auto *clear = new QPushButton(QObject::tr("Clear all"));
        clear->setObjectName(QStringLiteral("clearPlan"));
        clear->setFlat(true);
        clear->setStyleSheet(QStringLiteral("color:#DC2626;"));
        auto confirm = ctx.confirm;
        const int count = int(entries.size());
        QObject::connect(clear, &QPushButton::clicked, w, [state, key, word, confirm, count] {
            const QString message = QStringLiteral("Remove all %1 %2 lines?").arg(count).arg(word);
            if (confirm && confirm(message, QStringLiteral("Clear ") + word + QLatin1Char('?'), QObject::tr("Clear all")))
                state->updateClinicalText(key, QString());
        });
        layout->addWidget(clear, 0, Qt::AlignRight);
    }
    auto *reorder = new ReorderableColumn([state, key](int from, int to) { moveRow(*state, key, from, to); });
    layout->addWidget(reorder);
    for (int i = 0; i < entries.size(); ++i) {
        ClinicalItemRow::Actions actions;
        actions.onRemove = [state, key, i] {
            const ClinicalData &now = state->clinicalData();
            QStringList current = Texts::planEntries(key == QLatin1String("treatmentPlan") ? now.treatmentPlan : now.plan);
            if (i >= current.size())
                return;
            current.removeAt(i);
            state->updateClinicalText(key, Texts::bulletText(current));
        };
        actions.onTap = [state, key, i, reorder] { editPlanLine(*state, key, i, reorder->window()); };
        actions.onEdit = actions.onTap;
        const QString shown = ctx.showPlanBanglaLines ? entries[i] : entries[i].section(QLatin1Char('\n'), 0, 0).trimmed();
        reorder->addRow(new ClinicalItemRow(shown, ctx.accent, std::move(actions)));
    }
    return w;
}

void ClinicalSectionViews::editPlanLine(PrescriptionWorkspaceState &state, const QString &key, int index, QWidget *parent)
{
    const auto entriesNow = [&state, key] {
        const ClinicalData &d = state.clinicalData();
        return Texts::planEntries(key == QLatin1String("treatmentPlan") ? d.treatmentPlan : d.plan);
    };
    const QStringList entries = entriesNow();
    if (index < 0 || index >= entries.size())
        return;
    const QString word = key == QLatin1String("treatmentPlan") ? QStringLiteral("treatment plan") : QStringLiteral("plan");
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("editPlanLineDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Edit ") + word + QStringLiteral(" line"));
    auto *column = new QVBoxLayout(dialog);
    auto *field = new QPlainTextEdit(entries[index], dialog);  // continuation lines included
    field->setObjectName(QStringLiteral("planLineField"));
    column->addWidget(field);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *remove = buttons->addButton(QObject::tr("Delete"), QDialogButtonBox::DestructiveRole);
    buttons->addButton(QObject::tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *save = buttons->addButton(QObject::tr("Save"), QDialogButtonBox::AcceptRole);
    remove->setObjectName(QStringLiteral("deleteButton"));
    save->setObjectName(QStringLiteral("saveButton"));
    column->addWidget(buttons);
    PrescriptionWorkspaceState *s = &state;
    // Each action re-reads the entries: the text may have changed while the dialog was open.
    const auto write = [s, key, index, entriesNow](std::optional<QString> replacement) {
        QStringList now = entriesNow();
        if (index >= now.size())
            return;
        if (replacement && !replacement->isEmpty())
            now[index] = *replacement;
        else
            now.removeAt(index);
        s->updateClinicalText(key, Texts::bulletText(now));
    };
    QObject::connect(remove, &QPushButton::clicked, dialog, [dialog, write] {
        dialog->close();
        write(std::nullopt);
    });
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, field, write] {
        const QString text = field->toPlainText().trimmed();
        dialog->close();
        write(text);
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    dialog->open();
    field->setFocus();
}

QWidget *ClinicalSectionViews::otNotes(Context &ctx)
{
    const ClinicalEntryList notes = HistoryItems::otNotesOf(ctx.state.clinicalData().historyData.value_or(ClinicalEntryList{}));
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    PrescriptionWorkspaceState *state = &ctx.state;
    int shown = 0;
    for (int i = 0; i < notes.size(); ++i) {
        const QString procedure = lenient::textOrEmpty(notes[i].value("details").toMap().value("ot_procedure")).trimmed();
        const QString name = text(notes[i], "name").trimmed();
        if (procedure.isEmpty() || name.isEmpty())
            continue;
        ClinicalItemRow::Actions actions;
        auto open = ctx.openEditor;
        actions.onTap = [open, i] { open(QStringLiteral("otNoteItem:") + QString::number(i), std::nullopt); };
        auto confirm = ctx.confirm;
        actions.onRemove = [state, i, name, confirm] {
            const QString message = QStringLiteral("Remove \"%1\" from this prescription.").arg(name);
            if (confirm && !confirm(message, QStringLiteral("Remove operation note?"), QStringLiteral("Remove")))
                return;
            state->editClinicalData(QStringLiteral("otNote"), [&](ClinicalData &d) {
                const ClinicalEntryList all = d.historyData.value_or(ClinicalEntryList{});
                ClinicalEntryList ot = HistoryItems::otNotesOf(all);
                if (i >= ot.size())
                    return;
                ot.removeAt(i);
                d.historyData = HistoryItems::withoutOtNotes(all) + ot;
                d.otNotes = HistoryItems::otNotePreview(*d.historyData);
            });
        };
        const QString value = text(notes[i], "value").trimmed();
        layout->addWidget(new ClinicalItemRow(value.isEmpty() ? name : name + QLatin1Char('\n') + value, ctx.accent,
                                              std::move(actions)));
        ++shown;
    }
    if (shown == 0) {
        delete w;
        return nullptr;
    }
    return w;
}

// ---- notes, referral, follow-up, discount, reports ----------------------------------------------

namespace {
// The framed in-place editor of note `i`: Cancel stops editing, Save replaces the note unless
// the text is blank (then editing goes on).
QWidget *noteEditor(PrescriptionWorkspaceState *state, std::optional<int> *editing, std::function<void()> refresh,
                    const QString &note, int i)
{
    auto *editor = new QFrame;
    editor->setObjectName(QStringLiteral("noteEditor"));
    auto *box = new QVBoxLayout(editor);
    auto *field = new QPlainTextEdit(note, editor);
    field->setObjectName(QStringLiteral("noteEditField"));
    field->setFixedHeight(56);
    box->addWidget(field);
    auto *buttons = new QDialogButtonBox(editor);
    QPushButton *cancel = buttons->addButton(QObject::tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *save = buttons->addButton(QObject::tr("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveNoteButton"));
    box->addWidget(buttons);
    QObject::connect(cancel, &QPushButton::clicked, editor, [editing, refresh] {
        editing->reset();
        refresh();
    });
    QObject::connect(save, &QPushButton::clicked, editor, [state, editing, refresh, field, i] {
        const QString text = field->toPlainText().trimmed();
        if (text.isEmpty())
            return;
        editing->reset();
        state->editClinicalData(QStringLiteral("notes"), [&](ClinicalData &d) {
            QStringList current = noteLines(d.notes);
            if (i < current.size())
                current[i] = text;
            d.notes = current.join(QLatin1Char('\n'));
        });
        refresh();
    });
    field->setFocus();
    return editor;
}
} // namespace

QWidget *ClinicalSectionViews::notes(Context &ctx)
{
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    PrescriptionWorkspaceState *state = &ctx.state;
    auto *input = new QLineEdit;
    input->setObjectName(QStringLiteral("notesInput"));
    input->setPlaceholderText(QObject::tr("Type and press Enter to add..."));
    QObject::connect(input, &QLineEdit::returnPressed, input, [state, input] {
        const QString note = input->text().trimmed();
        if (note.isEmpty())
            return;  // blanks add nothing and stay in the field
        input->clear();
        state->editClinicalData(QStringLiteral("notes"), [&](ClinicalData &d) {
            d.notes = (noteLines(d.notes) << note).join(QLatin1Char('\n'));
        });
    });
    layout->addWidget(input);
    const QStringList lines = noteLines(ctx.state.clinicalData().notes);
    std::optional<int> *editing = ctx.editingNote;
    auto refresh = ctx.refreshNotes;
    for (int i = 0; i < lines.size(); ++i) {
        if (editing && *editing == i) {
            layout->addWidget(noteEditor(state, editing, refresh, lines[i], i));
            continue;
        }
        ClinicalItemRow::Actions actions;
        if (editing)
            actions.onEdit = [editing, refresh, i] {
                *editing = i;
                refresh();
            };
        actions.onRemove = [state, i, editing] {
            if (editing && *editing && **editing >= i)
                editing->reset();  // the edited line moves or goes: stop editing it
            state->editClinicalData(QStringLiteral("notes"), [&](ClinicalData &d) {
                QStringList current = noteLines(d.notes);
                if (i < current.size())
                    current.removeAt(i);
                d.notes = current.join(QLatin1Char('\n'));
            });
        };
        layout->addWidget(new ClinicalItemRow(lines[i], ctx.accent, std::move(actions)));
    }
    return w;
}

QString ClinicalSectionViews::referralSummary(const PrescriptionWorkspaceState &state)
{
    if (!state.referralSelections().isEmpty()) {
        QStringList lines;
        for (const auto &s : state.referralSelections())
            lines << s.displayLine();
        return lines.join(QStringLiteral(", "));
    }
    const QString text = state.referralText().value_or(QString()).trimmed();
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString ClinicalSectionViews::followUpSummary(const PrescriptionWorkspaceState &state)
{
    return FollowUpSelection::formatDisplay(state.followUpDateString(), state.followUpItems());
}

QWidget *ClinicalSectionViews::referral(Context &ctx)
{
    const QString summary = referralSummary(ctx.state);
    auto open = ctx.openEditor;
    return railChip(QStringLiteral("person_search"), summary.isEmpty() ? QObject::tr("Refer To") : summary,
                    summary.isEmpty(), ctx.accent, [open] { open(QStringLiteral("referral"), std::nullopt); });
}

QWidget *ClinicalSectionViews::followUp(Context &ctx)
{
    const QString summary = followUpSummary(ctx.state);
    auto open = ctx.openEditor;
    return railChip(QStringLiteral("event"), summary.isEmpty() ? QObject::tr("Follow-up") : summary, summary.isEmpty(),
                    ctx.accent, [open] { open(QStringLiteral("followUp"), std::nullopt); });
}

QWidget *ClinicalSectionViews::discount(Context &ctx)
{
    QVBoxLayout *layout;
    QWidget *w = column(&layout, 4);
    w->setObjectName(QStringLiteral("discountPanel"));
    auto *title = new QLabel(QObject::tr("Discount"));
    title->setStyleSheet(QStringLiteral("font-weight:700;color:#15803D;"));
    layout->addWidget(title);
    PrescriptionWorkspaceState *state = &ctx.state;
    const QString amount = state->discountAmount().value_or(QString());
    const bool on = state->discountEnabled();
    QList<QWidget *> chips;
    bool preset = false;
    for (const char *value : kDiscountPresets) {
        const QString v = QString::fromLatin1(value);
        const bool selected = on && amount == v;
        preset = preset || amount.trimmed() == v;
        auto *b = new QPushButton(v + QLatin1Char('%'));
        b->setObjectName(QStringLiteral("discount_") + v);
        b->setCheckable(true);
        b->setChecked(selected);
        QColor tint = ctx.accent;
        tint.setAlphaF(0.08f);
        b->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:6px;padding:2px 8px;"
                                        "background:%2;color:palette(window-text);min-height:20px;}"
                                        "QPushButton:checked{background:%1;color:white;}")
                             .arg(ctx.accent.name(), tint.name(QColor::HexArgb)));
        QObject::connect(b, &QPushButton::clicked, b, [state, v] { state->setDiscount(true, v); });
        chips << b;
    }
    auto *custom = new QLineEdit;
    custom->setObjectName(QStringLiteral("discountCustom"));
    custom->setPlaceholderText(QObject::tr("Custom"));
    custom->setFixedWidth(84);
    if (!preset)
        custom->setText(amount);
    QObject::connect(custom, &QLineEdit::textEdited, custom, [state](const QString &t) {
        state->setDiscount(!t.isEmpty(), t.isEmpty() ? std::nullopt : std::optional<QString>(t));
    });
    chips << custom;
    layout->addWidget(flow(chips));
    return w;
}

QWidget *ClinicalSectionViews::reports(Context &ctx)
{
    int named = 0;
    bool attachment = false;
    for (const QVariantMap &p : ctx.state.previousInvestigations()) {
        if (!lenient::textOrEmpty(p.value("name")).trimmed().isEmpty())
            ++named;
        attachment = attachment || !p.value("attachments").toList().isEmpty() ||
                     !lenient::textOrEmpty(p.value("imageUrl")).isEmpty();
    }
    if (named == 0)
        return nullptr;
    auto open = ctx.openEditor;
    const QString label = (attachment ? QObject::tr("View patient reports") : QObject::tr("No report files yet")) +
                          QStringLiteral("  (%1)").arg(named);
    return railChip(QStringLiteral("folder"), label, !attachment, ctx.accent,
                    [open] { open(QStringLiteral("reports"), std::nullopt); });
}

} // namespace orvanta
