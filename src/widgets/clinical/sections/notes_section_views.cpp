#include "widgets/clinical/sections/notes_section_views.h"

#include "services/clinical/follow_up_selection.h"
#include "services/prescription/prescription_workspace_state.h"
#include "utils/json_text_form.h"
#include "widgets/clinical/sections/clinical_item_row.h"
#include "widgets/clinical/sections/section_view_parts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
using Parts = SectionViewParts;
QStringList noteLines(const QString &notes) { return Parts::noteLines(notes); }
QWidget *column(QVBoxLayout **layout, int spacing = 2) { return Parts::column(layout, spacing); }
} // namespace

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

QWidget *NotesSectionViews::notes(Context &ctx)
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
            return; // blanks add nothing and stay in the field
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
                editing->reset(); // the edited line moves or goes: stop editing it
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

QString NotesSectionViews::referralSummary(const PrescriptionWorkspaceState &state)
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

QString NotesSectionViews::followUpSummary(const PrescriptionWorkspaceState &state)
{
    return FollowUpSelection::formatDisplay(state.followUpDateString(), state.followUpItems());
}

QWidget *NotesSectionViews::referral(Context &ctx)
{
    const QString summary = referralSummary(ctx.state);
    auto open = ctx.openEditor;
    return Parts::railChip(QStringLiteral("person_search"), summary.isEmpty() ? QObject::tr("Refer To") : summary,
                           summary.isEmpty(), ctx.accent, [open] { open(QStringLiteral("referral"), std::nullopt); });
}

QWidget *NotesSectionViews::followUp(Context &ctx)
{
    const QString summary = followUpSummary(ctx.state);
    auto open = ctx.openEditor;
    return Parts::railChip(QStringLiteral("event"), summary.isEmpty() ? QObject::tr("Follow-up") : summary,
                           summary.isEmpty(), ctx.accent, [open] { open(QStringLiteral("followUp"), std::nullopt); });
}

QWidget *NotesSectionViews::discount(Context &ctx)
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
    layout->addWidget(Parts::flow(chips));
    return w;
}

} // namespace orvanta
