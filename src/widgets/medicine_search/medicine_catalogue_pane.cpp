#include "widgets/medicine_search/medicine_catalogue_pane.h"

#include "services/medicine_search/medicine_search_rules.h"
#include "widgets/medicine_search/ai_disclaimer_hover.h"
#include "widgets/medicine_search/medicine_search_chip.h"
#include "widgets/medicine_search/medicine_search_dialog_state.h"
#include "widgets/text_input/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

MedicineCataloguePane::MedicineCataloguePane(MedicineSearchDialogState &state, Page page, Actions actions,
                                             QWidget *parent)
    : QWidget(parent), _state(state), _page(page), _actions(std::move(actions))
{
    setObjectName(page == Page::Medicines ? QStringLiteral("medicines_tab") : QStringLiteral("medicine_groups_tab"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(8, 8, 8, 80);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    rebuild();
}

QString MedicineCataloguePane::signature() const
{
    QStringList parts;
    if (_page == Page::Medicines) {
        for (const auto &row : _state.tabMedicines())
            parts << medicine_search::uniqueKey(row) + (_state.isPinned(row) ? "*" : "");
        const MedicineAiSuggestions &ai = _state.ai();
        parts << QString::number(ai.loading()) << QString::number(ai.suggestions().size()) << ai.error()
              << QString::number(_state.aiButtonVisible()) << QString::number(_state.aiSuggestionsVisible())
              << QString::number(_state.effectiveGridColumns()) << QString::number(_state.visibleRows());
    } else {
        for (const auto &g : _state.medicineGroups())
            parts << g->id + g->name + QString::number(g->medicines.size());
    }
    for (const auto &item : _state.selection().items())
        parts << medicine_search::uniqueKey(item.medicine);
    return parts.join(u'|');
}

void MedicineCataloguePane::mousePressEvent(QMouseEvent *event)
{
    // Any text, blanks included, goes; with an empty field the press does nothing.
    if (_page == Page::Medicines && _actions.clearSearch && !_state.searchText().isEmpty())
        _actions.clearSearch();
    QWidget::mousePressEvent(event);
}

void MedicineCataloguePane::rebuild()
{
    const QString sig = signature();
    if (_content && sig == _signature)
        return;
    _signature = sig;
    if (_content) {
        // Hidden now, deleted later: a chip of it may be the sender of this change.
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto *layout = new QVBoxLayout(_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _column->insertWidget(0, _content);
    if (_page == Page::Medicines)
        buildMedicines();
    else
        buildGroups();
    static_cast<QVBoxLayout *>(_content->layout())->addStretch();
}

QWidget *MedicineCataloguePane::chipFor(const MedicineData &row)
{
    MedicineSearchChip::Actions actions;
    actions.click = [this](const MedicineData &r) { _state.pick(r); };
    actions.pin = [this](const MedicineData &r) { _state.togglePin(r); };
    actions.info = _actions.info;
    return new MedicineSearchChip(row, medicine_search::catalogueName(row), _state.selection().isSelected(row),
                                  _state.isPinned(row), actions, _content);
}

QWidget *MedicineCataloguePane::aiChipFor(const AiMedicineSuggestion &s)
{
    auto *chip = new QToolButton(_content);
    chip->setObjectName(QStringLiteral("ai_medicine_chip"));
    chip->setText(QString(s.dosageForm + u' ' + s.brandName + u' ' + s.strength).simplified());
    chip->setToolTip(QStringList{s.genericName, s.dosage, s.duration}.filter(QRegularExpression("\\S")).join(" · "));
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chip->setStyleSheet(QStringLiteral("QToolButton { padding: 5px 8px; border-radius: 6px; color: #78350F;"
                                       " background: #FEF3C7; border: 1px solid #F59E0B; }"));
    connect(chip, &QToolButton::clicked, this, [this, s] { _state.addAiSuggestion(s); });
    return chip;
}

void MedicineCataloguePane::buildAiButton(QVBoxLayout *layout)
{
    MedicineAiSuggestions &ai = _state.ai();
    auto *row = new QHBoxLayout;
    auto *button = new QPushButton(_content);
    button->setObjectName(QStringLiteral("ai_suggest_button"));
    button->setText(ai.loading()                     ? QStringLiteral("Analyzing...")
                        : ai.suggestions().isEmpty() ? QStringLiteral("Get AI Medicine Suggestions")
                                                     : QStringLiteral("Refresh AI Medicines"));
    button->setEnabled(!ai.loading());
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: 600; padding: 7px;"
                                         " border-radius: 8px; background: qlineargradient(x1:0, y1:0, x2:1,"
                                         " y2:0, stop:0 #F59E0B, stop:1 #EA580C); }"));
    connect(button, &QPushButton::clicked, this, [this] { _state.ai().request(); });
    row->addWidget(button, 1);
    if (ai.loading()) {
        auto *cancel = new QToolButton(_content);
        cancel->setObjectName(QStringLiteral("ai_cancel_button"));
        cancel->setText(QStringLiteral("✕"));
        cancel->setToolTip(QStringLiteral("Cancel"));
        connect(cancel, &QToolButton::clicked, this, [this] { _state.ai().cancel(); });
        row->addWidget(cancel);
    }
    auto *badge = new QLabel(QStringLiteral("i"), _content);
    badge->setObjectName(QStringLiteral("ai_disclaimer_badge"));
    new AiDisclaimerHover(badge);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(20, 20);
    badge->setStyleSheet(QStringLiteral("border: 1px solid gray; border-radius: 10px; background: white;"
                                        " color: #334155;"));
    row->addWidget(badge);
    layout->addLayout(row);
    if (!ai.error().isEmpty() && !ai.loading()) {
        auto *error = new QLabel(ai.error(), _content);
        error->setObjectName(QStringLiteral("ai_error"));
        error->setWordWrap(true);
        error->setStyleSheet(QStringLiteral("color: #DC2626;"));
        layout->addWidget(error);
    }
}

void MedicineCataloguePane::buildMedicines()
{
    auto *layout = static_cast<QVBoxLayout *>(_content->layout());
    MedicineAiSuggestions &ai = _state.ai();
    if (_state.aiButtonVisible())
        buildAiButton(layout);
    if (_state.aiSuggestionsVisible()) {
        auto *band = new QFrame(_content);
        band->setObjectName(QStringLiteral("ai_suggestions"));
        band->setStyleSheet(QStringLiteral("#ai_suggestions { background: rgba(245,158,11,0.10);"
                                           " border-bottom: 1px solid #F59E0B; }"));
        auto *bandColumn = new QVBoxLayout(band);
        bandColumn->addWidget(new QLabel(
            QStringLiteral("★ <b>AI Suggested Medicines</b> (%1)").arg(ai.suggestions().size()), band));
        std::vector<MedicineData> none;
        auto *grid = new QWidget(band);
        auto *flow = new FlowLayout(grid, 6);
        for (const auto &s : ai.suggestions())
            flow->addWidget(aiChipFor(s));
        bandColumn->addWidget(grid);
        layout->addWidget(band);
    }
    MedicineSearchDialogState::Rows rows = _state.tabMedicines();
    if (_actions.paged && _state.hiddenRows() > 0)
        rows.resize(size_t(_state.visibleRows()));
    layout->addWidget(buildMedicineChipGrid(
        rows, _state.effectiveGridColumns(), [this](const MedicineData &r) { return chipFor(r); }, _content));
    if (_actions.paged && _state.hiddenRows() > 0) {
        auto *more = new QPushButton(QStringLiteral("Load more (%1)").arg(_state.hiddenRows()), _content);
        more->setObjectName(QStringLiteral("load_more_button"));
        more->setCursor(Qt::PointingHandCursor);
        more->setFlat(true);
        connect(more, &QPushButton::clicked, this, [this] { _state.loadMore(); });
        layout->addWidget(more, 0, Qt::AlignHCenter);
    }
}

void MedicineCataloguePane::buildGroups()
{
    auto *layout = static_cast<QVBoxLayout *>(_content->layout());
    auto *band = new QHBoxLayout;
    band->addStretch();
    auto *create = new QPushButton(QStringLiteral("Create"), _content);
    create->setObjectName(QStringLiteral("create_group_button"));
    connect(create, &QPushButton::clicked, this, [this] {
        if (_actions.editGroup)
            _actions.editGroup(QString());
    });
    band->addWidget(create);
    layout->addLayout(band);
    const auto &groups = _state.medicineGroups();
    if (groups.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("📁\nNo medicine groups yet"), _content);
        empty->setObjectName(QStringLiteral("groups_empty"));
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
        return;
    }
    auto *wrap = new QWidget(_content);
    auto *flow = new FlowLayout(wrap, 8);
    for (const auto &group : groups) {
        auto *chip = new QToolButton(wrap);
        chip->setObjectName(QStringLiteral("group_chip"));
        chip->setText(group->medicines.isEmpty() ? group->name
                                                 : QStringLiteral("%1  (%2)").arg(group->name).arg(group->medicines.size()));
        // popup(), not the button's own menu, which runs a nested event loop.
        auto *menu = new QMenu(chip);
        menu->addAction(QStringLiteral("Add to Prescription"), this, [this, group] { _state.selection().addGroup(*group); });
        menu->addAction(QStringLiteral("Edit Group"), this, [this, group] {
            if (_actions.editGroup)
                _actions.editGroup(group->id);
        });
        QAction *remove
            = menu->addAction(QStringLiteral("Delete Group"), this, [this, group] { confirmDelete(*group); });
        remove->setObjectName(QStringLiteral("delete_group_action"));
        connect(chip, &QToolButton::clicked, menu,
                [chip, menu] { menu->popup(chip->mapToGlobal(QPoint(0, chip->height()))); });
        flow->addWidget(chip);
    }
    layout->addWidget(wrap);
}

void MedicineCataloguePane::confirmDelete(const MedicineGroup &group)
{
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Delete Group"),
                                QStringLiteral("Are you sure you want to delete \"%1\"?").arg(group.name),
                                QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("delete_group_confirmation"));
    QPushButton *remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    remove->setStyleSheet(QStringLiteral("color: #DC2626;"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = group.id;
    connect(box, &QMessageBox::buttonClicked, this, [this, remove, id](QAbstractButton *button) {
        if (button == remove)
            _state.deleteGroup(id);
    });
    box->open();
}

} // namespace orvanta
