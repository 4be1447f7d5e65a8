#include "widgets/medicine/medicine_edit_dialogs.h"

#include "services/medicine/medicine_line_edits.h"
#include "services/medicine/protocol_store.h"
#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/medicine/protocol_edit_dialog.h"
#include "widgets/medicine/schedule_phase_settings_dialog.h"
#include "widgets/medicine/schedule_repeat_dialog.h"

namespace orvanta {

namespace {

void openOver(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace

void MedicineEditDialogs::openGenerator(MedicineEditComponent &e, ProtocolGeneratorDialog::Kind kind)
{
    const bool taper = kind == ProtocolGeneratorDialog::Kind::taper;
    openOver(new ProtocolGeneratorDialog(
        kind, e._useEnglish,
        [editor = &e, taper](const QStringList &n, const QString &unit) {
            return taper ? editor->applyTaper({n.value(0), n.value(1), n.value(2), unit})
                         : editor->applyTitration({n.value(0), n.value(1), n.value(2), unit});
        },
        &e));
}

void MedicineEditDialogs::openProtocolEditor(MedicineEditComponent &e, std::optional<ProtocolTemplate> existing)
{
    ProtocolStore *store = e._deps.protocols;
    if (!store)
        return;
    auto *dialog = new ProtocolEditDialog(std::move(existing), e._useEnglish, store->nowMs(), &e);
    QObject::connect(dialog, &QDialog::accepted, &e, [store, dialog] { store->save(dialog->result()); });
    openOver(dialog);
}

void MedicineEditDialogs::openRepeat(MedicineEditComponent &e)
{
    ScheduleRepeatDialog::Callbacks callbacks;
    callbacks.save = [editor = &e](const QString &count, const QString &until, const QString &unit) {
        const QString message
            = MedicineLineEdits::setRepeatCycleEnding(editor->_draft, count, until, unit, editor->_useEnglish);
        if (message.isEmpty())
            editor->changed();
        return message;
    };
    callbacks.turnOff = [editor = &e] { editor->setRepeatCycle(false); };
    const MedicineLineDraft &d = e._draft;
    openOver(new ScheduleRepeatDialog(d.repeatCycleCount, d.repeatCycleUntilValue, d.repeatCycleUntilUnit,
                                      e._useEnglish, std::move(callbacks), &e));
}

void MedicineEditDialogs::openPhaseSettings(MedicineEditComponent &e, int row)
{
    if (row < 0 || row >= e._draft.rows.size())
        return;
    openOver(new SchedulePhaseSettingsDialog(
        e._draft.rows.at(row), e._draft.rowDaysOfWeek.value(row), e._useEnglish,
        [editor = &e, row](const MedicineLineEdits::PhaseSettings &settings) {
            const QString message
                = MedicineLineEdits::applyPhaseSettings(editor->_draft, row, settings, editor->_useEnglish);
            if (message.isEmpty())
                editor->changed();
            return message;
        },
        &e));
}

} // namespace orvanta
