#pragma once
// The medicine search dialog: a centred popup (search column and selection column), a panel
// inside a host (header, medicines, dropdown, optional tray) or a workspace body (catalogue
// beside "IN THIS PRESCRIPTION", narrow below 768 with a slide-in selection). Every layout is
// a view over one MedicineSearchDialogState; every pick is handed to the host at once.
//
// The workspace layout is zoomed (0.75 to 1.25) by scaling its fonts; whether it is narrow
// follows the width it would have unzoomed.

#include "widgets/medicine_search/medicine_search_dialog_state.h"
#include "widgets/medicine_search/medicine_search_header.h"
#include "widgets/medicine_search/medicine_selection_pane.h"

#include <QFont>
#include <QPointer>

#include <QDialog>

#include <functional>
#include <memory>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace orvanta {

class BanglaInputProvider;
class ClinicalOverlayZoomControl;
class FormulationMenuPanel;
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
        // The inline panel's placement and peek icons (panel and workspace layouts).
        MedicineSearchHeader::Placement placement;
    };

    static constexpr int kNarrowWidth = 768;
    // Narrow: the workspace laid out below 768 wide at this zoom.
    static bool isNarrowLayout(double width, double zoom) { return width / zoom < kNarrowWidth; }
    // The narrow workspace's slide-in selection: 0.72 of the layout width, at least 360 and at
    // most 48 less than the layout width; below 408 wide it takes what there is up to 360.
    static int slideInPanelWidth(int layoutWidth);

    explicit MultiSelectMedicineDialog(Deps deps, QWidget *parent = nullptr);
    ~MultiSelectMedicineDialog() override;

    MedicineSearchDialogState &state() { return *_state; }
    PhoneticAutocompleteField *searchField() const;
    MedicineSearchHeader *header() const { return _header; }
    FormulationMenuPanel *formulationMenu() const;
    QPushButton *addButton() const { return _addButton; }
    QWidget *dropdown() const { return _dropdown; }
    MedicineSelectionPane *selectionPane() const { return _selection; }
    QWidget *selectionColumn() const { return _selectionColumn; }
    bool isNarrow() const { return _narrow; }
    // The host moved the inline panel or showed the clinical column underneath.
    void setPlacement(MedicinePanelPlacement placement, bool clinicalPeekVisible);

    // Save-and-close: every picked line handed back once, then the dialog closes.
    void saveAndClose();
    void showQuickEnrichDialog(const QString &initialName);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader(QWidget *column);
    QWidget *buildSearchColumn();
    QWidget *buildWorkspaceTitle(QWidget *parent);
    void buildPopup();
    void buildPanel();
    void buildWorkspace();
    void refresh();
    void rebuildDropdown();
    void syncFormulationMenu();
    void syncAddOverlay();
    void customizeTabs();
    void applyZoom();
    void placeOverlays();
    void placeSelectionColumn();
    void showAddMedicine();
    void clearSearch();
    void editGroup(const QString &groupId);
    void showMessage(const QString &text, const QString &colour, int durationMs);

    Deps _deps;
    std::unique_ptr<MedicineSearchDialogState> _state;
    MedicineSearchHeader *_header = nullptr;
    QWidget *_searchColumn = nullptr;
    QWidget *_body = nullptr;
    QTabBar *_tabs = nullptr;
    QStackedWidget *_pages = nullptr;
    MedicineCataloguePane *_medicinesTab = nullptr;
    MedicineCataloguePane *_groupsTab = nullptr;
    QFrame *_dropdown = nullptr;
    QWidget *_dropdownLayer = nullptr;
    QWidget *_menuLayer = nullptr;
    QPointer<FormulationMenuPanel> _menuPanel;
    MedicineSelectionPane *_selection = nullptr;
    QWidget *_selectionColumn = nullptr;
    QHBoxLayout *_columns = nullptr;
    QWidget *_paneChrome = nullptr;
    QLabel *_countLabel = nullptr;
    QPushButton *_addButton = nullptr;
    QWidget *_buttonBar = nullptr;
    QWidget *_addOverlay = nullptr;
    QLabel *_message = nullptr;
    QFont _baseFont;
    double _appliedZoom = 1.0;
    bool _narrow = false;
    int _shownCount = 0;
    bool _closing = false;
    QString _dropdownSignature;
};

} // namespace orvanta
