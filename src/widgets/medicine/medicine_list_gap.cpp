#include "widgets/medicine/medicine_list_gap.h"

#include "theme/app_tokens.h"
#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace orvanta {

MedicineListGap::MedicineListGap(int index, std::function<void(int)> insertMedicine, std::function<void(int)> insertNote,
                                 QWidget *parent)
    : QWidget(parent), _index(index), _insertMedicine(std::move(insertMedicine)), _insertNote(std::move(insertNote))
{
    setObjectName(QStringLiteral("insertGap"));
    setProperty("index", index);
    setFixedHeight(8);
    setAttribute(Qt::WA_Hover);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    const QColor primary = AppTokensX::tokens(this).primary;
    auto bar = [this, primary] {
        auto *b = new QWidget(this);
        b->setFixedHeight(1);
        b->setStyleSheet(QStringLiteral("background:%1;").arg(withAlpha(primary, 0.35).name(QColor::HexArgb)));
        return b;
    };
    auto button = [this, primary](const QString &glyph, const QString &tip, const QString &name) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(MaterialGlyph::icon(glyph, 11, primary));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setFixedSize(14, 8);
        return b;
    };
    _left = bar();
    _right = bar();
    _plus = button(QStringLiteral("add"), QStringLiteral("Insert medicine here"), QStringLiteral("gapInsertMedicine"));
    _note = button(QStringLiteral("short_text"), QStringLiteral("Insert instruction line here"),
                   QStringLiteral("gapInsertInstruction"));
    connect(_plus, &QToolButton::clicked, this, [this] { _insertMedicine(_index); });
    connect(_note, &QToolButton::clicked, this, [this] { _insertNote(_index); });
    line->addWidget(_left, 1);
    line->addWidget(_plus);
    line->addWidget(_note);
    line->addWidget(_right, 1);
    setHovered(false);
}

void MedicineListGap::setIndex(int index)
{
    _index = index;
    setProperty("index", index);
}

void MedicineListGap::setHovered(bool on)
{
    _hovered = on;
    for (QWidget *w : {_left, _right, static_cast<QWidget *>(_plus), static_cast<QWidget *>(_note)})
        w->setVisible(on);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MedicineListGap::mouseReleaseEvent(QMouseEvent *e)
{
    if (_hovered && e->button() == Qt::LeftButton)
        _insertNote(_index);
}

} // namespace orvanta
