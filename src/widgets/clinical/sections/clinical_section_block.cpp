#include "widgets/clinical/sections/clinical_section_block.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

ClinicalSectionBlock::ClinicalSectionBlock(const QString &key, QWidget *parent) : QFrame(parent), _key(key)
{
    setObjectName(QStringLiteral("sectionBlock_") + key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(0);

    _moves = new QWidget(this);
    _moves->setObjectName(QStringLiteral("moveControls"));
    auto *moves = new QHBoxLayout(_moves);
    moves->setContentsMargins(0, 0, 0, 2);
    moves->setSpacing(2);
    moves->addStretch(1);
    _moves->hide();
    column->addWidget(_moves);

    _bar = new QFrame(this);
    _bar->setObjectName(QStringLiteral("sectionHeaderBar"));
    auto *bar = new QHBoxLayout(_bar);
    bar->setContentsMargins(2, 2, 2, 2);
    _title = new QPushButton(_bar);
    _title->setObjectName(QStringLiteral("sectionHeader_") + key);
    _title->setFlat(true);
    _title->setCursor(Qt::PointingHandCursor);
    connect(_title, &QPushButton::clicked, this, [this] {
        if (_onOpen)
            _onOpen();
    });
    bar->addWidget(_title);
    bar->addStretch(1);
    column->addWidget(_bar);

    _body = new QVBoxLayout;
    _body->setContentsMargins(4, 4, 4, 4);
    column->addLayout(_body);
}

void ClinicalSectionBlock::setTitle(const QString &title) { _title->setText(title); }

void ClinicalSectionBlock::setColors(const QColor &bg, const QColor &fg, const QColor &accent, double radius)
{
    _accent = accent;
    QColor hover = accent;
    hover.setAlphaF(0.2f);
    _bar->setStyleSheet(QStringLiteral("#sectionHeaderBar{background:%1;border-radius:%2px;}")
                            .arg(bg.name(QColor::HexArgb))
                            .arg(radius));
    _title->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-size:13px;font-weight:700;letter-spacing:1.2px;"
                                         "padding:2px 5px;border:none;background:transparent;text-align:left;}"
                                         "QPushButton:hover{background:%2;border-radius:4px;}")
                              .arg(fg.name(QColor::HexArgb), hover.name(QColor::HexArgb)));
}

void ClinicalSectionBlock::setHeaderVisible(bool visible) { _bar->setVisible(visible); }

QWidget *ClinicalSectionBlock::anchor() const
{
    return _bar->isVisible() ? static_cast<QWidget *>(_title) : const_cast<ClinicalSectionBlock *>(this);
}

void ClinicalSectionBlock::setContent(QWidget *content)
{
    if (_content) {
        _content->hide();
        _content->deleteLater(); // a row of the old content may be inside its own click
    }
    _content = content;
    if (_content)
        _body->insertWidget(0, _content);
}

void ClinicalSectionBlock::setTrailing(QWidget *trailing) { _body->addWidget(trailing); }

void ClinicalSectionBlock::setMovePosition(int position, int count, std::function<void(SectionMoveAction)> onMove)
{
    auto *row = static_cast<QHBoxLayout *>(_moves->layout());
    // A move button may be the one being clicked: it goes later, not now.
    while (row->count() > 1) {
        QLayoutItem *item = row->takeAt(1);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    _moves->setVisible(position >= 0);
    if (position < 0)
        return;
    struct Button
    {
        const char *label;
        SectionMoveAction action;
        bool enabled;
    };
    // This column is the left one: "<" never applies, ">" always does.
    const Button buttons[] = {{"<", SectionMoveAction::toLeft, false},
                              {"^", SectionMoveAction::up, position > 0},
                              {"v", SectionMoveAction::down, position < count - 1},
                              {">", SectionMoveAction::toRight, true}};
    for (const Button &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.label), _moves);
        button->setObjectName(QStringLiteral("move_") + QString::fromLatin1(b.label));
        button->setFixedSize(22, 20);
        button->setEnabled(b.enabled);
        button->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #CBD5E1;font-size:10px;font-weight:700;"
                                             "color:#475569;background:#F1F5F9;}"
                                             "QPushButton:disabled{color:#94A3B8;background:#E2E8F0;}"));
        const SectionMoveAction action = b.action;
        connect(button, &QPushButton::clicked, this, [onMove, action] {
            if (onMove)
                onMove(action);
        });
        row->addWidget(button);
    }
}

void ClinicalSectionBlock::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ClinicalSectionBlock::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap on the content's background (not taken by a child) opens the editor.
    if (event->button() == Qt::LeftButton && _onOpen && rect().contains(event->position().toPoint()))
        _onOpen();
    event->accept();
}

} // namespace orvanta
