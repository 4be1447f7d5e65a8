#include "widgets/medicine/multi_medicine_memory_tab.h"

#include "services/medicine/multi_medicine_memory_service.h"
#include "theme/app_deco.h"
#include "utils/error_text.h"
#include "widgets/common/busy_spinner.h"
#include "widgets/common/material_glyph.h"
#include "widgets/common/unified_dialog.h"
#include "widgets/medicine/medicine_info_style.h"
#include "widgets/text_input/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QColor kDefaultAccent = QColor::fromRgba(0xFFFE3001);
const QColor kRed = QColor::fromRgba(0xFFEF4444);
const QColor kSlate = QColor::fromRgba(medicine_info_style::kSlate);

QLabel *badge(const QString &text, const BoxDecoration &box, const QColor &ink, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("QLabel{%1 color:%2; padding:1px 6px; font-size:10px; font-weight:700;}")
                         .arg(box.styleSheet(), ink.name()));
    return l;
}

} // namespace

MultiMedicineMemoryTab::MultiMedicineMemoryTab(MultiMedicineMemoryService &memory, QString medicineId,
                                               const QString &medicineName, QWidget *parent)
    : QWidget(parent), _memory(memory), _medicineId(std::move(medicineId))
{
    setObjectName(QStringLiteral("multi_medicine_memory_tab"));
    setAccessibleName(medicineName);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(4, 4, 4, 4);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    load();
}

QCoro::Task<void> MultiMedicineMemoryTab::load()
{
    QPointer<MultiMedicineMemoryTab> self(this);
    _loading = true;
    rebuild();
    // The service and the id are copied: the page may be gone when the store answers.
    MultiMedicineMemoryService *memory = &_memory;
    const QString id = _medicineId;
    QList<MultiMedicineMemory> found;
    try {
        // Two awaits in one conditional expression are miscompiled by some compilers.
        if (id.isEmpty())
            found = co_await memory->getAllCombinations();
        else
            found = co_await memory->getCombinationsForMedicine(id);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("MultiMedicineMemoryTab.load: %1").arg(errorText(e));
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
        qWarning().noquote() << QStringLiteral("MultiMedicineMemoryTab.setAsDefault: %1").arg(errorText(e));
        co_return;
    }
    if (self)
        co_await self->load();
}

QCoro::Task<void> MultiMedicineMemoryTab::removeDefault(MultiMedicineMemory combination)
{
    QPointer<MultiMedicineMemoryTab> self(this);
    try {
        co_await _memory.removeDefault(combination.primaryId);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("MultiMedicineMemoryTab.removeDefault: %1").arg(errorText(e));
        co_return;
    }
    if (self)
        co_await self->load();
}

QCoro::Task<void> MultiMedicineMemoryTab::deleteCombination(MultiMedicineMemory combination)
{
    QPointer<MultiMedicineMemoryTab> self(this);
    auto *del = UnifiedProDialog::primaryButton(kRed, QStringLiteral("Delete"), {});
    connect(del, &QPushButton::clicked, del, [del] { UnifiedProDialog::closeFrom(del, true); });
    auto *cancel = UnifiedProDialog::secondaryButton({});
    connect(cancel, &QPushButton::clicked, cancel, [cancel] { UnifiedProDialog::closeFrom(cancel, false); });
    QWidget *text = UnifiedProDialog::textContent(
        QStringLiteral("Are you sure you want to delete this combination?\n\n") + combination.displayCombination());
    const QList<QWidget *> actions{cancel, del};
    const QVariant answer
        = co_await UnifiedProDialog::show(actions, text, this, kRed, QStringLiteral("Delete Combination?"), {});
    if (!self || !answer.toBool())
        co_return;
    try {
        co_await self->_memory.deleteCombination(combination.primaryId, combination);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("MultiMedicineMemoryTab.deleteCombination: %1").arg(errorText(e));
        co_return;
    }
    if (self)
        co_await self->load();
}

QWidget *MultiMedicineMemoryTab::card(const MultiMedicineMemory &c, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("combination_card"));
    frame->setProperty("primaryId", c.primaryId);
    const BoxDecoration box
        = AiDesign::cardDecoration(c.isDefault ? std::optional<QColor>(withAlpha(kDefaultAccent, 0.45)) : std::nullopt);
    frame->setStyleSheet(QStringLiteral("#combination_card{%1} QLabel{color:#1E293B;}").arg(box.styleSheet()));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 8);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(badge(QStringLiteral("Primary"), AiDesign::statusBadge(kSlate), kSlate, frame));
    auto *name = new QLabel(c.primaryName, frame);
    name->setStyleSheet(QStringLiteral("font-family:'ProductSans'; font-size:15px; font-weight:600;"));
    name->setWordWrap(true);
    head->addWidget(name, 1);
    if (c.isDefault) {
        BoxDecoration filled;
        filled.fill = kDefaultAccent;
        filled.radius = 5;
        auto *flag = badge(QStringLiteral("DEFAULT"), filled, Qt::white, frame);
        flag->setObjectName(QStringLiteral("combination_default_badge"));
        head->addWidget(flag);
    }
    column->addLayout(head);

    auto *chips = new QWidget(frame);
    auto *flow = new FlowLayout(chips, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const CombinedMedicineEntry &entry : c.combinedMedicines) {
        auto *chip = new QLabel(QStringLiteral("+ ") + entry.displayName(), chips);
        chip->setStyleSheet(QStringLiteral("QLabel{background:#F1F5F9; border:1px solid #E2E8F0; border-radius:12px;"
                                           " padding:3px 10px; color:#334155;}"));
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *remove = new QPushButton(QStringLiteral("Delete"), frame);
    remove->setObjectName(QStringLiteral("combination_delete"));
    remove->setIcon(MaterialGlyph::icon(QStringLiteral("delete_outline"), 16, kRed));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("QPushButton{color:%1; background:transparent; border:none;"
                                         " font-weight:600; padding:4px 8px;}")
                              .arg(kRed.name()));
    connect(remove, &QPushButton::clicked, this, [this, c] { deleteCombination(c); });
    actions->addWidget(remove);
    QPushButton *toggle = nullptr;
    if (c.isDefault) {
        toggle = new QPushButton(QStringLiteral("Remove Default"), frame);
        toggle->setStyleSheet(QStringLiteral("QPushButton{%1 color:%2; padding:4px 10px; font-weight:600;}")
                                  .arg(AiDesign::statusBadge(kRed).styleSheet(), kRed.name()));
        connect(toggle, &QPushButton::clicked, this, [this, c] { removeDefault(c); });
    } else {
        toggle = medicine_info_style::textButton(kSlate, QStringLiteral("Make Default"), frame);
        connect(toggle, &QPushButton::clicked, this, [this, c] { setAsDefault(c); });
    }
    toggle->setObjectName(QStringLiteral("combination_default"));
    toggle->setCursor(Qt::PointingHandCursor);
    actions->addWidget(toggle);
    column->addLayout(actions);
    return frame;
}

QWidget *MultiMedicineMemoryTab::emptyState(QWidget *parent) const
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("combinations_empty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 40, 0, 40);
    column->addWidget(MaterialGlyph::label(QStringLiteral("medication"), 40, QColor(0xFF94A3B8), box), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("No medicine combinations saved"), box);
    title->setStyleSheet(QStringLiteral("color:#334155; font-size:14px; font-weight:600;"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(QStringLiteral("Combine medicines in the edit panel to save here"), box);
    hint->setStyleSheet(QStringLiteral("color:#94A3B8; font-size:12px;"));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    return box;
}

void MultiMedicineMemoryTab::rebuild()
{
    // The previous content may hold the button whose click led here: it goes after the event.
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto *layout = new QVBoxLayout(_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _column->insertWidget(0, _content);
    if (_loading) {
        auto *spinner = new BusySpinner(24, 3, kSlate, _content);
        spinner->setObjectName(QStringLiteral("combinations_loading"));
        layout->addStretch();
        layout->addWidget(spinner, 0, Qt::AlignCenter);
        layout->addStretch();
    } else if (_combinations.isEmpty()) {
        layout->addWidget(emptyState(_content));
        layout->addStretch();
    } else {
        for (const MultiMedicineMemory &c : std::as_const(_combinations))
            layout->addWidget(card(c, _content));
        layout->addStretch();
    }
}

} // namespace orvanta
