#include "widgets/clinical/sections/examination_section_view.h"

#include "models/examination/custom_exam_item_block.h"
#include "models/prescription/clinical_data_reconciler.h"
#include "services/clinical/examination_outline.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/clinical/sections/clinical_item_row.h"
#include "widgets/clinical/sections/clinical_section_views.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

using Outline = ExaminationOutline;

namespace {
QWidget *column(QVBoxLayout **layout, int spacing = 2)
{
    auto *w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return w;
}
} // namespace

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

QWidget *examRows(ClinicalSectionViewContext &ctx, const QString &display, const QList<Outline::Item> &items,
                  double opacity)
{
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    PrescriptionWorkspaceState *state = &ctx.state;
    for (const Outline::Item &item : items) {
        ClinicalItemRow::Actions actions;
        actions.onRemove = [state, display, item] { removeExamLines(state, display, item); };
        auto *row = new ClinicalItemRow(item.text, ctx.accent, std::move(actions));
        if (opacity < 1.0)
            row->setDimmed(true);
        layout->addWidget(row);
    }
    return w;
}

QWidget *examHeading(ClinicalSectionViewContext &ctx, const QString &heading, bool checked, bool enabled, bool link)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 0);
    auto *box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("examGroup_") + heading);
    box->setChecked(checked);
    box->setEnabled(enabled);
    QHash<QString, bool> *groups = ctx.examGroupChecked;
    auto refresh = ctx.refreshExamination;
    QObject::connect(box, &QCheckBox::toggled, row, [groups, heading, refresh](bool on) {
        if (groups)
            groups->insert(heading, on);
        if (refresh)
            refresh();
    });
    h->addWidget(box);
    const auto tab = Outline::tabIdForHeading(heading);
    auto *label = new QPushButton(heading, row);
    label->setObjectName(QStringLiteral("examHeading_") + heading);
    label->setFlat(true);
    const bool isLink = link && tab.has_value();
    label->setStyleSheet(
        QStringLiteral("QPushButton{font-weight:700;border:none;text-align:left;padding:0 4px;min-height:0;"
                       "background:transparent;color:%1;%2}")
            .arg(checked && enabled ? QStringLiteral("palette(window-text)") : QStringLiteral("#9CA3AF"),
                 isLink ? QStringLiteral("text-decoration:underline;") : QString()));
    if (isLink) {
        label->setCursor(Qt::PointingHandCursor);
        auto open = ctx.openEditor;
        const QString tabId = *tab;
        QObject::connect(label, &QPushButton::clicked, row,
                         [open, tabId] { open(QStringLiteral("examination"), tabId); });
    }
    h->addWidget(label, 1);
    return row;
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
    QVBoxLayout *layout;
    QWidget *w = column(&layout, 4);
    const auto checked
        = [&](const QString &h) { return !ctx.examGroupChecked || ctx.examGroupChecked->value(h, true); };
    if (ctx.groupedExamination) {
        for (const auto &block : parsed.blocks) {
            const bool on = checked(block.heading);
            layout->addWidget(examHeading(ctx, block.heading, on, true, true));
            layout->addWidget(examRows(ctx, display, block.items, on ? 1.0 : 0.5));
            for (const auto &sub : block.subBlocks) {
                const bool subOn = on && checked(sub.heading);
                layout->addWidget(examHeading(ctx, sub.heading, checked(sub.heading), on, false));
                layout->addWidget(examRows(ctx, display, sub.items, subOn ? 1.0 : 0.5));
            }
        }
        layout->addWidget(examRows(ctx, display, parsed.loose, 1.0));
        return w;
    }
    QList<Outline::Item> flat;
    for (const auto &block : parsed.blocks) {
        flat += block.items;
        for (const auto &sub : block.subBlocks)
            flat += sub.items;
    }
    flat += parsed.loose;
    if (flat.isEmpty()) {
        delete w;
        return ClinicalSectionViews::bulletContent(ctx, QStringLiteral("examination"), display);
    }
    layout->addWidget(examRows(ctx, display, flat, 1.0));
    return w;
}

} // namespace orvanta
