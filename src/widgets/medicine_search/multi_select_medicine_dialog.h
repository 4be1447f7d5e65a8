#pragma once
// The medicine search dialog: a centred popup (search column and selection column), a panel
// inside a host (header, medicines, dropdown, optional tray) or a workspace body (catalogue
// beside "IN THIS PRESCRIPTION", narrow below 768 with a slide-in selection). Every layout is
// a view over one MedicineSearchDialogState; every pick is handed to the host at once.

#include "widgets/medicine_search/medicine_search_dialog_state.h"
#include "widgets/medicine_search/medicine_selection_pane.h"

#include <QDialog>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace orvanta {

class BanglaInputProvider;
class FormulationFilterBar;
class MedicineCataloguePane;
class PhoneticAutocompleteField;

class MultiSelectMedicineDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Layout { Popup, Panel, Workspace };

    struct Deps
    {
        MedicineSearchDialogState::Deps state;
        BanglaInputProvider &bangla;
        // The line editor of each picked medicine; empty: a plain stand-in.
        MedicineSelectionPane::EditorFactory editorFactory;
        // The drug information of a catalogue row; empty: a short summary box.
        std::function<void(const MedicineData &)> openInfo;
        std::function<void()> onClose;
        Layout layout = Layout::Popup;
    };

    explicit MultiSelectMedicineDialog(Deps deps, QWidget *parent = nullptr);
    ~MultiSelectMedicineDialog() override;

    MedicineSearchDialogState &state() { return *_state; }
    PhoneticAutocompleteField *searchField() const { return _search; }
    QPushButton *addButton() const { return _addButton; }
    QWidget *dropdown() const { return _dropdown; }
    MedicineSelectionPane *selectionPane() const { return _selection; }

    // Save-and-close: every picked line handed back once, then the dialog closes.
    void saveAndClose();
    void showQuickEnrichDialog(const QString &initialName);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildSearchColumn();
    void buildPopup();
    void buildPanel();
    void buildWorkspace();
    void refresh();
    void rebuildDropdown();
    void rebuildFilterBar();
    void placeOverlays();
    void showAddMedicine();
    void editGroup(const QString &groupId);
    void showMessage(const QString &text, const QString &colour, int durationMs);

    Deps _deps;
    std::unique_ptr<MedicineSearchDialogState> _state;
    PhoneticAutocompleteField *_search = nullptr;
    QToolButton *_typeButton = nullptr;
    QToolButton *_createButton = nullptr;
    QToolButton *_webButton = nullptr;
    QWidget *_filterHost = nullptr;
    FormulationFilterBar *_filterBar = nullptr;
    QWidget *_body = nullptr;
    QTabBar *_tabs = nullptr;
    QStackedWidget *_pages = nullptr;
    MedicineCataloguePane *_medicinesTab = nullptr;
    MedicineCataloguePane *_groupsTab = nullptr;
    QFrame *_dropdown = nullptr;
    MedicineSelectionPane *_selection = nullptr;
    QWidget *_selectionColumn = nullptr;
    QLabel *_countLabel = nullptr;
    QPushButton *_addButton = nullptr;
    QWidget *_buttonBar = nullptr;
    QWidget *_addOverlay = nullptr;
    QLabel *_message = nullptr;
    QString _filterSignature;
    int _shownCount = 0;
    bool _closing = false;
    QString _dropdownSignature;
};

} // namespace orvanta
