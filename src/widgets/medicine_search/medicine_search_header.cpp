#include "widgets/medicine_search/medicine_search_header.h"

#include "widgets/clinical/inline_panel_header.h"
#include "widgets/clinical/popup/clinical_overlay_zoom_control.h"
#include "widgets/clinical/popup/expanded_workspace_scope.h"
#include "widgets/medicine_search/formulation_filter_bar.h"
#include "widgets/medicine_search/medicine_search_dialog_state.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QToolButton *textButton(const QString &text, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tooltip);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    return b;
}

QToolButton *named(QToolButton *button, const QString &name)
{
    button->setObjectName(name);
    return button;
}

QWidget *iconRow(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    return w;
}

} // namespace

MedicineSearchHeader::MedicineSearchHeader(MedicineSearchDialogState &state, BanglaInputProvider &bangla,
                                           Options options, Placement placement, Actions actions, QWidget *parent)
    : QWidget(parent), _state(state), _options(options), _placement(std::move(placement)), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("medicine_search_header"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 4);
    _row = new QHBoxLayout;
    if (!_options.addMoreMode) {
        _typeButton = textButton(QStringLiteral("Br"), QString(), QStringLiteral("search_type_button"), this);
        connect(_typeButton, &QToolButton::clicked, this, [this] { _state.toggleSearchType(); });
        _row->addWidget(_typeButton);
    }
    PhoneticAutocompleteField::Options fieldOptions;
    _search = new PhoneticAutocompleteField(bangla, fieldOptions, this);
    _search->setObjectName(QStringLiteral("medicine_search_field"));
    if (auto *edit = qobject_cast<QLineEdit *>(_search->editor())) {
        edit->setPlaceholderText(_options.addMoreMode ? QStringLiteral("Add More Medicine...")
                                                      : QStringLiteral("Search / add medicine…"));
    }
    connect(_search, &PhoneticAutocompleteField::changed, this,
            [this](const QString &text) { _state.setSearchText(text); });
    if (auto *edit = qobject_cast<QLineEdit *>(_search->editor())) {
        // A cursor move alone also counts as a change of the field: it shows the dropdown
        // again after a pick, with the same results.
        connect(edit, &QLineEdit::cursorPositionChanged, this, [this, edit] {
            if (edit->text() == _state.searchText())
                _state.setSearchText(edit->text());
        });
    }
    _row->addWidget(_search, 1);
    _createButton = textButton(QStringLiteral("+"), QStringLiteral("Create medicine"),
                               QStringLiteral("create_medicine_button"), this);
    connect(_createButton, &QToolButton::clicked, this, [this] {
        if (_actions.createMedicine)
            _actions.createMedicine();
    });
    _row->addWidget(_createButton);
    _webButton = textButton(QStringLiteral("Web"), QStringLiteral("Search web & add to database"),
                            QStringLiteral("web_search_button"), this);
    connect(_webButton, &QToolButton::clicked, this, [this] {
        if (_actions.searchWeb)
            _actions.searchWeb();
    });
    _row->addWidget(_webButton);
    column->addLayout(_row);
    _filterHost = new QWidget(this);
    auto *filterLayout = new QVBoxLayout(_filterHost);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_filterHost);
    refresh();
}

void MedicineSearchHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh(); // the expanded host around it is known once it is placed
}

void MedicineSearchHeader::setPlacement(MedicinePanelPlacement placement, bool clinicalPeekVisible)
{
    _placement.placement = placement;
    _placement.clinicalPeekVisible = clinicalPeekVisible;
    refresh();
}

void MedicineSearchHeader::setCompact(bool compact)
{
    if (compact == _compact)
        return;
    _compact = compact;
    refresh();
}

void MedicineSearchHeader::refresh()
{
    if (_typeButton) {
        const bool brand = _state.searchType() == MedicineSearchDialogState::SearchType::Brand;
        _typeButton->setText(brand ? QStringLiteral("Br") : QStringLiteral("Gn"));
        _typeButton->setToolTip(brand ? QStringLiteral("Brand search — tap for Generic")
                                      : QStringLiteral("Generic search — tap for Brand"));
    }
    const bool hasText = !_state.searchText().trimmed().isEmpty();
    _createButton->setVisible(hasText);
    _webButton->setVisible(hasText);
    rebuildChrome();
    rebuildFilterBar();
}

void MedicineSearchHeader::rebuildChrome()
{
    if (!_options.inlineChrome)
        return;
    const bool docked = _placement.placement == MedicinePanelPlacement::leftDock;
    // The wide workspace keeps zoom, "Show clinical sections" and close in its selection pane.
    const bool ownButtons = !_options.workspaceLayout || _compact;
    const bool scoped = ExpandedWorkspaceScope::isCollapsed(this);
    const QString sig = QStringList{QString::number(_placement.showToggle),
                                    QString::number(docked),
                                    QString::number(_placement.clinicalPeekVisible),
                                    QString::number(ownButtons),
                                    QString::number(scoped),
                                    QString::number(_state.selectionPanelOpen())}
                            .join(u',');
    if (sig == _chromeSignature && _leading)
        return;
    _chromeSignature = sig;
    // Hidden now, deleted later: one of their icons may be the sender of this change.
    for (QWidget *old : {_leading.data(), _trailing.data()}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    _leading = iconRow(this);
    _trailing = iconRow(this);
    addPlacementIcons(docked);
    addTrailingIcons(docked, ownButtons, scoped);
    _row->insertWidget(0, _leading);
    _row->addWidget(_trailing);
    _leading->show();
    _trailing->show();
}

void MedicineSearchHeader::addPlacementIcons(bool docked)
{
    if (!_placement.showToggle)
        return;
    _leading->layout()->addWidget(
        docked ? named(InlinePanelHeader::icon(QStringLiteral("chevron_right"), _placement.onMoveToCenter,
                                               QStringLiteral("Move to center column"), true, _leading),
                       QStringLiteral("medicine_move_to_center"))
               : named(InlinePanelHeader::icon(QStringLiteral("chevron_left"), _placement.onDockLeft,
                                               QStringLiteral("Dock over clinical column"), false, _leading),
                       QStringLiteral("medicine_dock_left")));
}

void MedicineSearchHeader::addTrailingIcons(bool docked, bool ownButtons, bool scoped)
{
    const auto add = [this](QWidget *w) { _trailing->layout()->addWidget(w); };
    if (_placement.showToggle && docked) {
        const bool peek = _placement.clinicalPeekVisible;
        add(named(InlinePanelHeader::icon(peek ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                          _placement.onToggleClinicalPeek,
                                          peek ? QStringLiteral("Hide clinical peek")
                                               : QStringLiteral("Show clinical underneath"),
                                          peek, _trailing),
                  QStringLiteral("medicine_clinical_peek")));
    }
    if (_options.workspaceLayout && _compact) {
        auto *zoom = new ClinicalOverlayZoomControl(QStringLiteral("medicine_popup_zoom_"), _state.zoom(), _trailing);
        connect(zoom, &ClinicalOverlayZoomControl::zoomRequested, this, [this](double z) { _state.setZoom(z); });
        connect(&_state, &MedicineSearchDialogState::changed, zoom, [this, zoom] { zoom->setZoom(_state.zoom()); });
        add(zoom);
        const bool open = _state.selectionPanelOpen();
        add(named(InlinePanelHeader::icon(
                      open ? QStringLiteral("chevron_right") : QStringLiteral("checklist"),
                      [this] { _state.toggleSelectionPanel(); }, QStringLiteral("Selection"), open, _trailing),
                  QStringLiteral("medicine_selection_toggle")));
    }
    if (scoped && ownButtons) {
        add(named(InlinePanelHeader::icon(
                      QStringLiteral("view_sidebar"),
                      [this] {
                          if (auto *scope = ExpandedWorkspaceScope::lookup(this))
                              scope->showSections();
                      },
                      QStringLiteral("Show clinical sections"), false, _trailing),
                  QStringLiteral("medicine_show_sections")));
    }
    if (_actions.close && ownButtons)
        add(named(
            InlinePanelHeader::icon(QStringLiteral("close"), _actions.close, QStringLiteral("Close"), false, _trailing),
            QStringLiteral("close_button")));
}

void MedicineSearchHeader::rebuildFilterBar()
{
    const QString sig = _state.formFilterTabs().join(u',') + u'|' + _state.formFilter().value_or(QString()) + u'|'
        + QString::number(_state.formulationMenuOpen());
    if (_filterBar && sig == _filterSignature)
        return;
    _filterSignature = sig;
    if (_filterBar) {
        _filterBar->hide();
        _filterBar->deleteLater();
    }
    FormulationFilterBar::Actions actions;
    actions.select = [this](std::optional<QString> code) { _state.selectFormFilter(std::move(code)); };
    actions.toggleMenu = [this] {
        if (_actions.toggleFormulationMenu)
            _actions.toggleFormulationMenu();
    };
    _filterBar = new FormulationFilterBar(
        {_state.formFilter(), _state.formFilterTabs(), _state.formulationMenuOpen(), _options.workspaceLayout}, actions,
        _filterHost);
    _filterHost->layout()->addWidget(_filterBar);
}

} // namespace orvanta
