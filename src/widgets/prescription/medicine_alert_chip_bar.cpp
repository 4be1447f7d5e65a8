#include "widgets/prescription/medicine_alert_chip_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

MedicineAlertChipBar::MedicineAlertChipBar(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("medicineAlertChipBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(36);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    scroll->viewport()->setAutoFillBackground(false);
    _row = new QWidget(scroll);
    _row->setAutoFillBackground(false);
    _chips = new QHBoxLayout(_row);
    _chips->setContentsMargins(2, 2, 2, 2);
    _chips->setSpacing(6);
    scroll->setWidget(_row);
    column->addWidget(scroll);
    _panel = new QFrame(this);
    _panel->setObjectName(QStringLiteral("medicineAlertPanel"));
    _panelLayout = new QVBoxLayout(_panel);
    _panelLayout->setContentsMargins(6, 6, 6, 6);
    column->addSpacing(6);
    column->addWidget(_panel);
    column->addSpacing(4);
    connect(&_deps.coordinator, &MedicineAlertCoordinator::changed, this, &MedicineAlertChipBar::_rebuild);
    _rebuild();
}

QString MedicineAlertChipBar::chipStyle(const QColor &accent, const QColor &fill, bool selected)
{
    QColor border = accent;
    border.setAlphaF(selected ? 1.0 : 0.45);
    QColor background = selected ? accent : fill;
    if (selected)
        background.setAlphaF(0.18);
    return QStringLiteral("QPushButton{background:%1;border:%2px solid %3;border-radius:6px;}")
        .arg(background.name(QColor::HexArgb))
        .arg(selected ? QStringLiteral("1.5") : QStringLiteral("1"))
        .arg(border.name(QColor::HexArgb));
}

QColor MedicineAlertChipBar::_accent(const PrescriptionAlertSection &s) const
{
    const QColor own = QColor::fromRgba(s.accent);
    return _deps.accent ? _deps.accent(s.id, own) : own;
}

QColor MedicineAlertChipBar::_fill(const PrescriptionAlertSection &s) const
{
    const QColor own = QColor::fromRgba(s.background);
    return _deps.fill ? _deps.fill(s.id, own) : own;
}

QWidget *MedicineAlertChipBar::chip(const QString &id) const
{
    return _row->findChild<QWidget *>(QStringLiteral("alertChip_") + id);
}

void MedicineAlertChipBar::toggle(const QString &id)
{
    _openId = _openId == id ? std::nullopt : std::optional(id);
    _rebuild();
}

// Few chips, and only on a damped change: rebuilt whole.
void MedicineAlertChipBar::_rebuild()
{
    const auto sections = _deps.coordinator.sections();
    if (_openId && std::none_of(sections.cbegin(), sections.cend(), [this](const auto &s) { return s.id == *_openId; }))
        _openId.reset();
    // deleteLater: the chip that was tapped is still inside its clicked signal.
    for (auto *layout : {static_cast<QLayout *>(_chips), static_cast<QLayout *>(_panelLayout)}) {
        while (auto *item = layout->takeAt(0)) {
            if (auto *w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
    }
    const PrescriptionAlertSection *open = nullptr;
    for (const auto &s : sections) {
        const bool selected = _openId == s.id;
        if (selected)
            open = &s;
        const QColor accent = _accent(s);
        auto *b = new QPushButton(_row);
        b->setObjectName(QStringLiteral("alertChip_") + s.id);
        b->setProperty("count", s.count);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(chipStyle(accent, _fill(s), selected));
        // Title and count badge as labels inside the button, which keeps the tap.
        auto *content = new QHBoxLayout(b);
        content->setContentsMargins(10, 4, 10, 4);
        content->setSpacing(6);
        auto *title = new QLabel(s.title, b);
        title->setStyleSheet(QStringLiteral("color:%1;font-weight:700;font-size:11pt;background:transparent;")
                                 .arg(accent.name()));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->addWidget(title);
        if (s.count > 0) {
            QColor pill = accent;
            pill.setAlphaF(0.85);
            auto *badge = new QLabel(QString::number(s.count), b);
            badge->setObjectName(QStringLiteral("alertChipCount"));
            badge->setStyleSheet(QStringLiteral("color:white;font-weight:700;font-size:10pt;background:%1;"
                                                "border-radius:9px;padding:1px 5px;")
                                     .arg(pill.name(QColor::HexArgb)));
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            content->addWidget(badge);
        }
        b->setMinimumSize(content->sizeHint());
        const QString id = s.id;
        connect(b, &QPushButton::clicked, this, [this, id] { toggle(id); });
        _chips->addWidget(b);
    }
    _chips->addStretch(1);
    QWidget *body = open && _deps.bodyFor ? _deps.bodyFor(*open, _panel) : nullptr;
    if (body) {
        QColor tint = _fill(*open);
        tint.setAlphaF(0.35);
        _panel->setStyleSheet(
            QStringLiteral("#medicineAlertPanel{background:%1;border-radius:8px;}").arg(tint.name(QColor::HexArgb)));
        _panelLayout->addWidget(body);
    }
    _panel->setVisible(body != nullptr);
    setVisible(!sections.isEmpty());
}

} // namespace orvanta
