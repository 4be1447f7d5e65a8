#include "widgets/medicine/medicine_hover_chip.h"

#include "services/safety/refresh_timer.h"
#include "theme/app_typography.h"
#include "widgets/common/material_glyph.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace orvanta {

MedicineHoverChip::MedicineHoverChip(Options options, QWidget *parent) : QFrame(parent), _options(std::move(options))
{
    setObjectName(QStringLiteral("medicineHoverChip"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto make = [this] { return _options.makeTimer ? _options.makeTimer() : std::make_unique<QtRefreshTimer>(); };
    _closeTimer = make();
    _autoDismiss = make();
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(8, 4, 6, 4);
    line->setSpacing(4);
    if (_options.isPinned)
        line->addWidget(MaterialGlyph::label(QStringLiteral("push_pin"), 13,
                                             QColor(_options.isSelected ? 0xFF3B82F6 : 0xFFFF6B00), this));
    auto *label = new QLabel(_options.displayName, this);
    label->setObjectName(QStringLiteral("hoverChipLabel"));
    const TextStyle style = AppTypography::forText(
        _options.displayName, TextStyle{{QStringLiteral("ProductSans")}, 13, 700,
                                        QColor(_options.isSelected ? 0xFF1E40AF : 0xFF0F172A)});
    label->setFont(style.font());
    label->setStyleSheet(QStringLiteral("color:%1;").arg(style.color->name()));
    line->addWidget(label, 1);
    auto *menu = new QToolButton(this);
    menu->setObjectName(QStringLiteral("hoverChipMenu"));
    menu->setIcon(MaterialGlyph::icon(QStringLiteral("menu"), 14, QColor(_options.isSelected ? 0xFF3B82F6 : 0xFF94A3B8)));
    menu->setAutoRaise(true);
    connect(menu, &QToolButton::clicked, this, [this] { _card ? closeCard() : openCard(); });
    line->addWidget(menu);
    _menu = menu;
    restyle();
}

MedicineHoverChip::~MedicineHoverChip()
{
    if (_card)
        _card->deleteLater();
    qApp->removeEventFilter(this);
}

void MedicineHoverChip::restyle()
{
    QString fill = QStringLiteral("transparent"), border = QStringLiteral("1px solid #E5E7EB");
    if (_options.isSelected) {
        fill = QStringLiteral("#DBEAFE");
        border = QStringLiteral("1.5px solid #3B82F6");
    } else if (_chipHovered || _cardHovered) {
        fill = QStringLiteral("rgba(59,130,246,20)");
        border = QStringLiteral("1px solid rgba(59,130,246,102)");
    }
    setStyleSheet(QStringLiteral("#medicineHoverChip{background:%1;border:%2;border-radius:8px;}").arg(fill, border));
}

QRect MedicineHoverChip::cardGeometry(const QRect &chip, const QRect &bound, const QSize &windowSize)
{
    int w = std::clamp(bound.width() - 24, 0, 600);
    w = w < 160 ? 160 : std::clamp(w, 160, 300);
    int left = chip.left();
    if (left + w > bound.right() + 1 - 12)
        left = bound.right() + 1 - 12 - w;
    if (left < bound.left() + 12)
        left = bound.left() + 12;
    int top = chip.bottom() + 1 + 4;
    if (top + 200 > windowSize.height() - 12) {
        const int above = chip.top() - 200 - 4;
        if (above >= 12)
            top = above;
    }
    return {left, top, w, 200};
}

void MedicineHoverChip::openCard()
{
    if (_card || !isVisible() || size().isEmpty())
        return;
    QWidget *host = window();
    const QRect chip(mapTo(host, QPoint(0, 0)), size());
    QRect bound = host->rect();
    if (_options.boundary && _options.boundary->isVisible())
        bound = QRect(_options.boundary->mapTo(host, QPoint(0, 0)), _options.boundary->size());
    const QRect at = cardGeometry(chip, bound, host->size());

    _card = buildCard(host);
    _card->setMinimumWidth(std::min(at.width(), 180));
    _card->setMaximumWidth(at.width());
    _card->adjustSize();
    _card->move(at.topLeft());
    _card->show();
    _card->raise();
    _card->installEventFilter(this);
    qApp->installEventFilter(this);
    _autoDismiss->start(8s, [this] { closeCard(); });
}

QFrame *MedicineHoverChip::buildCard(QWidget *host)
{
    auto *card = new QFrame(host);
    _card = card;
    _card->setObjectName(QStringLiteral("hoverChipCard"));
    _card->setAttribute(Qt::WA_Hover);
    _card->setStyleSheet(QStringLiteral("#hoverChipCard{background:white;border-radius:12px;border:1px solid #E5E7EB;}"));
    auto *col = new QVBoxLayout(_card);
    const MedicineData &m = _options.medicine;
    if (!m.genericName.isEmpty()) {
        auto *badge = new QLabel(QStringLiteral("Generic"), _card);
        badge->setStyleSheet(QStringLiteral("color:#0891B2;background:rgba(8,145,178,25);border-radius:4px;padding:1px 5px;"));
        col->addWidget(badge, 0, Qt::AlignLeft);
        auto *g = new QLabel(m.genericName, _card);
        g->setWordWrap(true);
        g->setStyleSheet(QStringLiteral("font-weight:600;font-size:13px;color:#0F172A;"));
        col->addWidget(g);
    }
    if (!m.dosageForm.isEmpty() || !m.powerStrength.isEmpty()) {
        auto *meta = new QHBoxLayout;
        if (!m.dosageForm.isEmpty()) {
            auto *f = new QLabel(m.dosageForm, _card);
            f->setStyleSheet(QStringLiteral("color:#8B5CF6;font-weight:600;background:rgba(139,92,246,25);border-radius:6px;padding:2px 6px;"));
            meta->addWidget(f);
        }
        if (!m.powerStrength.isEmpty()) {
            auto *s = new QLabel(m.powerStrength, _card);
            s->setStyleSheet(QStringLiteral("color:#EC4899;font-weight:600;background:rgba(236,72,153,25);border-radius:6px;padding:2px 6px;"));
            meta->addWidget(s);
        }
        meta->addStretch();
        col->addLayout(meta);
    }
    if (!m.company.isEmpty()) {
        auto *c = new QLabel(m.company, _card);
        c->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;"));
        col->addWidget(c);
    }
    auto *rule = new QFrame(_card);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:#EEEEEE;"));
    col->addWidget(rule);
    auto *actions = new QHBoxLayout;
    auto *pin = new QPushButton(_options.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), _card);
    pin->setObjectName(QStringLiteral("hoverChipPin"));
    pin->setFixedWidth(80);
    pin->setIcon(MaterialGlyph::icon(_options.isPinned ? QStringLiteral("push_pin") : QStringLiteral("push_pin"), 14,
                                     QColor(_options.isPinned ? 0xFFF44336 : 0xFFFF6B00)));
    connect(pin, &QPushButton::clicked, this, [this] {
        closeCard();
        if (_options.onTogglePin)
            _options.onTogglePin();
    });
    auto *info = new QPushButton(QStringLiteral("Info"), _card);
    info->setObjectName(QStringLiteral("hoverChipInfo"));
    info->setFixedWidth(80);
    info->setIcon(MaterialGlyph::icon(QStringLiteral("info"), 14, QColor(0xFF0891B2)));
    connect(info, &QPushButton::clicked, this, [this] {
        closeCard();
        if (_options.onShowInfo)
            _options.onShowInfo();
    });
    actions->addWidget(pin);
    actions->addWidget(info);
    actions->addStretch();
    col->addLayout(actions);
    return card;
}

void MedicineHoverChip::closeCard()
{
    _closeTimer->cancel();
    _autoDismiss->cancel();
    qApp->removeEventFilter(this);
    if (_card)
        _card->deleteLater();
    _card = nullptr;
    _cardHovered = false;
    restyle();
}

void MedicineHoverChip::scheduleClose()
{
    _closeTimer->start(300ms, [this] {
        if (!_chipHovered && !_cardHovered)
            closeCard();
    });
}

void MedicineHoverChip::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    _chipHovered = true;
    _closeTimer->cancel();
    restyle();
}

void MedicineHoverChip::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    _chipHovered = false;
    restyle();
    if (_card)
        scheduleClose();
}

void MedicineHoverChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _options.onTap)
        _options.onTap();
}

bool MedicineHoverChip::eventFilter(QObject *watched, QEvent *event)
{
    if (_card && watched == _card) {
        if (event->type() == QEvent::Enter) {
            _closeTimer->cancel();
            _cardHovered = true;
            restyle();
        } else if (event->type() == QEvent::Leave) {
            _cardHovered = false;
            restyle();
            scheduleClose();
        }
    }
    // A press outside the open card closes it; the press still reaches what lies under it.
    if (_card && event->type() == QEvent::MouseButtonPress) {
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && target != _card && !_card->isAncestorOf(target) && target != _menu && !_menu->isAncestorOf(target))
            QMetaObject::invokeMethod(this, [self = QPointer<MedicineHoverChip>(this)] {
                if (self)
                    self->closeCard();
            }, Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace orvanta
