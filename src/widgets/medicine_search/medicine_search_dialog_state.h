#pragma once
// Everything the medicine search dialog shows and edits, without a widget: the search text
// and its numbered runs, the results, the formulation filter and its tabs, the medicines tab
// list, the groups, the grid and zoom settings, the add-medicine overlay, quick enrich, the
// AI suggestions and the selection. The dialog's layouts are views over it.
//
// Search runs are numbered: a run whose query is no longer the field's text, or that a later
// run overtook, changes nothing. The used and custom medicines a run reads are a snapshot in
// memory, refreshed on opening and after a pick, a pin or a new custom medicine.
// Event loop thread only.

#include "models/medicine/medicine_group.h"
#include "services/medicine_search/medicine_search_run.h"
#include "services/medicine_search/medicine_selection.h"
#include "widgets/medicine_search/medicine_ai_suggestions.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class CustomMedicineService;
class CustomMedicineSyncService;
class DrugEnrichmentOrchestrator;
class MedicineDatabaseService;
class MedicineGroupService;
class MedicineUsageService;
class Preferences;
class SectionSettingsBus;
class SuggestionFeedbackService;

class MedicineSearchDialogState : public QObject
{
    Q_OBJECT
public:
    using Rows = MedicineSearchRun::Rows;
    using SearchType = MedicineSearchRun::SearchType;
    using Searcher = std::function<QCoro::Task<Rows>(QString query, SearchType type, std::optional<QString> filter)>;

    static inline const QStringList kDefaultTabs{"Tab.", "Cap.", "Syp.", "Inj.", "Susp.", "Drops"};
    static constexpr int kMaxTabs = 8;
    static constexpr int kDropdownLimit = 20;
    // The lists the medicines tab can show, by the section settings' "Show" choice (0 to 3).
    static inline const QStringList kListTabs{"All", "Most Used", "Recently Used", "Pinned"};
    // The tray shows this many of the tab's medicines at first; "Load more" adds as many again.
    static constexpr int kRowsStep = 5;

    struct Deps
    {
        MedicineDatabaseService &catalogue;
        CustomMedicineService *custom = nullptr;
        CustomMedicineSyncService *customSync = nullptr;
        MedicineUsageService *usage = nullptr;
        MedicineGroupService *groups = nullptr;
        DrugEnrichmentOrchestrator *enrichment = nullptr;
        SuggestionFeedbackService *feedback = nullptr;
        Preferences *prefs = nullptr;
        SectionSettingsBus *sectionSettings = nullptr;
        // The selection's stores and the host's handlers (add, update, remove, reorder, pick for
        // history); trayMode places new picks last.
        MedicineSelection::Deps selection;
        MedicineAiSuggestions::Deps ai;
        QList<Medicine> existingMedicines;
        std::optional<QString> initialSearchType;  // "Brand Name" or "Generic Name"
        std::function<void(const QString &)> onSearchTypeChanged;
        bool addMoreMode = false;
        int debounceMs = 250;
        // Replaces the in-memory run (tests use it to make a run slow).
        Searcher searcher;
    };

    explicit MedicineSearchDialogState(Deps deps, QObject *parent = nullptr);
    ~MedicineSearchDialogState() override;

    // Reads the settings, loads the catalogue, the usage and custom snapshot, the tab list,
    // the groups and the kept AI suggestions. Never throws.
    QCoro::Task<void> open();
    // open() has read everything it reads (its stores are no longer in use by it).
    bool isOpened() const { return _opened; }

    MedicineSelection &selection() { return *_selection; }
    MedicineAiSuggestions &ai() { return *_ai; }

    // ---- search -----------------------------------------------------------------------
    const QString &searchText() const { return _searchText; }
    void setSearchText(const QString &text);
    const Rows &searchResults() const { return _searchResults; }
    bool dropdownVisible() const { return !_searchText.trimmed().isEmpty() && !_dropdownDismissed; }
    SearchType searchType() const { return _searchType; }
    QString searchTypeName() const;
    void toggleSearchType();
    // A chip of the results or the tab: selects or deselects it, hides the dropdown.
    void pick(const MedicineData &row);
    void refreshMemory();
    QCoro::Task<void> reloadMemory();

    // ---- formulation filter and tabs -----------------------------------------------------
    const std::optional<QString> &formFilter() const { return _formFilter; }
    const QStringList &formFilterTabs() const { return _formFilterTabs; }
    bool formulationMenuOpen() const { return _formMenuOpen; }
    void selectFormFilter(std::optional<QString> code);
    void toggleFormulationMenu();
    void setFormFilterTabs(const QStringList &codes);
    const Rows &tabMedicines() const { return _tabMedicines; }
    // "All", "Most Used" (the default), "Recently Used" or "Pinned".
    const QString &listTab() const { return _medicineFilter; }
    int visibleRows() const { return _visibleRows; }
    // Medicines of the tab beyond visibleRows(): what "Load more" would bring.
    int hiddenRows() const;
    void loadMore();
    bool isPinned(const MedicineData &row) const;
    QCoro::Task<void> togglePin(MedicineData row);
    QCoro::Task<void> loadFilteredMedicines();

    // ---- settings ----------------------------------------------------------------------
    int gridColumns() const { return _gridColumns; }
    int effectiveGridColumns() const;
    double zoom() const { return _zoom; }
    void setZoom(double zoom);
    // The narrow workspace's slide-in list of the picked medicines.
    bool selectionPanelOpen() const { return _selectionPanelOpen; }
    void toggleSelectionPanel();
    void loadSettings();

    // ---- groups ------------------------------------------------------------------------
    const QList<std::shared_ptr<MedicineGroup>> &medicineGroups() const { return _groups; }
    QCoro::Task<void> reloadGroups();
    QCoro::Task<bool> deleteGroup(QString id);

    // ---- add-medicine overlay and quick enrich -------------------------------------------
    bool addMedicineOpen() const { return _showAddMedicine; }
    const QString &addMedicineInitialName() const { return _addMedicineInitialName; }
    void openAddMedicine();
    void closeAddMedicine();
    // Stores the doctor's medicine, starts its upload and picks it.
    QCoro::Task<void> saveCustomMedicine(MedicineData row);
    QCoro::Task<void> runBackgroundEnrich(QString name);

    // ---- AI ----------------------------------------------------------------------------
    bool aiButtonVisible() const;
    bool aiSuggestionsVisible() const;
    void addAiSuggestion(const AiMedicineSuggestion &suggestion);

Q_SIGNALS:
    void changed();
    // A short message for the doctor: text, colour name ("green", "orange", "red"), ms.
    void message(const QString &text, const QString &colour, int durationMs);
    // A result or tab chip was picked: the view selects the search text for the next search.
    void picked();

private:
    QCoro::Task<void> runSearch(QString query);
    void saveFormFilterPrefs();
    QCoro::Task<Rows> listRows(QString tab, QList<std::shared_ptr<MedicineUsage>> usage);

    Deps _deps;
    std::unique_ptr<MedicineSelection> _selection;
    std::unique_ptr<MedicineAiSuggestions> _ai;
    MedicineSearchRun _run;
    QTimer _debounce;
    QString _searchText;
    Rows _searchResults;
    bool _dropdownDismissed = false;
    SearchType _searchType = SearchType::Brand;
    int _runSeq = 0;
    std::optional<QString> _formFilter;
    QStringList _formFilterTabs = kDefaultTabs;
    bool _formMenuOpen = false;
    QString _medicineFilter = QStringLiteral("All");
    Rows _tabMedicines;
    int _visibleRows = kRowsStep;
    QList<std::shared_ptr<MedicineUsage>> _tabUsage;
    int _gridColumns = 3;
    int _searchGridColumns = -1;
    double _zoom = 1.0;
    bool _selectionPanelOpen = false;
    QList<std::shared_ptr<MedicineGroup>> _groups;
    bool _showAddMedicine = false;
    QString _addMedicineInitialName;
    bool _open = true;
    bool _opened = false;
};

} // namespace orvanta
