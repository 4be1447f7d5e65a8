#include "widgets/medicine_search/multi_select_medicine_dialog.h"

#include "models/medicine/medicine_form_type.h"
#include "services/database/medicine_database_service.h"
#include "services/medicine/medicine_group_service.h"
#include "services/medicine_search/medicine_search_rules.h"
#include "widgets/medicine_search/add_medicine_component.h"
#include "widgets/medicine_search/create_medicine_group_dialog.h"
#include "widgets/medicine_search/formulation_filter_bar.h"
#include "widgets/medicine_search/medicine_catalogue_pane.h"
#include "widgets/medicine_search/medicine_search_chip.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QCheckBox>
#include <QDialogButtonBox>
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

namespace {

constexpr int kNarrowWidth = 768;

QToolButton *iconButton(const QString &text, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tooltip);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    return b;
}

// The tab picker: up to eight formulations, kept in catalogue order. None when cancelled.
std::optional<QStringList> pickFormulationTabs(QWidget *parent, const QStringList &current)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Customize filter tabs"));
    auto *column = new QVBoxLayout(&dialog);
    auto *line = new QLabel(&dialog);
    column->addWidget(line);
    auto *scroll = new QScrollArea(&dialog);
    auto *body = new QWidget(scroll);
    auto *list = new QVBoxLayout(body);
    QSet<QString> working(current.begin(), current.end());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    const auto redraw = [&] {
        const int n = int(working.size());
        line->setText(QStringLiteral("Pick up to 8 formulations to pin as tabs (%1/8 selected).").arg(n));
        line->setStyleSheet(n > MedicineSearchDialogState::kMaxTabs ? QStringLiteral("color: #DC2626;") : QString());
        buttons->button(QDialogButtonBox::Save)->setEnabled(n >= 1 && n <= MedicineSearchDialogState::kMaxTabs);
    };
    for (const QString &category : MedicineFormType::categories()) {
        list->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(category.left(1).toUpper() + category.mid(1)), body));
        for (const auto &entry : MedicineFormType::getByCategory(category)) {
            auto *box = new QCheckBox(entry.nameEn + QStringLiteral(" (") + entry.code + QStringLiteral(")\n") +
                                          entry.nameBn,
                                      body);
            box->setChecked(working.contains(entry.code));
            const QString code = entry.code;
            QObject::connect(box, &QCheckBox::toggled, &dialog, [&, code](bool on) {
                if (on)
                    working.insert(code);
                else
                    working.remove(code);
                redraw();
            });
            list->addWidget(box);
        }
    }
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    redraw();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QStringList(working.begin(), working.end());
}

} // namespace

MultiSelectMedicineDialog::MultiSelectMedicineDialog(Deps deps, QWidget *parent)
    : QDialog(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("multi_select_medicine_dialog"));
    setWindowTitle(QStringLiteral("Medicines"));
    _state = std::make_unique<MedicineSearchDialogState>(_deps.state);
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
        if (auto *edit = qobject_cast<QLineEdit *>(_search->editor()); edit && !edit->text().isEmpty()) {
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
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget *MultiSelectMedicineDialog::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("medicine_search_header"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(8, 8, 8, 4);
    auto *row = new QHBoxLayout;
    if (!_deps.state.addMoreMode) {
        _typeButton = iconButton(QStringLiteral("Br"), QString(), QStringLiteral("search_type_button"), header);
        connect(_typeButton, &QToolButton::clicked, this, [this] { _state->toggleSearchType(); });
        row->addWidget(_typeButton);
    }
    PhoneticAutocompleteField::Options options;
    _search = new PhoneticAutocompleteField(_deps.bangla, options, header);
    _search->setObjectName(QStringLiteral("medicine_search_field"));
    if (auto *edit = qobject_cast<QLineEdit *>(_search->editor())) {
        edit->setPlaceholderText(_deps.state.addMoreMode ? QStringLiteral("Add More Medicine...")
                                                         : QStringLiteral("Search / add medicine…"));
        edit->installEventFilter(this);
    }
    connect(_search, &PhoneticAutocompleteField::changed, this, [this](const QString &text) {
        _state->setSearchText(text);
    });
    row->addWidget(_search, 1);
    _createButton = iconButton(QStringLiteral("+"), QStringLiteral("Create medicine"),
                               QStringLiteral("create_medicine_button"), header);
    connect(_createButton, &QToolButton::clicked, this, &MultiSelectMedicineDialog::showAddMedicine);
    row->addWidget(_createButton);
    _webButton = iconButton(QStringLiteral("Web"), QStringLiteral("Search web & add to database"),
                            QStringLiteral("web_search_button"), header);
    connect(_webButton, &QToolButton::clicked, this, [this] { showQuickEnrichDialog(_state->searchText()); });
    row->addWidget(_webButton);
    if (_deps.onClose && _deps.layout != Layout::Popup) {
        auto *close = iconButton(QStringLiteral("✕"), QStringLiteral("Close"), QStringLiteral("close_button"), header);
        connect(close, &QToolButton::clicked, this, [this] { _deps.onClose(); });
        row->addWidget(close);
    }
    column->addLayout(row);
    _filterHost = new QWidget(header);
    auto *filterLayout = new QVBoxLayout(_filterHost);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_filterHost);
    return header;
}

QWidget *MultiSelectMedicineDialog::buildSearchColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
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
        QMessageBox::information(this, row.medicineName,
                                 QStringList{row.genericName, row.dosageForm + u' ' + row.powerStrength, row.company}
                                     .join(u'\n'));
    };
    actions.editGroup = [this](const QString &id) { editGroup(id); };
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
    _body->installEventFilter(this);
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
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buildSearchColumn(), 4);
    _selectionColumn = new QWidget(this);
    _selectionColumn->setObjectName(QStringLiteral("medicine_workspace_editor"));
    auto *column = new QVBoxLayout(_selectionColumn);
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("<b>IN THIS PRESCRIPTION</b>"), _selectionColumn));
    title->addStretch();
    _countLabel = new QLabel(_selectionColumn);
    _countLabel->setObjectName(QStringLiteral("selection_count"));
    title->addWidget(_countLabel);
    column->addLayout(title);
    _selection = new MedicineSelectionPane(_state->selection(), _deps.editorFactory,
                                           QStringLiteral("Nothing selected yet.\nPick a medicine from the catalogue."),
                                           _selectionColumn);
    column->addWidget(_selection, 1);
    row->addWidget(_selectionColumn, 6);
}

void MultiSelectMedicineDialog::rebuildFilterBar()
{
    const QString sig = _state->formFilterTabs().join(u',') + u'|' + _state->formFilter().value_or(QString()) + u'|'
                        + QString::number(_state->formulationMenuOpen());
    if (_filterBar && sig == _filterSignature)
        return;
    _filterSignature = sig;
    if (_filterBar) {
        _filterBar->hide();
        _filterBar->deleteLater();
    }
    FormulationFilterBar::Actions actions;
    actions.select = [this](std::optional<QString> code) { _state->selectFormFilter(std::move(code)); };
    actions.toggleMenu = [this] {
        _state->toggleFormulationMenu();
        if (_state->formulationMenuOpen() && _filterBar)
            _filterBar->showMenu();
    };
    actions.customize = [this] {
        if (_state->formulationMenuOpen())
            _state->toggleFormulationMenu();
        QTimer::singleShot(0, this, [this] {
            if (const auto codes = pickFormulationTabs(this, _state->formFilterTabs()))
                _state->setFormFilterTabs(*codes);
        });
    };
    _filterBar = new FormulationFilterBar({_state->formFilter(), _state->formFilterTabs(), _state->formulationMenuOpen(),
                                           _deps.layout == Layout::Workspace},
                                          actions, _filterHost);
    _filterHost->layout()->addWidget(_filterBar);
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
    if (_typeButton) {
        const bool brand = _state->searchType() == MedicineSearchDialogState::SearchType::Brand;
        _typeButton->setText(brand ? QStringLiteral("Br") : QStringLiteral("Gn"));
        _typeButton->setToolTip(brand ? QStringLiteral("Brand search — tap for Generic")
                                      : QStringLiteral("Generic search — tap for Brand"));
    }
    const bool hasText = !_state->searchText().trimmed().isEmpty();
    _createButton->setVisible(hasText);
    _webButton->setVisible(hasText);
    rebuildFilterBar();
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
        _dropdown->show();
        _dropdown->raise();
    } else {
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
    placeOverlays();
}

void MultiSelectMedicineDialog::placeOverlays()
{
    if (_body && _dropdown) {
        const int side = _deps.layout == Layout::Panel ? 4 : 8;
        const int height = _deps.state.addMoreMode ? _body->height() - 4 : std::min(500, _body->height() - 4);
        _dropdown->setGeometry(side, 2, _body->width() - 2 * side, std::max(height, 80));
    }
    _addOverlay->setGeometry(rect());
    if (auto *form = _addOverlay->findChild<AddMedicineComponent *>()) {
        form->adjustSize();
        form->move((width() - form->width()) / 2, std::max(0, (height() - form->height()) / 2));
    }
    if (_deps.layout == Layout::Workspace && _selectionColumn)
        _selectionColumn->setVisible(width() >= kNarrowWidth);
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
    if (watched == _body && event->type() == QEvent::Resize)
        placeOverlays();
    if (watched == _search->editor() && event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(_search->editor()); edit && !edit->text().isEmpty())
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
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
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("quick_enrich_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMaximumWidth(440);
    dialog->setWindowTitle(QStringLiteral("ওয়েব থেকে যোগ করুন"));
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(new QLabel(QStringLiteral("🌐 <b>ওয়েব থেকে যোগ করুন</b><br>Add Drug from Web Database"), dialog));
    column->addWidget(new QLabel(QStringLiteral("জেনেরিক নাম / Generic Name"), dialog));
    auto *field = new QLineEdit(initialName, dialog);
    field->setObjectName(QStringLiteral("quick_enrich_name"));
    field->setPlaceholderText(QStringLiteral("e.g. amoxicillin"));
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("বাতিল / Cancel"), dialog);
    auto *submit = new QPushButton(QStringLiteral("🔍 Search & Add"), dialog);
    submit->setObjectName(QStringLiteral("quick_enrich_submit"));
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    column->addLayout(buttons);
    const auto go = [this, dialog, field] {
        const QString name = field->text().trimmed();
        if (name.isEmpty())
            return;
        dialog->close();
        _state->runBackgroundEnrich(name);
    };
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    connect(submit, &QPushButton::clicked, dialog, go);
    connect(field, &QLineEdit::returnPressed, dialog, go);
    dialog->open();
    field->setFocus();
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
