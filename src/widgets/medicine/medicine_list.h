#pragma once
// The prescription's medicine lines as cards, in the doctor's order, with insertion gaps,
// dragging to reorder, the medicines header (generic/brand switch, decision support) and the
// advice lines below. It reads the lines and advice from the workspace state and changes them
// only through the state's operations (add at the insertion point, instruction line, delete,
// move, replace, advice); it redraws on the state's signals and holds no copy of its own.
//
// Its safety strip follows every change of the lines, allergens or patient; the strip's
// sections go to the state for the workspace's chip bar, its findings to the cards' badges.
// Removing a line, from a card or from the search, goes through the state's one delete path
// (links to it cleared in the same change); the strip re-checks after any removal.
//
// A line added while the search is closed is scrolled into view, the end of the list 60 px
// above the bottom of the workspace's scroll view.
//
// Object names: "medicineList", "medicinesHeader", "nameModeChip", "decisionSupportButton",
// "medicinesPlaceholder", "insertGap" (property "index"), "gapInsertMedicine",
// "gapInsertInstruction", "medicineRows", "medicineListEnd".

#include "models/medicine/medicine.h"
#include "services/safety/medicine_safety_strip.h"
#include "widgets/medicine/medicine_card.h"
#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/medicine/medicine_info_dialog.h"
#include "widgets/medicine/medicine_list_section_look.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QScrollArea;
class QVBoxLayout;

namespace orvanta {

class AdviceTranslationService;
class BanglaInputProvider;
class ClinicalListMarkerCache;
class MedicineListAdvice;
class MedicineListHeader;
class PrescriptionWorkspaceState;
class SavedPatient;

class MedicineList : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        BanglaInputProvider &bangla;
        SafetyServices safety;
        ClinicalListMarkerCache *markers = nullptr;
        // Titles, hints, header colours and insets; the built-in look without them.
        MedicineListSectionLook look;
        AdviceTranslationService *translation = nullptr;
        MedicineInfoDialog::Deps info;
        // What a card's inline line editor is built with; none: cards do not edit.
        std::optional<MedicineEditComponent::Deps> editor;
        // Opens the medicine search over the list; it reports its picks to the state and calls
        // setSearchOverlayOpen(false) when it closes. Null: nothing opens.
        std::function<void(MedicineList &list)> openSearch;
        // Opens the decision-support dialog; it adds its medicine through the state.
        std::function<void(MedicineList &list)> openDecisionSupport;
        // The workspace's own advice editor; null: the list's advice picker.
        std::function<void()> openAdviceEditor;
        std::function<void(const QString &message)> toast;
        // Strip timing; null pieces take their defaults (tests drive them).
        std::function<std::unique_ptr<RefreshTimer>()> makeTimer;
        std::function<void(std::function<void()>)> afterFrame;
        // Scrolls the workspace's scroll view to `target`; null: a 350 ms ease-out animation.
        std::function<void(QScrollArea &view, int target)> scrollTo;
    };

    struct Options
    {
        bool showMedicines = true;
        bool showAdvice = true;
        bool hideSectionHeader = false;
    };

    MedicineList(Deps deps, Options options, QWidget *parent = nullptr);
    ~MedicineList() override;

    // Patient, history allergens, diagnoses and the saved prescription's UUID, as the workspace
    // derives them; the strip refreshes when allergens or the patient change.
    void setSafetyContext(std::shared_ptr<const SavedPatient> patient, QStringList allergens, QStringList diagnoses,
                          std::optional<QString> prescriptionUuid);
    void setShowGenericName(bool generic);
    bool showGenericName() const { return _showGenericName; }
    void setShowGenericSubtitle(bool show);

    // The search overlay: the rows give way to a small space while it is open; closing it
    // refreshes the strip at once.
    void setSearchOverlayOpen(bool open);
    bool searchOverlayOpen() const { return _searchOverlayOpen; }
    // "Insert medicine here" / the title: remembers the insertion point, opens the search.
    void addMedicine(std::optional<int> atIndex = std::nullopt);

    MedicineSafetyStrip &strip() { return *_strip; }
    QList<MedicineCard *> cards() const;
    MedicineCard *cardFor(const QString &lineId) const;
    std::optional<int> expandedIndex() const { return _expandedIndex; }
    MedicineListAdvice *advice() const { return _advice; }

    // The decision-support dialog's or the regimen banner's added medicine.
    void addFromDecisionSupport(const Medicine &line);
    // Moves a line in the gap convention: newIndex counts positions before the line is taken
    // out (the first of three moved below the third is (0, 3)).
    void reorder(int oldIndex, int newIndex);

Q_SIGNALS:
    void showGenericNameChanged(bool generic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applySectionLook();
    void scrollToNewMedicine();
    void refreshRows();
    void onLinesChanged();
    SafetyInputs safetyInputs() const;
    MedicineCard::Inputs cardInputs(int index) const;
    MedicineCard::Hooks cardHooks(const QString &id);
    QWidget *makeRow(int index);
    void updateLine(const QString &id, const Medicine &line);
    std::optional<Medicine> lineWithId(const QString &id) const;
    std::function<QWidget *(QWidget *, QDialog *)> presetsFor(const Medicine &line, QPointer<MedicineEditComponent> editor,
                                                              bool fromEditor);
    void removeLine(const QString &id);
    void openInfoDialog(const Medicine &line, MedicineEditComponent *editor);
    void openPremedPicker(const Medicine &line);
    void showInteractions(const QString &drug);
    void showDuplicates(const QString &name, const QString &dupKey);
    int dropIndexAt(int y) const;

    struct Row
    {
        QPointer<QWidget> widget;
        QPointer<MedicineCard> card;
        size_t signature = 0;
    };

    Deps _deps;
    Options _options;
    std::unique_ptr<MedicineSafetyStrip> _strip;
    std::shared_ptr<const SavedPatient> _patient;
    QStringList _allergens;
    QStringList _diagnoses;
    std::optional<QString> _prescriptionUuid;
    bool _showGenericName = false;
    bool _showGenericSubtitle = true;
    bool _searchOverlayOpen = false;
    bool _adviceOverlayOpen = false;
    std::optional<int> _expandedIndex;
    std::optional<int> _hoveredGap;
    QHash<QString, Row> _rows;
    QWidget *_rowsHost = nullptr;
    QVBoxLayout *_rowsLayout = nullptr;
    QWidget *_placeholder = nullptr;
    QWidget *_searchSpacer = nullptr;
    // After the last row: where scrolling to a new line aims.
    QWidget *_listEnd = nullptr;
    MedicineListHeader *_header = nullptr;
    qsizetype _lineCount = 0;
    QPoint _pressAt;
    QPointer<MedicineCard> _pressed;
    MedicineListAdvice *_advice = nullptr;
};

} // namespace orvanta
