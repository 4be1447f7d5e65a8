#pragma once
// The top of the medicine search dialog: the search type switch, the search field with its
// create and web buttons, the inline panel's placement and peek icons, the narrow workspace's
// zoom and "Selection" icons, "Show clinical sections" and close; the formulation filter bar
// below. Drawn from the dialog's state; refresh() brings it in line after each change.

#include "services/prescription/prescription_screen_settings_service.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QToolButton;

namespace orvanta {

class BanglaInputProvider;
class ClinicalOverlayZoomControl;
class FormulationFilterBar;
class MedicineSearchDialogState;
class PhoneticAutocompleteField;

class MedicineSearchHeader : public QWidget
{
    Q_OBJECT
public:
    // Where the host docks the inline panel; the toggles call back, the host answers with
    // setPlacement().
    struct Placement
    {
        bool showToggle = false;
        MedicinePanelPlacement placement = MedicinePanelPlacement::center;
        bool clinicalPeekVisible = false;
        std::function<void()> onDockLeft;
        std::function<void()> onMoveToCenter;
        std::function<void()> onToggleClinicalPeek;
    };
    struct Actions
    {
        std::function<void()> createMedicine;
        std::function<void()> searchWeb;
        std::function<void()> close; // empty: no close icon
        std::function<void()> toggleFormulationMenu;
    };
    struct Options
    {
        bool addMoreMode = false;
        bool workspaceLayout = false;
        bool inlineChrome = false; // the panel and workspace layouts: the icons of the inline header
    };

    MedicineSearchHeader(MedicineSearchDialogState &state, BanglaInputProvider &bangla, Options options,
                         Placement placement, Actions actions, QWidget *parent = nullptr);

    PhoneticAutocompleteField *searchField() const { return _search; }
    FormulationFilterBar *filterBar() const { return _filterBar; }
    void setPlacement(MedicinePanelPlacement placement, bool clinicalPeekVisible);
    // The narrow workspace layout carries the zoom, "Selection" and close icons in this row.
    void setCompact(bool compact);
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildChrome();
    void addPlacementIcons(bool docked);
    void addTrailingIcons(bool docked, bool ownButtons, bool scoped);
    void rebuildFilterBar();

    MedicineSearchDialogState &_state;
    Options _options;
    Placement _placement;
    Actions _actions;
    bool _compact = false;
    PhoneticAutocompleteField *_search = nullptr;
    QToolButton *_typeButton = nullptr;
    QToolButton *_createButton = nullptr;
    QToolButton *_webButton = nullptr;
    QHBoxLayout *_row = nullptr;
    QPointer<QWidget> _leading;
    QPointer<QWidget> _trailing;
    QString _chromeSignature;
    QWidget *_filterHost = nullptr;
    FormulationFilterBar *_filterBar = nullptr;
    QString _filterSignature;
};

} // namespace orvanta
