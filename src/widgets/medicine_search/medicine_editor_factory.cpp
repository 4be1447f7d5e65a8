#include "widgets/medicine_search/medicine_editor_factory.h"

#include <QPointer>

namespace orvanta {

MedicineSelectionPane::EditorFactory MedicineEditorFactory::make(MedicineEditComponent::Deps deps)
{
    return [deps](const Medicine &line, int index, bool expanded, MedicineSelectionPane::EditorHooks hooks,
                  QWidget *parent) -> MedicineSelectionPane::EditorHandle {
        MedicineEditComponent::Hooks editorHooks;
        editorHooks.onMedicineChanged = hooks.changed;
        editorHooks.onRemove = hooks.remove;
        editorHooks.onExpandedChanged = hooks.expandedChanged;
        auto *editor = new MedicineEditComponent(deps, {line, index, false, expanded}, editorHooks, parent);
        QPointer<MedicineEditComponent> guard(editor);
        return {editor, [guard](int i) {
                    if (guard)
                        guard->setIndex(i);
                }};
    };
}

} // namespace orvanta
