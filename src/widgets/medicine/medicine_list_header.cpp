#include "widgets/medicine/medicine_list_header.h"

#include "theme/app_tokens.h"
#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace orvanta {

MedicineListHeader::MedicineListHeader(MedicineListSectionLook look, QWidget *parent) : QWidget(parent), _look(look)
{
    setObjectName(QStringLiteral("medicinesHeader"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    _title = new QPushButton(this);
    _title->setObjectName(QStringLiteral("medicinesTitle"));
    _title->setFixedHeight(28);
    _title->setCursor(Qt::PointingHandCursor);
    connect(_title, &QPushButton::clicked, this, &MedicineListHeader::titleClicked);
    line->addWidget(_title, 1);
    // The chip and the button scroll sideways when the header is narrow, leaving the title room.
    _group = new QScrollArea(this);
    _group->setObjectName(QStringLiteral("medicinesHeaderActions"));
    _group->setFrameShape(QFrame::NoFrame);
    _group->setWidgetResizable(true);
    _group->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _group->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _group->setStyleSheet(QStringLiteral("QScrollArea,QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *actions = new QWidget(_group);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    _mode = new QPushButton(actions);
    _mode->setObjectName(QStringLiteral("nameModeChip"));
    _mode->setCursor(Qt::PointingHandCursor);
    connect(_mode, &QPushButton::clicked, this, &MedicineListHeader::nameModeClicked);
    actionRow->addWidget(_mode);
    _decisionSupport = new QPushButton(QStringLiteral("Clinical Decision Support"), actions);
    auto *cds = _decisionSupport;
    cds->setObjectName(QStringLiteral("decisionSupportButton"));
    cds->setCursor(Qt::PointingHandCursor);
    connect(cds, &QPushButton::clicked, this, &MedicineListHeader::decisionSupportClicked);
    actionRow->addWidget(cds);
    _group->setWidget(actions);
    line->addWidget(_group);
    _look.follow(this, [this] { applyLook(); });
    applyLook();
    setGenericMode(false);
}

void MedicineListHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitActions();
}

void MedicineListHeader::fitActions()
{
    const int wanted = _group->widget()->sizeHint().width();
    const int room = std::max(0, width() - 148);
    _group->setFixedWidth(std::min(wanted, room));
    _group->setFixedHeight(_group->widget()->sizeHint().height());
}

void MedicineListHeader::applyLook()
{
    _title->setText(_look.title(QStringLiteral("medicines")));
    _title->setStyleSheet(_look.headerStyleSheet(this));
    _decisionSupport->setIcon(MaterialGlyph::icon(QStringLiteral("lightbulb"), 14, _look.decisionSupportColor()));
}

void MedicineListHeader::setGenericMode(bool generic)
{
    _mode->setText(generic ? QStringLiteral("Generic") : QStringLiteral("Brand"));
    _mode->setIcon(MaterialGlyph::icon(generic ? QStringLiteral("science") : QStringLiteral("sell"), 14,
                                       QColor(generic ? 0xFF0F766E : 0xFF475569)));
    const AppTokens t = AppTokensX::tokens(this);
    _mode->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border-radius:12px;padding:2px 8px;}")
            .arg(withAlpha(generic ? QColor(0xFF0F766E) : t.inkSoft, 0.16).name(QColor::HexArgb), t.ink.name()));
    fitActions();
}

} // namespace orvanta
