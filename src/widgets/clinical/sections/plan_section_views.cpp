#include "widgets/clinical/sections/plan_section_views.h"

#include "services/clinical/clinical_section_texts.h"
#include "services/clinical/history_items.h"
#include "services/prescription/prescription_workspace_state.h"
#include "utils/json_text_form.h"
#include "widgets/clinical/sections/clinical_item_row.h"
#include "widgets/clinical/sections/reorderable_column.h"
#include "widgets/clinical/sections/section_view_parts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

using Texts = ClinicalSectionTexts;

namespace {
using Parts = SectionViewParts;
QString text(const ClinicalEntry &e, const char *key) { return Parts::text(e, key); }
QWidget *column(QVBoxLayout **layout, int spacing = 2) { return Parts::column(layout, spacing); }
} // namespace

QWidget *PlanSectionViews::plan(Context &ctx, const QString &key)
{
    const ClinicalData &d = ctx.state.clinicalData();
    const QString planText = key == QLatin1String("treatmentPlan") ? d.treatmentPlan : d.plan;
    const QStringList entries = Texts::planEntries(planText);
    if (entries.isEmpty())
        return nullptr;
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    PrescriptionWorkspaceState *state = &ctx.state;
    const QString word
        = key == QLatin1String("treatmentPlan") ? QStringLiteral("treatment plan") : QStringLiteral("plan");
    if (entries.size() >= 2) {
        auto *clear = new QPushButton(QObject::tr("Clear all"));
        clear->setObjectName(QStringLiteral("clearPlan"));
        clear->setFlat(true);
        clear->setStyleSheet(QStringLiteral("color:#DC2626;"));
        auto confirm = ctx.confirm;
        const int count = int(entries.size());
        QObject::connect(clear, &QPushButton::clicked, w, [state, key, word, confirm, count] {
            const QString message = QStringLiteral("Remove all %1 %2 lines?").arg(count).arg(word);
            if (confirm
                && confirm(message, QStringLiteral("Clear ") + word + QLatin1Char('?'), QObject::tr("Clear all")))
                state->updateClinicalText(key, QString());
        });
        layout->addWidget(clear, 0, Qt::AlignRight);
    }
    auto *reorder = new ReorderableColumn(
        [state, key](int from, int to) { ClinicalSectionViews::moveRow(*state, key, from, to); });
    layout->addWidget(reorder);
    for (int i = 0; i < entries.size(); ++i) {
        ClinicalItemRow::Actions actions;
        actions.onRemove = [state, key, i] {
            const ClinicalData &now = state->clinicalData();
            QStringList current
                = Texts::planEntries(key == QLatin1String("treatmentPlan") ? now.treatmentPlan : now.plan);
            if (i >= current.size())
                return;
            current.removeAt(i);
            state->updateClinicalText(key, Texts::bulletText(current));
        };
        actions.onTap = [state, key, i, reorder] { editPlanLine(*state, key, i, reorder->window()); };
        actions.onEdit = actions.onTap;
        const QString shown
            = ctx.showPlanBanglaLines ? entries[i] : entries[i].section(QLatin1Char('\n'), 0, 0).trimmed();
        reorder->addRow(new ClinicalItemRow(shown, ctx.accent, std::move(actions)));
    }
    return w;
}

void PlanSectionViews::editPlanLine(PrescriptionWorkspaceState &state, const QString &key, int index, QWidget *parent)
{
    const auto entriesNow = [&state, key] {
        const ClinicalData &d = state.clinicalData();
        return Texts::planEntries(key == QLatin1String("treatmentPlan") ? d.treatmentPlan : d.plan);
    };
    const QStringList entries = entriesNow();
    if (index < 0 || index >= entries.size())
        return;
    const QString word
        = key == QLatin1String("treatmentPlan") ? QStringLiteral("treatment plan") : QStringLiteral("plan");
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("editPlanLineDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Edit ") + word + QStringLiteral(" line"));
    auto *column = new QVBoxLayout(dialog);
    auto *field = new QPlainTextEdit(entries[index], dialog); // continuation lines included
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

QWidget *PlanSectionViews::otNotes(Context &ctx)
{
    const ClinicalEntryList notes
        = HistoryItems::otNotesOf(ctx.state.clinicalData().historyData.value_or(ClinicalEntryList{}));
    QVBoxLayout *layout;
    QWidget *w = column(&layout);
    PrescriptionWorkspaceState *state = &ctx.state;
    int shown = 0;
    for (int i = 0; i < notes.size(); ++i) {
        const QString procedure
            = lenient::textOrEmpty(notes[i].value("details").toMap().value("ot_procedure")).trimmed();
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

} // namespace orvanta
