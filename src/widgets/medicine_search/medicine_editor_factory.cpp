#include "widgets/medicine_search/medicine_editor_factory.h"

#include "services/medicine/medicine_line_rows.h"
#include "widgets/medicine_search/add_multi_medicine_component.h"

#include <QPointer>

namespace orvanta {

namespace {

QCoro::Task<void> pickCombined(QPointer<MedicineEditComponent> editor, MedicineDatabaseService *catalogue)
{
    const auto chosen = co_await showAddMultiMedicineDialog(editor, *catalogue, editor->draft().combinedMedicines,
                                                            editor->medicine());
    if (editor && chosen)
        editor->setCombinedMedicines(*chosen);
}

} // namespace

MedicineSelectionPane::EditorFactory MedicineEditorFactory::make(MedicineEditComponent::Deps deps,
                                                                 MedicineDatabaseService *catalogue)
{
    return [deps, catalogue](const Medicine &line, int index, bool expanded, MedicineSelectionPane::EditorHooks hooks,
                  QWidget *parent) -> MedicineSelectionPane::EditorHandle {
        MedicineEditComponent::Hooks editorHooks;
        editorHooks.onMedicineChanged = hooks.changed;
        editorHooks.onRemove = hooks.remove;
        editorHooks.onExpandedChanged = hooks.expandedChanged;
        if (catalogue)
            editorHooks.openCombinedPicker = [catalogue](MedicineEditComponent &e) { pickCombined(&e, catalogue); };
        auto *editor = new MedicineEditComponent(deps, {line, index, false, expanded}, editorHooks, parent);
        QPointer<MedicineEditComponent> guard(editor);
        return {editor, [guard](int i) {
                    if (guard)
                        guard->setIndex(i);
                }};
    };
}

} // namespace orvanta
