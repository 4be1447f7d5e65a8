#include "widgets/medicine_search/multi_select_medicine_dialog.h"

#include "models/medicine/medicine_form_type.h"
#include "services/database/medicine_database_service.h"
#include "services/medicine/medicine_group_service.h"
#include "services/medicine_search/medicine_search_rules.h"
#include "widgets/medicine_search/add_medicine_component.h"
#include "widgets/medicine_search/create_medicine_group_dialog.h"
#include "widgets/clinical/inline_panel_header.h"
#include "widgets/clinical/popup/clinical_overlay_zoom_control.h"
#include "widgets/clinical/popup/expanded_workspace_scope.h"
#include "widgets/medicine_search/formulation_menu_panel.h"
#include "widgets/medicine_search/formulation_tab_picker.h"
#include "widgets/medicine_search/medicine_catalogue_pane.h"
#include "widgets/medicine_search/medicine_search_chip.h"
#include "widgets/medicine_search/quick_enrich_dialog.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

MultiSelectMedicineDialog::MultiSelectMedicineDialog(Deps deps, QWidget *parent)
    : QDialog(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("multi_select_medicine_dialog"));
    setWindowTitle(QStringLiteral("Medicines"));
    _state = std::make_unique<MedicineSearchDialogState>(_deps.state);
    _baseFont = font();
    if (_deps.layout == Layout::Popup)
        buildPopup();
    else if (_deps.layout == Layout::Panel)
        buildPanel();
    else
        buildWorkspace();

    _addOverlay = new QWidget(this);
    _addOverlay->setObjectName(QStringLiteral("add_medicine_overlay"));
    _addOverlay->setStyleSheet(QStringLiteral("#add_medicine_overlay { background: rgba(0,0,0,77); }"));
    _addOverlay->installEventFilter(this);
    _addOverlay->hide();
    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("medicine_search_message"));
    _message->hide();

    connect(_state.get(), &MedicineSearchDialogState::changed, this, &MultiSelectMedicineDialog::refresh);
    connect(_state.get(), &MedicineSearchDialogState::message, this, &MultiSelectMedicineDialog::showMessage);
    connect(_state.get(), &MedicineSearchDialogState::picked, this, [this] {
        if (auto *edit = qobject_cast<QLineEdit *>(searchField()->editor()); edit && !edit->text().isEmpty()) {
            edit->setFocus();
            edit->selectAll();
        }
    });
    _state->open();
    refresh();
}

MultiSelectMedicineDialog::~MultiSelectMedicineDialog()
{
    // The panes and editors hold the state; they go before it. Their last events must not
    // reach the filter, which reads them.
    _closing = true;
    // One at a time: a child may take another with it (the AI disclaimer goes with its badge).
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

PhoneticAutocompleteField *MultiSelectMedicineDialog::searchField() const { return _header->searchField(); }

FormulationMenuPanel *MultiSelectMedicineDialog::formulationMenu() const { return _menuPanel; }

int MultiSelectMedicineDialog::slideInPanelWidth(int layoutWidth)
{
    if (layoutWidth < 408)
        return std::min(layoutWidth, 360);
    return std::clamp(int(layoutWidth * 0.72), 360, layoutWidth - 48);
}

void MultiSelectMedicineDialog::setPlacement(MedicinePanelPlacement placement, bool clinicalPeekVisible)
{
    _header->setPlacement(placement, clinicalPeekVisible);
}

void MultiSelectMedicineDialog::buildHeader(QWidget *column)
{
    MedicineSearchHeader::Actions headerActions;
    headerActions.createMedicine = [this] { showAddMedicine(); };
    headerActions.searchWeb = [this] { showQuickEnrichDialog(_state->searchText()); };
    if (_deps.onClose && _deps.layout != Layout::Popup)
        headerActions.close = [this] { _deps.onClose(); };
    headerActions.toggleFormulationMenu = [this] { _state->toggleFormulationMenu(); };
    _header = new MedicineSearchHeader(
        *_state, _deps.bangla,
        {_deps.state.addMoreMode, _deps.layout == Layout::Workspace, _deps.layout != Layout::Popup}, _deps.placement,
        std::move(headerActions), column);
    if (QWidget *edit = _header->searchField()->editor())
        edit->installEventFilter(this);
}

QWidget *MultiSelectMedicineDialog::buildSearchColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(column);
    layout->addWidget(_header);
    _body = new QWidget(column);
    _body->setObjectName(QStringLiteral("medicine_search_body"));
    auto *bodyLayout = new QVBoxLayout(_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    MedicineCataloguePane::Actions actions;
    actions.info = [this](const MedicineData &row) {
        if (_deps.openInfo) {
            _deps.openInfo(row);
            return;
        }
        auto *box = new QMessageBox(
            QMessageBox::Information, row.medicineName,
            QStringList{row.genericName, row.dosageForm + u' ' + row.powerStrength, row.company}.join(u'\n'),
            QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    actions.editGroup = [this](const QString &id) { editGroup(id); };
    actions.paged = _deps.layout == Layout::Panel && _deps.state.selection.trayMode;
    actions.clearSearch = [this] { clearSearch(); };
    _pages = new QStackedWidget(_body);
    _medicinesTab = new MedicineCataloguePane(*_state, MedicineCataloguePane::Page::Medicines, actions, _pages);
    _pages->addWidget(_medicinesTab);
    if (_deps.layout != Layout::Panel) {
        _tabs = new QTabBar(column);
        _tabs->setObjectName(QStringLiteral("medicine_tabs"));
        _tabs->addTab(QStringLiteral("Medicines"));
        _tabs->addTab(QStringLiteral("Medicine Group"));
        layout->addWidget(_tabs);
        _groupsTab = new MedicineCataloguePane(*_state, MedicineCataloguePane::Page::Groups, actions, _pages);
        _pages->addWidget(_groupsTab);
        connect(_tabs, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);
    }
    bodyLayout->addWidget(_pages);
    layout->addWidget(_body, 1);
    _dropdown = new QFrame(_body);
    _dropdown->setObjectName(QStringLiteral("medicine_search_dropdown"));
    _dropdown->setStyleSheet(QStringLiteral("#medicine_search_dropdown { background: palette(base); border-radius: 8px;"
                                            " border: 1px solid palette(mid); }"));
    new QVBoxLayout(_dropdown);
    _dropdown->hide();
    // A press beside the result dropdown empties the search, which hides it.
    _dropdownLayer = new QWidget(_body);
    _dropdownLayer->setObjectName(QStringLiteral("medicine_search_dropdown_layer"));
    _dropdownLayer->installEventFilter(this);
    _dropdownLayer->hide();
    // A press beside the formulation menu closes it.
    _menuLayer = new QWidget(_body);
    _menuLayer->setObjectName(QStringLiteral("formulation_menu_layer"));
    _menuLayer->installEventFilter(this);
    _menuLayer->hide();
    _body->installEventFilter(this);
    _searchColumn = column;
    return column;
}

void MultiSelectMedicineDialog::buildPopup()
{
    setContentsMargins(0, 0, 0, 0);
    resize(1200, 760);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->addWidget(buildSearchColumn(), 4);
    _selectionColumn = new QWidget(this);
    auto *column = new QVBoxLayout(_selectionColumn);
    _selection = new MedicineSelectionPane(_state->selection(), _deps.editorFactory,
                                           QStringLiteral("💊\nNo medicines selected\nClick on a medicine to add"),
                                           _selectionColumn);
    column->addWidget(_selection, 1);
    _buttonBar = new QWidget(_selectionColumn);
    auto *buttons = new QHBoxLayout(_buttonBar);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), _buttonBar);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    _addButton = new QPushButton(_buttonBar);
    _addButton->setObjectName(QStringLiteral("add_medicines_button"));
    _addButton->setStyleSheet(QStringLiteral("QPushButton { background: #2563EB; color: white; font-weight: 600;"
                                             " padding: 8px; border-radius: 8px; }"));
    buttons->addWidget(cancel, 1);
    buttons->setSpacing(12);
    buttons->addWidget(_addButton, 2);
    column->addWidget(_buttonBar);
    row->addWidget(_selectionColumn, 6);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (_deps.onClose)
            _deps.onClose();
        reject();
    });
    connect(_addButton, &QPushButton::clicked, this, &MultiSelectMedicineDialog::saveAndClose);
}

void MultiSelectMedicineDialog::buildPanel()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildSearchColumn(), 1);
    if (_deps.state.selection.trayMode) {
        _selection = new MedicineSelectionPane(_state->selection(), _deps.editorFactory, QString(), this);
        _selection->setObjectName(QStringLiteral("selected_tray"));
        _selection->setFixedHeight(200);
        column->addWidget(_selection);
    }
}

void MultiSelectMedicineDialog::buildWorkspace()
{
    _columns = new QHBoxLayout(this);
    _columns->setContentsMargins(0, 0, 0, 0);
    _columns->addWidget(buildSearchColumn(), 4);
    _selectionColumn = new QWidget(this);
    _selectionColumn->setObjectName(QStringLiteral("medicine_workspace_editor"));
    _selectionColumn->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(_selectionColumn);
    column->addWidget(buildWorkspaceTitle(_selectionColumn));
    _selection = new MedicineSelectionPane(_state->selection(), _deps.editorFactory,
                                           QStringLiteral("Nothing selected yet.\nPick a medicine from the catalogue."),
                                           _selectionColumn);
    _selection->setPremedLinkOffered(true);
    column->addWidget(_selection, 1);
    _columns->addWidget(_selectionColumn, 6);
}

QWidget *MultiSelectMedicineDialog::buildWorkspaceTitle(QWidget *parent)
{
    auto *title = new QWidget(parent);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("<b>IN THIS PRESCRIPTION</b>"), title));
    row->addStretch();
    // The count, zoom and close of the wide layout; the narrow one has them in its header.
    _paneChrome = new QWidget(title);
    auto *chrome = new QHBoxLayout(_paneChrome);
    chrome->setContentsMargins(0, 0, 0, 0);
    _countLabel = new QLabel(_paneChrome);
    _countLabel->setObjectName(QStringLiteral("selection_count"));
    chrome->addWidget(_countLabel);
    if (ExpandedWorkspaceScope::isCollapsed(parent)) {
        QToolButton *show = InlinePanelHeader::icon(
            QStringLiteral("view_sidebar"),
            [this] {
                if (auto *scope = ExpandedWorkspaceScope::lookup(this))
                    scope->showSections();
            },
            QStringLiteral("Show clinical sections"), false, _paneChrome);
        show->setObjectName(QStringLiteral("medicine_show_sections"));
        chrome->addWidget(show);
    }
    auto *zoom = new ClinicalOverlayZoomControl(QStringLiteral("medicine_popup_zoom_"), _state->zoom(), _paneChrome);
    connect(zoom, &ClinicalOverlayZoomControl::zoomRequested, this, [this](double z) { _state->setZoom(z); });
    connect(_state.get(), &MedicineSearchDialogState::changed, zoom, [this, zoom] { zoom->setZoom(_state->zoom()); });
    chrome->addWidget(zoom);
    if (_deps.onClose) {
        auto *close = new QToolButton(_paneChrome);
        close->setObjectName(QStringLiteral("workspace_close_button"));
        close->setText(QStringLiteral("✕"));
        close->setToolTip(QStringLiteral("Close"));
        close->setStyleSheet(QStringLiteral("QToolButton { background: #DC2626; color: white; border-radius: 11px;"
                                            " min-width: 22px; min-height: 22px; }"));
        connect(close, &QToolButton::clicked, this, [this] { _deps.onClose(); });
        chrome->addWidget(close);
    }
    row->addWidget(_paneChrome);
    return title;
}

void MultiSelectMedicineDialog::syncFormulationMenu()
{
    const bool open = _state->formulationMenuOpen();
    if (!open) {
        if (_menuPanel) {
            // Hidden now, deleted later: its row may be the sender of this change.
            _menuPanel->hide();
            _menuPanel->deleteLater();
            _menuPanel = nullptr;
        }
        _menuLayer->hide();
        return;
    }
    if (!_menuPanel) {
        FormulationMenuPanel::Actions actions;
        actions.select = [this](std::optional<QString> code) { _state->selectFormFilter(std::move(code)); };
        actions.customize = [this] { customizeTabs(); };
        _menuPanel = new FormulationMenuPanel(_state->formFilter(), _deps.layout == Layout::Panel, actions, _menuLayer);
        _menuPanel->show();
    }
    _menuLayer->show();
    _menuLayer->raise();
}

void MultiSelectMedicineDialog::customizeTabs()
{
    if (_state->formulationMenuOpen())
        _state->toggleFormulationMenu();
    FormulationTabPicker::openOver(this, _state->formFilterTabs(),
                                   [this](const QStringList &codes) { _state->setFormFilterTabs(codes); });
}

void MultiSelectMedicineDialog::applyZoom()
{
    if (_deps.layout != Layout::Workspace || std::abs(_state->zoom() - _appliedZoom) < 0.001)
        return;
    _appliedZoom = _state->zoom();
    QFont f = _baseFont;
    if (f.pointSizeF() > 0)
        f.setPointSizeF(_baseFont.pointSizeF() * _appliedZoom);
    else
        f.setPixelSize(std::max(1, int(std::lround(_baseFont.pixelSize() * _appliedZoom))));
    setFont(f);
}

void MultiSelectMedicineDialog::placeSelectionColumn()
{
    if (_deps.layout != Layout::Workspace)
        return;
    const bool narrow = isNarrowLayout(width(), _state->zoom());
    if (narrow != _narrow) {
        _narrow = narrow;
        if (narrow)
            _columns->removeWidget(_selectionColumn);
        else
            _columns->addWidget(_selectionColumn, 6);
        _header->setCompact(narrow);
        _paneChrome->setVisible(!narrow);
    }
    if (!narrow) {
        _selectionColumn->show();
        return;
    }
    // Slid in over the catalogue from the right, as tall as the catalogue area.
    _selectionColumn->setVisible(_state->selectionPanelOpen());
    const double zoom = _state->zoom();
    const int w = std::min(width(), int(slideInPanelWidth(int(width() / zoom)) * zoom));
    const QPoint top = _body->mapTo(this, QPoint(0, 0));
    _selectionColumn->setGeometry(width() - w, top.y(), w, _body->height());
    _selectionColumn->raise();
}

void MultiSelectMedicineDialog::rebuildDropdown()
{
    QLayout *layout = _dropdown->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto &results = _state->searchResults();
    if (!results.empty()) {
        auto *scroll = new QScrollArea(_dropdown);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const std::vector<MedicineData> first(results.begin(),
                                              results.begin() + std::min<size_t>(results.size(),
                                                                                 MedicineSearchDialogState::kDropdownLimit));
        MedicineSearchChip::Actions actions;
        actions.click = [this](const MedicineData &r) { _state->pick(r); };
        actions.pin = [this](const MedicineData &r) { _state->togglePin(r); };
        auto *holder = new QWidget(scroll);
        auto *holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(8, 8, 8, 8);
        auto *grid = buildMedicineChipGrid(
            first, _state->effectiveGridColumns(),
            [&](const MedicineData &r) -> QWidget * {
                return new MedicineSearchChip(r, medicine_search::catalogueName(r), _state->selection().isSelected(r),
                                              _state->isPinned(r), actions, nullptr);
            },
            holder);
        holderColumn->addWidget(grid);
        holderColumn->addStretch();
        scroll->setWidget(holder);
        layout->addWidget(scroll);
        return;
    }
    const QString text = _state->searchText().trimmed();
    auto *create = new QPushButton(QStringLiteral("＋  %1\n     Create new medicine").arg(text), _dropdown);
    create->setObjectName(QStringLiteral("dropdown_create"));
    connect(create, &QPushButton::clicked, this, &MultiSelectMedicineDialog::showAddMedicine);
    auto *web = new QPushButton(QStringLiteral("⊕  %1\n     Search web & add to database").arg(text), _dropdown);
    web->setObjectName(QStringLiteral("dropdown_web"));
    connect(web, &QPushButton::clicked, this, [this] { showQuickEnrichDialog(_state->searchText()); });
    for (QPushButton *b : {create, web}) {
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 8px; border: none;"));
        layout->addWidget(b);
    }
    static_cast<QVBoxLayout *>(layout)->addStretch();
}

void MultiSelectMedicineDialog::refresh()
{
    applyZoom();
    _header->refresh();
    _medicinesTab->rebuild();
    if (_groupsTab)
        _groupsTab->rebuild();
    if (_state->dropdownVisible()) {
        QStringList sig{_state->searchText().trimmed(), QString::number(_state->effectiveGridColumns())};
        for (const auto &row : _state->searchResults())
            sig << medicine_search::uniqueKey(row) + (_state->isPinned(row) ? "*" : "");
        for (const auto &item : _state->selection().items())
            sig << item.id;
        if (sig.join(u'|') != _dropdownSignature || _dropdown->isHidden()) {
            _dropdownSignature = sig.join(u'|');
            rebuildDropdown();
        }
        _dropdownLayer->show();
        _dropdownLayer->raise();
        _dropdown->show();
        _dropdown->raise();
    } else {
        _dropdownLayer->hide();
        _dropdown->hide();
    }
    const int count = int(_state->selection().items().size());
    if (_selection) {
        _selection->sync();
        // In the tray the newest pick is last: keep it in sight.
        if (_deps.state.selection.trayMode && count > _shownCount)
            _selection->scrollToEnd();
        _shownCount = count;
        if (_deps.layout == Layout::Panel)
            _selection->setVisible(count > 0);
    }
    if (_addButton) {
        _addButton->setText(QStringLiteral("Add %1 Medicine%2").arg(count).arg(count > 1 ? "s" : ""));
        _buttonBar->setVisible(count > 0);
    }
    if (_countLabel)
        _countLabel->setText(count == 1 ? QStringLiteral("1 Medicine") : QStringLiteral("%1 Medicines").arg(count));
    syncAddOverlay();
    placeOverlays();
}

void MultiSelectMedicineDialog::syncAddOverlay()
{
    if (_state->addMedicineOpen() && !_addOverlay->isVisible()) {
        qDeleteAll(_addOverlay->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        QStringList companies, generics;
        for (const auto &row : _deps.state.catalogue.getAllMedicines()) {
            if (!row.company.isEmpty())
                companies << row.company;
            if (!row.genericName.isEmpty())
                generics << row.genericName;
        }
        companies.removeDuplicates();
        generics.removeDuplicates();
        companies.sort();
        generics.sort();
        auto *form = new AddMedicineComponent(
            {_state->addMedicineInitialName(), companies, generics},
            {[this](const MedicineData &row) { _state->saveCustomMedicine(row); }, [this] { _state->closeAddMedicine(); }},
            _addOverlay);
        form->show();
        _addOverlay->show();
        _addOverlay->raise();
    } else if (!_state->addMedicineOpen()) {
        _addOverlay->hide();
    }
}

void MultiSelectMedicineDialog::placeOverlays()
{
    if (_body && _dropdown) {
        const int side = _deps.layout == Layout::Panel ? 4 : 8;
        const int height = _deps.state.addMoreMode ? _body->height() - 4 : std::min(500, _body->height() - 4);
        _dropdown->setGeometry(side, 2, _body->width() - 2 * side, std::max(height, 80));
    }
    _dropdownLayer->setGeometry(_body->rect());
    syncFormulationMenu();
    _menuLayer->setGeometry(_body->rect());
    if (_menuPanel)
        _menuPanel->setGeometry(8, 2, _body->width() - 16, std::min(_menuPanel->height(), _body->height() - 4));
    _addOverlay->setGeometry(rect());
    if (auto *form = _addOverlay->findChild<AddMedicineComponent *>()) {
        form->adjustSize();
        form->move((width() - form->width()) / 2, std::max(0, (height() - form->height()) / 2));
    }
    placeSelectionColumn();
    _message->adjustSize();
    _message->move((width() - _message->width()) / 2, height() - _message->height() - 16);
}

void MultiSelectMedicineDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeOverlays();
}

bool MultiSelectMedicineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (_closing)
        return false;
    if (watched == _addOverlay && event->type() == QEvent::MouseButtonPress) {
        _state->closeAddMedicine();  // a press on the dimmed area; the form takes its own
        return true;
    }
    if (watched == _dropdownLayer && event->type() == QEvent::MouseButtonPress) {
        clearSearch();
        return true;
    }
    if (watched == _menuLayer && event->type() == QEvent::MouseButtonPress) {
        if (_state->formulationMenuOpen())
            _state->toggleFormulationMenu(); // a press beside the menu; the menu takes its own
        return true;
    }
    if (watched == _body && event->type() == QEvent::Resize)
        placeOverlays();
    if (watched == searchField()->editor() && event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(searchField()->editor()); edit && !edit->text().isEmpty())
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void MultiSelectMedicineDialog::clearSearch()
{
    // Through the field, which the state follows.
    if (auto *edit = qobject_cast<QLineEdit *>(searchField()->editor()))
        edit->clear();
}

void MultiSelectMedicineDialog::showAddMedicine()
{
    _state->openAddMedicine();
}

void MultiSelectMedicineDialog::editGroup(const QString &groupId)
{
    MedicineGroupService *groups = _deps.state.groups;
    if (!groups)
        return;
    std::shared_ptr<MedicineGroup> group;
    for (const auto &g : _state->medicineGroups()) {
        if (g->id == groupId)
            group = g;
    }
    auto *dialog = new CreateMedicineGroupDialog(*groups, group, [this](std::shared_ptr<MedicineGroup>) {
        _state->reloadGroups();
    }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MultiSelectMedicineDialog::showQuickEnrichDialog(const QString &initialName)
{
    QPointer<MedicineSearchDialogState> state = _state.get();
    auto *dialog = new QuickEnrichDialog(
        initialName,
        [state](const QString &name) {
            if (state)
                state->runBackgroundEnrich(name);
        },
        this);
    dialog->open();
}

void MultiSelectMedicineDialog::showMessage(const QString &text, const QString &colour, int durationMs)
{
    static const QHash<QString, QString> kColours{
        {"green", "#16A34A"}, {"orange", "#EA580C"}, {"red", "#DC2626"}, {"blue", "#2563EB"}};
    _message->setText(text);
    _message->setStyleSheet(QStringLiteral("color: white; padding: 8px 14px; border-radius: 8px; background: %1;")
                                .arg(kColours.value(colour, "#334155")));
    _message->show();
    _message->raise();
    placeOverlays();
    QTimer::singleShot(durationMs, _message, [label = _message, text] {
        if (label->text() == text)
            label->hide();
    });
}

void MultiSelectMedicineDialog::saveAndClose()
{
    _state->selection().saveAndClose();
    if (_deps.onClose)
        _deps.onClose();
    accept();
}

} // namespace orvanta
