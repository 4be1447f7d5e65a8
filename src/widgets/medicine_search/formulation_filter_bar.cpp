#include "widgets/medicine_search/formulation_filter_bar.h"

#include "models/medicine/medicine_form_type.h"
#include "widgets/text_input/flow_layout.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace orvanta {

namespace {

QString pillStyle(bool marked)
{
    return marked ? QStringLiteral("QToolButton { padding: 3px 10px; border-radius: 12px; color: white;"
                                   " background: #0891B2; border: 1px solid #0891B2; }")
                  : QStringLiteral("QToolButton { padding: 3px 10px; border-radius: 12px;"
                                   " background: palette(base); border: 1px solid palette(mid); }");
}

} // namespace

FormulationFilterBar::FormulationFilterBar(Inputs inputs, Actions actions, QWidget *parent)
    : QWidget(parent), _inputs(std::move(inputs)), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("formulation_filter_bar"));
    QLayout *layout = _inputs.wrap ? static_cast<QLayout *>(new FlowLayout(this, 6))
                                   : static_cast<QLayout *>(new QHBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    const auto select = [this](std::optional<QString> code) {
        if (_actions.select)
            _actions.select(std::move(code));
    };
    QToolButton *all = pill(QStringLiteral("All"), QStringLiteral("Show all formulations"), !_inputs.selectedCode);
    connect(all, &QToolButton::clicked, this, [select] { select(std::nullopt); });
    layout->addWidget(all);
    bool selectedPinned = false;
    for (const QString &code : _inputs.tabCodes) {
        const auto type = MedicineFormType::getByCode(code);
        if (!type)
            continue;
        const bool marked = _inputs.selectedCode == type->code;
        selectedPinned = selectedPinned || marked;
        QToolButton *tab = pill(type->code, type->nameEn, marked);
        const QString c = type->code;
        connect(tab, &QToolButton::clicked, this, [select, c, marked] {
            select(marked ? std::nullopt : std::optional<QString>(c));
        });
        layout->addWidget(tab);
    }
    if (_inputs.selectedCode && !selectedPinned) {
        const auto type = MedicineFormType::getByCode(*_inputs.selectedCode);
        QToolButton *extra = pill(type ? type->code : *_inputs.selectedCode,
                                  type ? type->nameEn : *_inputs.selectedCode, true);
        connect(extra, &QToolButton::clicked, this, [select] { select(std::nullopt); });
        layout->addWidget(extra);
    }
    if (auto *row = qobject_cast<QHBoxLayout *>(layout))
        row->addStretch();
    _menuButton = pill(QStringLiteral("☰"), QStringLiteral("All formulation filters"),
                       _inputs.menuOpen || _inputs.selectedCode.has_value());
    _menuButton->setObjectName(QStringLiteral("formulation_menu_button"));
    connect(_menuButton, &QToolButton::clicked, this, [this] {
        if (_actions.toggleMenu)
            _actions.toggleMenu();
    });
    layout->addWidget(_menuButton);
}

QToolButton *FormulationFilterBar::pill(const QString &label, const QString &tooltip, bool marked)
{
    auto *b = new QToolButton(this);
    b->setText(label);
    b->setToolTip(tooltip);
    b->setCheckable(false);
    b->setProperty("marked", marked);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(pillStyle(marked));
    return b;
}

} // namespace orvanta
