#include "widgets/medicine_search/multi_medicine_memory_tab.h"

#include "services/medicine/multi_medicine_memory_service.h"
#include "utils/error_text.h"
#include "widgets/text_input/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

MultiMedicineMemoryTab::MultiMedicineMemoryTab(MultiMedicineMemoryService &memory, QString medicineId,
                                               QString medicineName, Confirm confirm, QWidget *parent)
    : QWidget(parent), _memory(memory), _medicineId(std::move(medicineId)), _medicineName(std::move(medicineName)),
      _confirm(std::move(confirm))
{
    setObjectName(QStringLiteral("multi_medicine_memory_tab"));
    if (!_confirm) {
        _confirm = [](QWidget *p, const QString &text) {
            return QMessageBox::question(p, QStringLiteral("Delete Combination?"), text) == QMessageBox::Yes;
        };
    }
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    _column = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    rebuild();
    load();
}

QCoro::Task<void> MultiMedicineMemoryTab::load()
{
    QPointer<MultiMedicineMemoryTab> self(this);
    _loading = true;
    rebuild();
    QList<MultiMedicineMemory> found;
    try {
        if (_medicineId.isEmpty())
            found = co_await _memory.getAllCombinations();
        else
            found = co_await _memory.getCombinationsForMedicine(_medicineId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MultiMedicineMemoryTab.load: " + errorText(e);
        found.clear();
    }
    if (!self)
        co_return;
    _combinations = found;
    _loading = false;
    rebuild();
}

QCoro::Task<void> MultiMedicineMemoryTab::setAsDefault(MultiMedicineMemory combination)
{
    QPointer<MultiMedicineMemoryTab> self(this);
    try {
        co_await _memory.setAsDefault(combination.primaryId, combination);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MultiMedicineMemoryTab.setAsDefault: " + errorText(e);
        co_return;
    }
    if (self)
        co_await load();
}

QCoro::Task<void> MultiMedicineMemoryTab::removeDefault(MultiMedicineMemory combination)
{
    QPointer<MultiMedicineMemoryTab> self(this);
    try {
        co_await _memory.removeDefault(combination.primaryId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MultiMedicineMemoryTab.removeDefault: " + errorText(e);
        co_return;
    }
    if (self)
        co_await load();
}

QCoro::Task<void> MultiMedicineMemoryTab::deleteCombination(MultiMedicineMemory combination)
{
    QPointer<MultiMedicineMemoryTab> self(this);
    if (!_confirm(this, QStringLiteral("Are you sure you want to delete this combination?\n\n") +
                            combination.displayCombination()))
        co_return;
    try {
        co_await _memory.deleteCombination(combination.primaryId, combination);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MultiMedicineMemoryTab.deleteCombination: " + errorText(e);
        co_return;
    }
    if (self)
        co_await load();
}

QWidget *MultiMedicineMemoryTab::card(const MultiMedicineMemory &c)
{
    auto *frame = new QFrame(_content);
    frame->setObjectName(QStringLiteral("combination_card"));
    frame->setStyleSheet(c.isDefault ? QStringLiteral("#combination_card { border: 1px solid rgba(254,48,1,115);"
                                                      " border-radius: 10px; }")
                                     : QStringLiteral("#combination_card { border: 1px solid #E2EAF4;"
                                                      " border-radius: 10px; }"));
    auto *column = new QVBoxLayout(frame);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Primary"), frame));
    head->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(c.primaryName.toHtmlEscaped()), frame), 1);
    if (c.isDefault) {
        auto *badge = new QLabel(QStringLiteral("DEFAULT"), frame);
        badge->setStyleSheet(QStringLiteral("color: white; background: #FE3001; padding: 1px 6px;"
                                            " border-radius: 5px;"));
        head->addWidget(badge);
    }
    column->addLayout(head);
    auto *chips = new QWidget(frame);
    auto *flow = new FlowLayout(chips, 8);
    for (const auto &entry : c.combinedMedicines)
        flow->addWidget(new QLabel(QStringLiteral("+ ") + entry.displayName(), chips));
    column->addWidget(chips);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *remove = new QPushButton(QStringLiteral("Delete"), frame);
    remove->setObjectName(QStringLiteral("combination_delete"));
    remove->setStyleSheet(QStringLiteral("color: #EF4444;"));
    connect(remove, &QPushButton::clicked, this, [this, c] { deleteCombination(c); });
    actions->addWidget(remove);
    auto *toggle = new QPushButton(c.isDefault ? QStringLiteral("Remove Default") : QStringLiteral("Make Default"),
                                   frame);
    toggle->setObjectName(QStringLiteral("combination_default"));
    connect(toggle, &QPushButton::clicked, this, [this, c] {
        if (c.isDefault)
            removeDefault(c);
        else
            setAsDefault(c);
    });
    actions->addWidget(toggle);
    column->addLayout(actions);
    return frame;
}

void MultiMedicineMemoryTab::rebuild()
{
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto *layout = new QVBoxLayout(_content);
    _column->insertWidget(0, _content);
    if (_loading) {
        layout->addWidget(new QLabel(QStringLiteral("Loading…"), _content));
        return;
    }
    if (_combinations.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("💊\nNo medicine combinations saved\n"
                                                "Combine medicines in the edit panel to save here"),
                                 _content);
        empty->setObjectName(QStringLiteral("combinations_empty"));
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
        return;
    }
    for (const auto &c : std::as_const(_combinations))
        layout->addWidget(card(c));
    layout->addStretch();
}

} // namespace orvanta
