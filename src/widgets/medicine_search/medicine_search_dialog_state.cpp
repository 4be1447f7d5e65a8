#include "widgets/medicine_search/medicine_search_dialog_state.h"

#include "models/medicine/medicine_form_type.h"
#include "services/clinical/suggestion_feedback_service.h"
#include "services/config/preferences.h"
#include "services/database/medicine_database_service.h"
#include "services/enrichment/drug_enrichment_orchestrator.h"
#include "services/medicine/custom_medicine_service.h"
#include "services/medicine/custom_medicine_sync_service.h"
#include "services/medicine/medicine_group_service.h"
#include "services/medicine/medicine_usage_service.h"
#include "services/medicine_search/medicine_search_rules.h"
#include "services/print/section_settings_bus.h"
#include "utils/error_text.h"

#include <QPointer>
#include <QSet>

#include <cmath>

namespace orvanta {

namespace {

const QString kGridKey = QStringLiteral("medicine_grid_columns");
const QString kSearchGridKey = QStringLiteral("medicine_search_grid_columns");
const QString kTabsKey = QStringLiteral("medicine_form_filter_tabs");
const QString kSelectedKey = QStringLiteral("medicine_form_filter_selected");
const QString kZoomKey = QStringLiteral("medicine_popup_zoom_scale");
const QString kListKey = QStringLiteral("medicine_grid_filter");

// Started without waiting: what fails is logged and goes no further.
QCoro::Task<void> startLogged(QString what, std::function<QCoro::Task<void>()> work)
{
    try {
        co_await work();
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("MedicineSearchDialogState.%1: failed: %2").arg(what, errorText(e));
    }
}

QString listKey(const MedicineData &row)
{
    return (row.medicineName + u'_' + row.powerStrength + u'_' + row.dosageForm).toLower();
}

MedicineData rowOf(const MedicineUsage &u)
{
    return MedicineData(u.dosageForm, u.medicineName, u.genericName, u.powerStrength, u.company, QString());
}

double roundedZoom(double zoom)
{
    return std::round(std::clamp(zoom, 0.75, 1.25) * 100.0) / 100.0;
}

} // namespace

MedicineSearchDialogState::MedicineSearchDialogState(Deps deps, QObject *parent)
    : QObject(parent), _deps(std::move(deps)), _run(_deps.catalogue)
{
    MedicineSelection::Deps selectionDeps = _deps.selection;
    const auto after = selectionDeps.afterUsage;
    selectionDeps.afterUsage = [this, after] {
        refreshMemory();
        if (after)
            after();
    };
    _selection = std::make_unique<MedicineSelection>(std::move(selectionDeps));
    _selection->preload(_deps.existingMedicines);
    _ai = std::make_unique<MedicineAiSuggestions>(_deps.ai);
    connect(_selection.get(), &MedicineSelection::changed, this, &MedicineSearchDialogState::changed);
    connect(_ai.get(), &MedicineAiSuggestions::changed, this, &MedicineSearchDialogState::changed);
    if (_deps.initialSearchType == QLatin1String("Generic Name"))
        _searchType = SearchType::Generic;
    _debounce.setSingleShot(true);
    _debounce.setInterval(_deps.debounceMs);
    connect(&_debounce, &QTimer::timeout, this, [this] { runSearch(_searchText.trimmed()); });
    if (_deps.sectionSettings) {
        connect(_deps.sectionSettings, &SectionSettingsBus::changed, this, [this] {
            loadSettings();
            loadFilteredMedicines();
        });
    }
}

MedicineSearchDialogState::~MedicineSearchDialogState() = default;

QCoro::Task<void> MedicineSearchDialogState::open()
{
    QPointer<MedicineSearchDialogState> self(this);
    loadSettings();
    _ai->hydrate();
    try {
        co_await _deps.catalogue.loadDatabase();
        if (self && _deps.usage)
            co_await _deps.usage->init();
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineSearchDialogState.open: " + errorText(e);
    }
    if (!self)
        co_return;
    co_await reloadMemory();
    if (!self)
        co_return;
    co_await loadFilteredMedicines();
    if (!self)
        co_return;
    co_await reloadGroups();
    if (self)
        _opened = true;
}

QString MedicineSearchDialogState::searchTypeName() const
{
    return _searchType == SearchType::Brand ? QStringLiteral("Brand Name") : QStringLiteral("Generic Name");
}

void MedicineSearchDialogState::setSearchText(const QString &text)
{
    const bool textChanged = text != _searchText;
    _searchText = text;
    _dropdownDismissed = false;
    _formMenuOpen = false;
    if (textChanged || text.trimmed().isEmpty()) {
        _debounce.stop();
        if (text.trimmed().isEmpty()) {
            ++_runSeq;  // a run still under way must not bring the results back
            _searchResults.clear();
        } else {
            _debounce.start();
        }
    }
    Q_EMIT changed();
}

QCoro::Task<void> MedicineSearchDialogState::runSearch(QString query)
{
    if (query.isEmpty())
        co_return;
    const int seq = ++_runSeq;
    QPointer<MedicineSearchDialogState> self(this);
    Rows rows;
    try {
        if (_deps.searcher)
            rows = co_await _deps.searcher(query, _searchType, _formFilter);
        else
            rows = _run.run(query, _searchType, _formFilter, kDropdownLimit);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineSearchDialogState.runSearch: " + errorText(e);
        co_return;
    }
    // A later run, or a changed field, makes this answer stale.
    if (!self || seq != _runSeq || query != _searchText.trimmed())
        co_return;
    _searchResults = std::move(rows);
    Q_EMIT changed();
}

void MedicineSearchDialogState::toggleSearchType()
{
    _searchType = _searchType == SearchType::Brand ? SearchType::Generic : SearchType::Brand;
    if (_deps.onSearchTypeChanged)
        _deps.onSearchTypeChanged(searchTypeName());
    if (!_searchText.trimmed().isEmpty())
        _debounce.start();
    Q_EMIT changed();
}

void MedicineSearchDialogState::pick(const MedicineData &row)
{
    _selection->toggle(row);
    // The view selects the text first: that change of the field must not bring the dropdown
    // back, the next one does.
    Q_EMIT picked();
    _dropdownDismissed = true;
    Q_EMIT changed();
}

void MedicineSearchDialogState::refreshMemory()
{
    QPointer<MedicineSearchDialogState> self(this);
    startLogged(QStringLiteral("refreshMemory"), [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->reloadMemory();
    });
}

QCoro::Task<void> MedicineSearchDialogState::reloadMemory()
{
    QPointer<MedicineSearchDialogState> self(this);
    QList<std::shared_ptr<MedicineUsage>> used;
    QList<std::shared_ptr<MedicineData>> custom;
    try {
        if (_deps.usage)
            used = co_await _deps.usage->getAllUsedWithHistory();
        if (self && _deps.custom)
            custom = co_await _deps.custom->getAllCustomMedicines();
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineSearchDialogState.reloadMemory: " + errorText(e);
    }
    if (!self)
        co_return;
    _run.setUsed(used);
    _run.setCustom(custom);
}

void MedicineSearchDialogState::selectFormFilter(std::optional<QString> code)
{
    _formFilter = std::move(code);
    _formMenuOpen = false;
    saveFormFilterPrefs();
    if (!_searchText.trimmed().isEmpty())
        _debounce.start();
    Q_EMIT changed();
    loadFilteredMedicines();
}

void MedicineSearchDialogState::toggleFormulationMenu()
{
    _formMenuOpen = !_formMenuOpen;
    Q_EMIT changed();
}

void MedicineSearchDialogState::setFormFilterTabs(const QStringList &codes)
{
    // Catalogue order, known codes only, at most eight.
    QStringList kept;
    for (const MedicineFormType &type : MedicineFormType::all()) {
        if (codes.contains(type.code) && kept.size() < kMaxTabs)
            kept.append(type.code);
    }
    if (kept.isEmpty())
        return;
    _formFilterTabs = kept;
    saveFormFilterPrefs();
    Q_EMIT changed();
}

void MedicineSearchDialogState::saveFormFilterPrefs()
{
    if (!_deps.prefs)
        return;
    _deps.prefs->setStringList(kTabsKey, _formFilterTabs);
    if (_formFilter)
        _deps.prefs->setString(kSelectedKey, *_formFilter);
    else
        _deps.prefs->remove(kSelectedKey);
}

bool MedicineSearchDialogState::isPinned(const MedicineData &row) const
{
    const QString key = medicine_search::pinKey(row);
    for (const auto &u : _tabUsage) {
        if (u && u->medicineKey == key)
            return u->isPinned;
    }
    return false;
}

QCoro::Task<void> MedicineSearchDialogState::togglePin(MedicineData row)
{
    if (!_deps.usage)
        co_return;
    QPointer<MedicineSearchDialogState> self(this);
    MedicineUsageService *usage = _deps.usage;
    co_await usage->trackMedicineUsage(row.company, row.dosageForm, row.genericName, row.medicineName,
                                       row.powerStrength);
    co_await usage->togglePin(row.medicineName, row.powerStrength, row.dosageForm);
    if (!self)
        co_return;
    co_await reloadMemory();
    if (self)
        co_await loadFilteredMedicines();
}

QCoro::Task<void> MedicineSearchDialogState::loadFilteredMedicines()
{
    if (!_deps.usage)
        co_return;
    QPointer<MedicineSearchDialogState> self(this);
    MedicineUsageService *service = _deps.usage;
    const QString tab = _medicineFilter;
    try {
        QList<std::shared_ptr<MedicineUsage>> usage;
        if (tab == QLatin1String("Recently Used"))
            usage = co_await service->getRecentlyUsedWithHistory();
        else if (tab == QLatin1String("Pinned"))
            usage = co_await service->getPinnedMedicines();
        else
            usage = co_await service->getMostUsedWithHistory(tab == QLatin1String("Most Used") ? 100000 : 100);
        if (!self)
            co_return;
        Rows rows = co_await listRows(tab, usage);
        if (!self)
            co_return;
        std::erase_if(rows, [this](const MedicineData &r) { return !MedicineSearchRun::matchesFormFilter(r, _formFilter); });
        _tabUsage = usage;
        _tabMedicines = std::move(rows);
        Q_EMIT changed();
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineSearchDialogState.loadFilteredMedicines: " + errorText(e);
    }
}

QCoro::Task<MedicineSearchDialogState::Rows> MedicineSearchDialogState::listRows(
    QString tab, QList<std::shared_ptr<MedicineUsage>> usage)
{
    Rows rows;
    QSet<QString> keys;
    if (tab != QLatin1String("All")) {
        for (const auto &u : usage) {
            rows.push_back(rowOf(*u));
            keys.insert(listKey(rows.back()));
        }
        if (tab != QLatin1String("Most Used") || !_deps.custom)
            co_return rows;
        // Not a conditional expression: co_await inside ?: is miscompiled by GCC.
        QPointer<MedicineSearchDialogState> self(this);
        const CustomMedicineService::Rows custom = co_await _deps.custom->getAllCustomMedicines();
        if (!self)
            co_return rows;
        for (const auto &c : custom) {
            if (c && !keys.contains(listKey(*c))) {
                keys.insert(listKey(*c));
                rows.push_back(*c);
            }
        }
        co_return rows;
    }
    QStringList generics;
    for (const auto &u : usage) {
        if (!generics.contains(u->genericName))
            generics.append(u->genericName);
    }
    rows = _deps.catalogue.getReferenceMedicinesByGenerics(generics);
    if (rows.empty())
        rows = _deps.catalogue.getReferenceMedicines();
    for (const auto &r : rows)
        keys.insert(listKey(r));
    for (const auto &u : usage) {
        if (!keys.contains(listKey(rowOf(*u))))
            rows.push_back(rowOf(*u));
    }
    co_return rows;
}

int MedicineSearchDialogState::hiddenRows() const { return std::max(0, int(_tabMedicines.size()) - _visibleRows); }

void MedicineSearchDialogState::loadMore()
{
    if (hiddenRows() == 0)
        return;
    _visibleRows += kRowsStep;
    Q_EMIT changed();
}

int MedicineSearchDialogState::effectiveGridColumns() const
{
    if (_searchText.trimmed().isEmpty() || _searchGridColumns < 0)
        return _gridColumns;
    return _searchGridColumns;
}

void MedicineSearchDialogState::setZoom(double zoom)
{
    const double z = roundedZoom(zoom);
    if (std::abs(z - _zoom) < 0.001)
        return;
    _zoom = z;
    if (_deps.prefs)
        _deps.prefs->setDouble(kZoomKey, _zoom);
    Q_EMIT changed();
}

void MedicineSearchDialogState::toggleSelectionPanel()
{
    _selectionPanelOpen = !_selectionPanelOpen;
    Q_EMIT changed();
}

void MedicineSearchDialogState::loadSettings()
{
    _medicineFilter = QStringLiteral("Most Used");
    if (!_deps.prefs) {
        Q_EMIT changed();
        return;
    }
    const Preferences &p = *_deps.prefs;
    // The section settings' "Show" choice, once the doctor has made one.
    if (const auto v = p.getInt(kListKey); v && *v >= 0 && *v < kListTabs.size())
        _medicineFilter = kListTabs[*v];
    if (const auto v = p.getInt(kGridKey); v && *v >= 0 && *v <= 4)
        _gridColumns = *v;
    if (const auto v = p.getInt(kSearchGridKey); v && *v >= -1 && *v <= 4)
        _searchGridColumns = *v;
    if (const auto v = p.getStringList(kTabsKey); v && !v->isEmpty())
        _formFilterTabs = *v;
    if (const auto v = p.getString(kSelectedKey); v && !v->isEmpty())
        _formFilter = *v;
    if (const auto v = p.getDouble(kZoomKey); v && std::isfinite(*v) && *v >= 0.75 && *v <= 1.25)
        _zoom = std::round(*v * 100.0) / 100.0;
    Q_EMIT changed();
}

QCoro::Task<void> MedicineSearchDialogState::reloadGroups()
{
    if (!_deps.groups)
        co_return;
    QPointer<MedicineSearchDialogState> self(this);
    try {
        co_await _deps.groups->initialize();
        if (!self)
            co_return;
        _groups = _deps.groups->getAllGroups();
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineSearchDialogState.reloadGroups: " + errorText(e);
        if (!self)
            co_return;
        _groups.clear();
    }
    Q_EMIT changed();
}

QCoro::Task<bool> MedicineSearchDialogState::deleteGroup(QString id)
{
    if (!_deps.groups)
        co_return false;
    QPointer<MedicineSearchDialogState> self(this);
    try {
        co_await _deps.groups->deleteGroup(id);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineSearchDialogState.deleteGroup: " + errorText(e);
        co_return false;
    }
    if (self)
        co_await reloadGroups();
    co_return true;
}

void MedicineSearchDialogState::openAddMedicine()
{
    _addMedicineInitialName = _searchText.trimmed();
    _showAddMedicine = true;
    Q_EMIT changed();
}

void MedicineSearchDialogState::closeAddMedicine()
{
    _showAddMedicine = false;
    _addMedicineInitialName.clear();
    Q_EMIT changed();
}

QCoro::Task<void> MedicineSearchDialogState::saveCustomMedicine(MedicineData row)
{
    QPointer<MedicineSearchDialogState> self(this);
    if (_deps.custom) {
        const bool stored = co_await _deps.custom->saveMedicine(row);
        if (!self)
            co_return;
        if (!stored) {
            Q_EMIT message(QStringLiteral("The medicine could not be saved"), QStringLiteral("red"), 3000);
            co_return;
        }
    }
    if (CustomMedicineSyncService *sync = _deps.customSync)
        startLogged(QStringLiteral("upload"), [sync]() { return sync->uploadCustomMedicines(); });
    co_await reloadMemory();
    if (!self)
        co_return;
    _selection->toggle(row);
    closeAddMedicine();
}

QCoro::Task<void> MedicineSearchDialogState::runBackgroundEnrich(QString name)
{
    if (!_deps.enrichment)
        co_return;
    QPointer<MedicineSearchDialogState> self(this);
    const QString quoted = u'"' + name + u'"';
    Q_EMIT message(QStringLiteral("🔎 ") + quoted + QStringLiteral(" সার্চ হচ্ছে… / Searching web database…"),
                   QStringLiteral("blue"), 2000);
    DrugEnrichmentOrchestrator *enrichment = _deps.enrichment;
    const DrugEnrichmentSweepReport report = co_await enrichment->enrichSingleDrug(name);
    if (!self)
        co_return;
    if (report.ran && report.added() > 0) {
        Q_EMIT message(QStringLiteral("✅ ") + quoted + QStringLiteral(" ডেটাবেসে যোগ হয়েছে / Added to database"),
                       QStringLiteral("green"), 3000);
        if (!_searchText.trimmed().isEmpty())
            _debounce.start();
    } else if (report.problem) {
        Q_EMIT message(QStringLiteral("⚠️ ") + *report.problem, QStringLiteral("orange"), 3000);
    } else if (!report.ran || report.failed == 0) {
        Q_EMIT message(QStringLiteral("⚠️ ") + report.skipReason.value_or(QStringLiteral("Unknown error")),
                       QStringLiteral("orange"), 3000);
    } else {
        Q_EMIT message(QStringLiteral("❌ ") + quoted + QStringLiteral(" অনলাইনে পাওয়া যায়নি / Not found online"),
                       QStringLiteral("red"), 3000);
    }
}

bool MedicineSearchDialogState::aiButtonVisible() const
{
    return _searchText.isEmpty() && _ai->hasClinicalContext() && !_deps.addMoreMode
           && !_deps.selection.onPickForHistory;
}

bool MedicineSearchDialogState::aiSuggestionsVisible() const
{
    return _searchText.isEmpty() && !_ai->loading() && !_ai->suggestions().isEmpty()
           && !_deps.selection.onPickForHistory;
}

void MedicineSearchDialogState::addAiSuggestion(const AiMedicineSuggestion &suggestion)
{
    if (SuggestionFeedbackService *feedback = _deps.feedback) {
        const QStringList complaints = _ai->complaints(), diagnoses = _ai->diagnoses();
        const QString generic = suggestion.genericName;
        startLogged(QStringLiteral("feedback"), [feedback, complaints, generic, diagnoses]() {
            return feedback->markAccepted(complaints, QStringLiteral("medicine"), generic, diagnoses);
        });
    }
    _selection->addAiSuggestion(suggestion);
}

} // namespace orvanta
