#include "widgets/medicine_search/formulation_menu_panel.h"

#include "models/medicine/medicine_form_type.h"

#include <QLabel>
#include <QScrollArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
    return line;
}

} // namespace

FormulationMenuPanel::FormulationMenuPanel(std::optional<QString> selectedCode, bool compact, Actions actions,
                                           QWidget *parent)
    : QFrame(parent), _compact(compact)
{
    setObjectName(QStringLiteral("formulation_menu"));
    setStyleSheet(QStringLiteral("#formulation_menu { background: palette(base); border: 1px solid palette(mid);"
                                 " border-radius: 8px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const auto select = actions.select;
    addRow(list, QStringLiteral("formulation_row_all"), QStringLiteral("All formulations"), !selectedCode, [select] {
        if (select)
            select(std::nullopt);
    });
    rows->addWidget(divider(list));
    for (const QString &category : MedicineFormType::categories()) {
        const auto entries = MedicineFormType::getByCategory(category);
        if (entries.isEmpty())
            continue;
        auto *heading = new QLabel(category.left(1).toUpper() + category.mid(1), list);
        heading->setStyleSheet(
            QStringLiteral("color: #64748B; font-size: 11px; font-weight: 700; padding: 6px 8px 2px;"));
        rows->addWidget(heading);
        for (const auto &entry : entries) {
            const QString code = entry.code;
            addRow(list, QStringLiteral("formulation_row_") + code, entry.nameEn + QStringLiteral(" (") + code + u')',
                   selectedCode == code, [select, code] {
                       if (select)
                           select(code);
                   });
        }
    }
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this));
    const auto customize = actions.customize;
    addRow(this, QStringLiteral("formulation_customize"), QStringLiteral("⚙  Customize tabs…"), false, [customize] {
        if (customize)
            customize();
    });
    const int listHeight = list->sizeHint().height() + 48;
    setFixedHeight(std::min(maxHeight(), listHeight));
}

void FormulationMenuPanel::addRow(QWidget *list, const QString &name, const QString &text, bool ticked,
                                  std::function<void()> onTap)
{
    auto *row = new QPushButton(list);
    row->setObjectName(name);
    // A fixed slot for the tick keeps the labels aligned.
    row->setText((ticked ? QStringLiteral("✓   ") : QStringLiteral("      ")) + text);
    row->setProperty("ticked", ticked);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setStyleSheet(
        ticked ? QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; border: none;"
                                " color: #0891B2; font-weight: 600; background: transparent; }")
               : QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; border: none; color: palette(text);"
                                " font-weight: 400; background: transparent; }"
                                "QPushButton:hover { background: palette(alternate-base); }"));
    connect(row, &QPushButton::clicked, this, [onTap] { onTap(); });
    list->layout()->addWidget(row);
}

} // namespace orvanta
