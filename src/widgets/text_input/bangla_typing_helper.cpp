#include "widgets/text_input/bangla_typing_helper.h"

#include "services/text/bangla_hints.h"
#include "widgets/text_input/flow_layout.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

namespace {
constexpr int kChipPadH = 10;
constexpr int kChipPadV = 6;
constexpr int kChipGap = 6;

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSize(12);
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #64748B;"));
    return label;
}
} // namespace

BanglaHintChip::BanglaHintChip(const QString &bangla, const QString &latin, QWidget *parent)
    : QAbstractButton(parent), _bangla(bangla), _latin(latin)
{
    setObjectName(QStringLiteral("banglaHintChip"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(latin);
}

QFont BanglaHintChip::banglaFont() const
{
    QFont f = font();
    f.setPointSize(14);
    f.setWeight(QFont::Bold);
    return f;
}

QFont BanglaHintChip::latinFont() const
{
    QFont f = font();
    f.setPointSize(11);
    return f;
}

QSize BanglaHintChip::sizeHint() const
{
    const QFontMetrics bm(banglaFont()), lm(latinFont());
    const int w = bm.horizontalAdvance(_bangla) + kChipGap + lm.horizontalAdvance(_latin) + 2 * kChipPadH;
    return {w, std::max(bm.height(), lm.height()) + 2 * kChipPadV};
}

void BanglaHintChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(path, isDown() ? QColor(0xE2E8F0) : QColor(0xF8FAFC));
    p.setPen(QColor(0xCBD5E1));
    p.drawPath(path);
    const QFontMetrics bm(banglaFont());
    QRect r = rect().adjusted(kChipPadH, 0, -kChipPadH, 0);
    p.setFont(banglaFont());
    p.setPen(QColor(0x0F172A));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, _bangla);
    r.setLeft(r.left() + bm.horizontalAdvance(_bangla) + kChipGap);
    p.setFont(latinFont());
    p.setPen(QColor(0x64748B));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, _latin);
}

BanglaTypingHelperSheet::BanglaTypingHelperSheet(QWidget *editor, QWidget *parent)
    : QDialog(parent, Qt::Sheet | Qt::FramelessWindowHint), _target(editor)
{
    setObjectName(QStringLiteral("banglaTypingHelperSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setStyleSheet(QStringLiteral("#banglaTypingHelperSheet { background: white; border-top-left-radius: 16px;"
                                 " border-top-right-radius: 16px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    auto *title = new QLabel(QString::fromUtf8("বাংলা লেখার সহায\u09BCিকা / Bangla Typing Helper"), this);
    title->setObjectName(QStringLiteral("banglaTypingHelperTitle"));
    QFont tf = title->font();
    tf.setPointSize(15);
    tf.setWeight(QFont::Bold);
    title->setFont(tf);
    layout->addWidget(title);

    layout->addWidget(heading(QString::fromUtf8("সাধারণ বর্ণ"), this));
    auto *basic = new QWidget(this);
    auto *basicFlow = new FlowLayout(basic, 6);
    for (const BanglaHint &h : basicHints()) {
        auto *chip = new BanglaHintChip(h.bangla, h.latin, basic);
        connect(chip, &QAbstractButton::clicked, this, [this, text = h.bangla] { insert(text); });
        basicFlow->addWidget(chip);
        _basic.append(chip);
    }
    layout->addWidget(basic);

    layout->addWidget(heading(QString::fromUtf8("যুক্তবর্ণ"), this));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("banglaTypingHelperConjuncts"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *conjuncts = new QWidget(scroll);
    auto *conjunctFlow = new FlowLayout(conjuncts, 6);
    for (const BanglaHint &h : conjunctHints()) {
        auto *chip = new BanglaHintChip(h.bangla, h.latin, conjuncts);
        connect(chip, &QAbstractButton::clicked, this, [this, text = h.bangla] { insert(text); });
        conjunctFlow->addWidget(chip);
        _conjuncts.append(chip);
    }
    scroll->setWidget(conjuncts);
    layout->addWidget(scroll, 1);
}

void BanglaTypingHelperSheet::showEvent(QShowEvent *event)
{
    // Rises from the bottom of the window, full width, at most two thirds of its height.
    if (QWidget *w = parentWidget() ? parentWidget()->window() : nullptr) {
        const int h = std::min(w->height() * 2 / 3, std::max(sizeHint().height(), 320));
        const QPoint topLeft = w->mapToGlobal(QPoint(0, w->height() - h));
        setGeometry(QRect(topLeft, QSize(w->width(), h)));
    }
    QDialog::showEvent(event);
}

void BanglaTypingHelperSheet::insert(const QString &bangla)
{
    _target.insertAtSelection(bangla);
}

BanglaTypingHelperSheet *showBanglaTypingHelperSheet(QWidget *context, QWidget *editor)
{
    auto *sheet = new BanglaTypingHelperSheet(editor, context ? context->window() : nullptr);
    sheet->open();
    return sheet;
}

BanglaTypingHelperButton::BanglaTypingHelperButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("banglaTypingHelperButton"));
    setText(QString::fromUtf8("⌨ বাংলা"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Bangla Typing Helper"));
}

QSize BanglaTypingHelperButton::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 16, fm.height() + 8};
}

void BanglaTypingHelperButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(path, QColor(0xE0F2FE));
    p.setPen(QColor(0x0284C7));
    p.drawPath(path);
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace orvanta
