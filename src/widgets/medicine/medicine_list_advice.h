#pragma once
// The advice lines under the medicines: numbered, each edited in place (phonetic Bangla typing
// when the switch is on) or removed, and all translated at once into one of five languages
// (Undo puts the lines back). Every change goes to the workspace state; the lines shown are
// always the state's.
//
// The title opens the workspace's advice editor, or else the advice picker over the
// medicines (once: a second click while it is open does nothing); its changes go to the state.
//
// Object names: "adviceHeader", "adviceTranslate", "adviceTranslating", "adviceRow" (property
// "index"), "adviceEdit", "adviceRemove", "adviceEditor", "adviceSave", "adviceCancel",
// "adviceUndo", "adviceHint".

#include "widgets/medicine/medicine_list_section_look.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class AdviceTranslationService;
class BanglaInputProvider;
class PhoneticAutocompleteField;
class PrescriptionWorkspaceState;
struct AdviceLanguage;

class MedicineListAdvice : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        BanglaInputProvider &bangla;
        AdviceTranslationService *translation = nullptr;
        MedicineListSectionLook look;
        // The workspace's own advice editor; null: the advice picker over the medicines.
        std::function<void()> openAdviceEditor;
        std::function<void(const QString &)> toast;
        // The advice picker opened (true) or closed: the medicines give way while it is open.
        std::function<void(bool open)> overlayOpenChanged;
        // Brought to the top of the workspace's view as the picker opens (the medicines
        // title); null: the advice title.
        QPointer<QWidget> topAnchor;
    };

    explicit MedicineListAdvice(Deps deps, QWidget *parent = nullptr);

    // The title's and the empty hint's action: the workspace's editor, else the picker.
    void openAdviceEditor();
    bool overlayOpen() const { return _overlayOpen; }

    void startEditing(int index);
    // Saves the edited line (trimmed); a blank text changes nothing and keeps the editor open.
    void saveEditing();
    void cancelEditing();
    void removeLine(int index);
    std::optional<int> editingIndex() const { return _editing; }
    QCoro::Task<void> translate();
    void setLanguage(const QString &code);
    QString languageCode() const;

private:
    void applySectionLook();
    void showAdviceOverlay();
    void setOverlayOpen(bool open);
    void bringAnchorToTop();
    void rebuild();
    QWidget *displayRow(int index, const QString &text);
    QWidget *editingRow(int index);

    Deps _deps;
    std::optional<int> _editing;
    QString _editText;
    QString _languageCode = QStringLiteral("bn");
    bool _translating = false;
    bool _overlayOpen = false;
    std::optional<QStringList> _undo;
    QVBoxLayout *_rows = nullptr;
    QPushButton *_title = nullptr;
    QPushButton *_translate = nullptr;
    QPushButton *_undoButton = nullptr;
    QPointer<PhoneticAutocompleteField> _editor;
};

} // namespace orvanta
