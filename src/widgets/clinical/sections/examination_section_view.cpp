#include "widgets/clinical/sections/examination_section_view.h"

#include "models/examination/custom_exam_item_block.h"
#include "models/prescription/clinical_data_reconciler.h"
#include "services/clinical/examination_outline.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/clinical/sections/clinical_rows_view.h"
#include "widgets/clinical/sections/clinical_section_views.h"

namespace orvanta {

using Outline = ExaminationOutline;

// ---- examination ------------------------------------------------------------------------------

QString ExaminationSectionView::display(const PrescriptionWorkspaceState &state)
{
    const ClinicalData &d = state.clinicalData();
    return ClinicalDataReconciler::resolveExaminationDisplay(d.examination, d.examinationData);
}

namespace {
void removeExamLines(PrescriptionWorkspaceState *state, const QString &display, const Outline::Item &item)
{
    QString cleaned = Outline::removeLines(display, item.lines);
    // A custom item shown as this line goes with it (the items block carries zero-width marks).
    const QString bare = QString(item.text).remove(QChar(0x200B)).trimmed();
    state->editClinicalData(QStringLiteral("examination"), [&](ClinicalData &d) {
        if (!d.examinationData)
            return;
        QVariantMap exam = d.examinationData->value(QStringLiteral("examination")).toMap();
        QList<CustomExamItem> items = CustomExamItemBlock::loadFromExamination(exam);
        const qsizetype before = items.size();
        items.erase(std::remove_if(
                        items.begin(), items.end(),
                        [&](const CustomExamItem &i) { return i.name.trimmed() == bare || i.displayLabel() == bare; }),
                    items.end());
        if (items.size() != before) {
            CustomExamItemBlock::writeToExamination(exam, items);
            d.examinationData->insert(QStringLiteral("examination"), exam);
            cleaned = CustomExamItemBlock::mergePreview(cleaned, items);
        }
        d.examinationData->insert(QStringLiteral("preview"), cleaned);
    });
    state->updateClinicalText(QStringLiteral("examination"), cleaned);
}

// The rows of the view and what each stands for.
struct ExamRows
{
    QList<ClinicalRowsView::Row> rows;
    QList<std::optional<Outline::Item>> items; // per row: the finding, none for a heading
    QStringList headings; // per row: the heading text, empty for a finding

    void heading(const QString &text, int indent, bool checked, bool enabled, bool dimmed, bool link)
    {
        ClinicalRowsView::Row r;
        r.kind = ClinicalRowsView::Row::Kind::heading;
        r.text = text;
        r.indent = indent;
        r.checked = checked;
        r.checkEnabled = enabled;
        r.dimmed = dimmed;
        r.link = link;
        rows << r;
        items << std::nullopt;
        headings << text;
    }
    void findings(const QList<Outline::Item> &list, int indent, bool dimmed)
    {
        for (const Outline::Item &item : list) {
            ClinicalRowsView::Row r;
            r.text = item.text;
            r.indent = indent;
            r.dimmed = dimmed;
            rows << r;
            items << item;
            headings << QString();
        }
    }
};

QWidget *rowsView(ClinicalSectionViewContext &ctx, const QString &display, ExamRows exam)
{
    PrescriptionWorkspaceState *state = &ctx.state;
    ClinicalRowsView::Actions actions;
    const auto items = exam.items;
    const auto headings = exam.headings;
    actions.onRemove = [state, display, items](int row) {
        if (items[row])
            removeExamLines(state, display, *items[row]);
    };
    QHash<QString, bool> *groups = ctx.examGroupChecked;
    auto refresh = ctx.refreshExamination;
    actions.onToggle = [groups, refresh, headings](int row, bool on) {
        if (groups)
            groups->insert(headings[row], on); // view state only: the text is unchanged
        if (refresh)
            refresh();
    };
    auto open = ctx.openEditor;
    actions.onLink = [open, headings](int row) {
        if (const auto tab = Outline::tabIdForHeading(headings[row]))
            open(QStringLiteral("examination"), *tab);
    };
    return new ClinicalRowsView(std::move(exam.rows), ctx.accent, std::move(actions));
}
} // namespace

QWidget *ExaminationSectionView::build(ClinicalSectionViewContext &ctx)
{
    const QString display = ExaminationSectionView::display(ctx.state);
    if (display.trimmed().isEmpty())
        return nullptr;
    const Outline::Parsed parsed = Outline::parse(display);
    if (parsed.isEmpty())
        return ClinicalSectionViews::bulletContent(ctx, QStringLiteral("examination"), display);
    const auto checked
        = [&](const QString &h) { return !ctx.examGroupChecked || ctx.examGroupChecked->value(h, true); };
    ExamRows exam;
    if (ctx.groupedExamination) {
        for (const auto &block : parsed.blocks) {
            const bool on = checked(block.heading);
            exam.heading(block.heading, 0, on, true, !on, Outline::tabIdForHeading(block.heading).has_value());
            exam.findings(block.items, 1, !on);
            for (const auto &sub : block.subBlocks) {
                const bool subOn = on && checked(sub.heading);
                exam.heading(sub.heading, 1, checked(sub.heading), on, !subOn, false);
                exam.findings(sub.items, 2, !subOn);
            }
        }
        exam.findings(parsed.loose, 0, false);
        return rowsView(ctx, display, std::move(exam));
    }
    for (const auto &block : parsed.blocks) {
        exam.findings(block.items, 0, false);
        for (const auto &sub : block.subBlocks)
            exam.findings(sub.items, 0, false);
    }
    exam.findings(parsed.loose, 0, false);
    if (exam.rows.isEmpty())
        return ClinicalSectionViews::bulletContent(ctx, QStringLiteral("examination"), display);
    return rowsView(ctx, display, std::move(exam));
}

} // namespace orvanta
