#include "widgets/medicine_search/add_multi_medicine_component.h"

#include "services/database/medicine_database_service.h"
#include "services/medicine_search/medicine_search_rules.h"
#include "widgets/text_input/flow_layout.h"

#include <QCoroSignal>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

AddMultiMedicineComponent::AddMultiMedicineComponent(MedicineDatabaseService &catalogue, Medicine primary,
                                                     QList<CombinedMedicineEntry> initial,
                                                     std::function<void(const QList<CombinedMedicineEntry> &)> onChanged,
                                                     QWidget *parent)
    : QWidget(parent), _catalogue(catalogue), _primary(std::move(primary)), _list(std::move(initial)),
      _onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("add_multi_medicine_component"));
    setMinimumWidth(400);
    auto *column = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("<b>Combined Medicines</b>"), this));
    head->addStretch();
    _counter = new QLabel(this);
    _counter->setObjectName(QStringLiteral("combined_counter"));
    head->addWidget(_counter);
    column->addLayout(head);
    column->addWidget(new QLabel(_primary.type + u' ' + _primary.name + QStringLiteral("  [Primary]"), this));
    _chips = new QWidget(this);
    new FlowLayout(_chips, 6);
    column->addWidget(_chips);
    _addButton = new QPushButton(QStringLiteral("Add Medicine to Combine"), this);
    _addButton->setObjectName(QStringLiteral("combine_add_button"));
    column->addWidget(_addButton);
    _panel = new QWidget(this);
    _panel->setFixedHeight(350);
    auto *panel = new QVBoxLayout(_panel);
    auto *panelHead = new QHBoxLayout;
    panelHead->addWidget(new QLabel(QStringLiteral("Search Medicine"), _panel));
    auto *close = new QPushButton(QStringLiteral("✕"), _panel);
    panelHead->addStretch();
    panelHead->addWidget(close);
    panel->addLayout(panelHead);
    auto *searchRow = new QHBoxLayout;
    _search = new QLineEdit(_panel);
    _search->setPlaceholderText(QStringLiteral("Search medicine..."));
    _typeButton = new QPushButton(QStringLiteral("Brand Name"), _panel);
    searchRow->addWidget(_search, 1);
    searchRow->addWidget(_typeButton);
    panel->addLayout(searchRow);
    _results = new QListWidget(_panel);
    panel->addWidget(_results, 1);
    column->addWidget(_panel);
    _panel->hide();
    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("combined_message"));
    column->addWidget(_message);

    _debounce.setSingleShot(true);
    _debounce.setInterval(150);
    connect(&_debounce, &QTimer::timeout, this, &AddMultiMedicineComponent::runSearch);
    connect(_search, &QLineEdit::textChanged, this, [this] {
        _debounce.start();
        if (_search->text().trimmed().isEmpty()) {
            _rows.clear();
            _results->clear();
        }
    });
    connect(_typeButton, &QPushButton::clicked, this, [this] {
        _generic = !_generic;
        _typeButton->setText(_generic ? QStringLiteral("Generic Name") : QStringLiteral("Brand Name"));
        _debounce.start();
    });
    connect(_addButton, &QPushButton::clicked, this, [this] {
        _panel->show();
        _addButton->hide();
        _search->setFocus();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        _search->clear();
        _panel->hide();
        rebuildChips();
    });
    connect(_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int at = _results->row(item);
        if (at >= 0 && at < int(_rows.size()))
            addRow(_rows[size_t(at)]);
    });
    rebuildChips();
    // Loading the catalogue (at once when it is loaded already) before the first search.
    QPointer<AddMultiMedicineComponent> self(this);
    [](QPointer<AddMultiMedicineComponent> guard, MedicineDatabaseService *db) -> QCoro::Task<void> {
        co_await db->loadDatabase();
        if (guard)
            guard->runSearch();
    }(self, &_catalogue);
}

void AddMultiMedicineComponent::runSearch()
{
    const QString q = _search->text().trimmed();
    _results->clear();
    _rows.clear();
    if (q.isEmpty())
        return;
    _rows = _generic ? _catalogue.searchByGenericName(q) : _catalogue.searchUnified(q);
    for (const auto &row : _rows)
        _results->addItem(QStringLiteral("[%1] %2%3").arg(row.dosageForm.left(10), medicine_search::catalogueName(row),
                                                         row.genericName.isEmpty() ? QString()
                                                                                   : QStringLiteral(" — ") + row.genericName));
    if (_rows.empty())
        _results->addItem(QStringLiteral("No medicines found for \"%1\"").arg(q));
}

void AddMultiMedicineComponent::addRow(const MedicineData &row)
{
    if (const auto refused = _list.add(row)) {
        _message->setText(*refused);
        _message->setStyleSheet(_list.full() ? QStringLiteral("color: #DC2626;") : QStringLiteral("color: #D97706;"));
        return;
    }
    _message->clear();
    _panel->hide();
    rebuildChips();
    if (_onChanged)
        _onChanged(_list.entries());
}

void AddMultiMedicineComponent::rebuildChips()
{
    QLayout *flow = _chips->layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto &entries = _list.entries();
    for (int i = 0; i < entries.size(); ++i) {
        auto *chip = new QPushButton(QStringLiteral("+ ") + entries[i].displayName() + QStringLiteral("  ✕"), _chips);
        chip->setObjectName(QStringLiteral("combined_chip"));
        connect(chip, &QPushButton::clicked, this, [this, i] {
            _list.removeAt(i);
            rebuildChips();
            if (_onChanged)
                _onChanged(_list.entries());
        });
        flow->addWidget(chip);
    }
    _counter->setText(QStringLiteral("%1/%2").arg(entries.size()).arg(CombinedMedicineList::kLimit));
    _counter->setStyleSheet(_list.full() ? QStringLiteral("color: #DC2626;") : QStringLiteral("color: gray;"));
    _addButton->setVisible(!_list.full() && _panel->isHidden());
}

QCoro::Task<std::optional<QList<CombinedMedicineEntry>>> showAddMultiMedicineDialog(
    QWidget *parent, MedicineDatabaseService &catalogue, QList<CombinedMedicineEntry> current, Medicine line)
{
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("add_combined_medicines_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Add Combined Medicines"));
    auto working = std::make_shared<QList<CombinedMedicineEntry>>(current);
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(new QLabel(QStringLiteral("<b>Add Combined Medicines</b><br>For: ") +
                                     QString(line.type + u' ' + line.name).toHtmlEscaped(),
                                 dialog));
    column->addWidget(new AddMultiMedicineComponent(
        catalogue, line, current, [working](const QList<CombinedMedicineEntry> &list) { *working = list; }, dialog));
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("Save Combination"), QDialogButtonBox::AcceptRole);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *working;
}

} // namespace orvanta
