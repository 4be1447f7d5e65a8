#include "widgets/common/clinical_drawer.h"

#include "widgets/common/material_glyph.h"
#include "widgets/text_input/flow_layout.h"

#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kAccent = QStringLiteral("#FE3001");
const QStringList kDurations{QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year")};

const QString kBoxStyle = QStringLiteral(
    "QLineEdit, QPlainTextEdit { background: #FFFFFF; border: 1px solid #CBD5E1; border-radius: 4px;"
    " padding: 4px 6px; font-size: 13px; color: #1E293B; }"
    " QLineEdit:focus, QPlainTextEdit:focus { border-color: #FE3001; }");

void styleChip(QPushButton *chip, bool picked)
{
    chip->setIcon(picked ? MaterialGlyph::icon(QStringLiteral("check_circle"), 16, QColor(0xFE3001)) : QIcon());
    chip->setIconSize(QSize(16, 16));
    chip->setStyleSheet(picked ? QStringLiteral("QPushButton { background: #FFE5DD; border: 1px solid #FE3001; border-radius: 6px;"
                                                " color: #FE3001; font-size: 13px; font-weight: 600; padding: 6px 10px; }")
                               : QStringLiteral("QPushButton { background: #F1F5F9; border: 1px solid #E2E8F0; border-radius: 6px;"
                                                " color: #475569; font-size: 13px; padding: 6px 10px; }"
                                                " QPushButton:hover { border-color: #CBD5E1; }"));
}

// The translucent layer behind the drawer; a press on it dismisses the drawer.
class Veil : public QWidget
{
public:
    Veil(QWidget *host, std::function<void()> onPress) : QWidget(host), _onPress(std::move(onPress))
    {
        setObjectName(QStringLiteral("clinicalDrawerVeil"));
        setAccessibleName(QStringLiteral("Dismiss"));
        setGeometry(host->rect());
        host->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 128)); }
    void mousePressEvent(QMouseEvent *) override
    {
        if (_onPress)
            _onPress();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (QObject *child : children()) {
                if (auto *drawer = qobject_cast<ClinicalDrawer *>(child))
                    drawer->setGeometry(width() - width() / 2, 0, width() / 2, height());
            }
        }
        return false;
    }

private:
    std::function<void()> _onPress;
};
} // namespace

ClinicalDrawer::ClinicalDrawer(const QString &title, const QStringList &items, DoneCallback onDone, QWidget *parent)
    : QWidget(parent), _items(items), _onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("clinicalDrawer"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#clinicalDrawer { background: #FFFFFF; }") + kBoxStyle);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(-4, 0);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("clinicalDrawerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#clinicalDrawerHeader { background: #FE3001; }"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 20, 20, 20);
    headerRow->setSpacing(12);
    auto *titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("clinicalDrawerTitle"));
    titleLabel->setStyleSheet(QStringLiteral("color: #FFFFFF; font-size: 18px; font-weight: bold;"));
    headerRow->addWidget(titleLabel, 1);
    auto *done = new QPushButton(QStringLiteral("Done"), header);
    done->setObjectName(QStringLiteral("clinicalDrawerDone"));
    done->setCursor(Qt::PointingHandCursor);
    done->setStyleSheet(QStringLiteral("QPushButton { background: #FFFFFF; color: #FE3001; border: none; border-radius: 6px;"
                                       " font-weight: 600; padding: 8px 18px; }"));
    connect(done, &QPushButton::clicked, this, &ClinicalDrawer::_done);
    headerRow->addWidget(done);
    auto *close = new QPushButton(header);
    close->setObjectName(QStringLiteral("clinicalDrawerClose"));
    close->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 22, Qt::white));
    close->setIconSize(QSize(22, 22));
    close->setFlat(true);
    close->setToolTip(QStringLiteral("Close"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 2px; }"));
    connect(close, &QPushButton::clicked, this, &ClinicalDrawer::dismiss);
    headerRow->addWidget(close);
    column->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("clinicalDrawerBody"));
    body->setStyleSheet(QStringLiteral("QWidget#clinicalDrawerBody { background: #FFFFFF; }"));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 16, 20, 16);
    bodyColumn->setSpacing(12);

    _search = new QLineEdit(body);
    _search->setObjectName(QStringLiteral("clinicalDrawerSearch"));
    _search->setPlaceholderText(QStringLiteral("Search..."));
    _search->addAction(MaterialGlyph::icon(QStringLiteral("search"), 18, QColor(0x64748B)), QLineEdit::LeadingPosition);
    _search->setMinimumHeight(38);
    connect(_search, &QLineEdit::textChanged, this, &ClinicalDrawer::_filterItems);
    bodyColumn->addWidget(_search);

    auto *chipArea = new QWidget(body);
    auto *flow = new FlowLayout(chipArea, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &item : _items) {
        auto *chip = new QPushButton(item, chipArea);
        chip->setObjectName(QStringLiteral("clinicalDrawerChip"));
        chip->setCursor(Qt::PointingHandCursor);
        styleChip(chip, false);
        connect(chip, &QPushButton::clicked, this, [this, item] { _addItem(item); });
        flow->addWidget(chip);
        _chips.append(chip);
    }
    bodyColumn->addWidget(chipArea);

    auto *customRow = new QHBoxLayout;
    customRow->setSpacing(8);
    _custom = new QLineEdit(body);
    _custom->setObjectName(QStringLiteral("clinicalDrawerCustom"));
    _custom->setPlaceholderText(QStringLiteral("Type custom item..."));
    _custom->setMinimumHeight(38);
    connect(_custom, &QLineEdit::returnPressed, this, &ClinicalDrawer::_addCustomItem);
    customRow->addWidget(_custom, 1);
    auto *add = new QPushButton(QStringLiteral("Add"), body);
    add->setObjectName(QStringLiteral("clinicalDrawerAdd"));
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { background: #FE3001; color: #FFFFFF; border: none; border-radius: 6px;"
                                      " font-weight: 600; padding: 9px 18px; }"));
    connect(add, &QPushButton::clicked, this, &ClinicalDrawer::_addCustomItem);
    customRow->addWidget(add);
    bodyColumn->addLayout(customRow);

    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
    bodyColumn->addWidget(divider);

    _selected = new QWidget(body);
    _selected->setObjectName(QStringLiteral("clinicalDrawerSelected"));
    auto *selectedColumn = new QVBoxLayout(_selected);
    selectedColumn->setContentsMargins(0, 0, 0, 0);
    selectedColumn->setSpacing(12);
    auto *heading = new QLabel(QStringLiteral("Selected Items"), _selected);
    heading->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 14px; font-weight: bold;"));
    selectedColumn->addWidget(heading);
    _cardsLayout = new QVBoxLayout;
    _cardsLayout->setSpacing(12);
    selectedColumn->addLayout(_cardsLayout);
    _selected->hide();
    bodyColumn->addWidget(_selected);
    bodyColumn->addStretch();

    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

ClinicalDrawer *ClinicalDrawer::open(QWidget *host, const QString &title, const QStringList &items, DoneCallback onDone)
{
    auto target = std::make_shared<QPointer<ClinicalDrawer>>();
    auto *veil = new Veil(host, [target] {
        if (*target)
            (*target)->dismiss();
    });
    auto *drawer = new ClinicalDrawer(title, items, std::move(onDone), veil);
    *target = drawer;
    connect(drawer, &ClinicalDrawer::closed, veil, &QObject::deleteLater);
    const int w = host->width() / 2;
    drawer->setGeometry(host->width(), 0, w, host->height());
    veil->show();
    veil->raise();
    drawer->show();
    auto *slide = new QPropertyAnimation(drawer, "pos", drawer);
    slide->setDuration(300);
    slide->setStartValue(QPoint(host->width(), 0));
    slide->setEndValue(QPoint(host->width() - w, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    return drawer;
}

QStringList ClinicalDrawer::shownItems() const
{
    QStringList out;
    for (int i = 0; i < _chips.size(); ++i) {
        if (!_chips[i]->isHidden())
            out.append(_items[i]);
    }
    return out;
}

void ClinicalDrawer::_filterItems()
{
    const QString query = _search->text().toLower();
    for (int i = 0; i < _chips.size(); ++i)
        _chips[i]->setHidden(!query.isEmpty() && !_items[i].toLower().contains(query));
}

void ClinicalDrawer::markChips()
{
    for (int i = 0; i < _chips.size(); ++i) {
        const QString &text = _items[i];
        const bool picked = std::any_of(_picked.begin(), _picked.end(), [&](const ClinicalItem &p) { return p.text == text; });
        styleChip(_chips[i], picked);
    }
}

void ClinicalDrawer::_addItem(const QString &text)
{
    if (std::any_of(_picked.begin(), _picked.end(), [&](const ClinicalItem &p) { return p.text == text; }))
        return;
    const ClinicalItem item{text, QString(), QString(), QStringLiteral("Day"), QString()};
    _picked.append(item);
    QWidget *card = makeCard(item);
    _cards.append(card);
    _cardsLayout->addWidget(card);
    card->show();
    _selected->show();
    markChips();
}

void ClinicalDrawer::_addCustomItem()
{
    const QString text = _custom->text();
    if (text.isEmpty())
        return;
    _addItem(text);
    _custom->clear();
}

void ClinicalDrawer::_deleteItem(int index)
{
    if (index < 0 || index >= _picked.size())
        return;
    _picked.removeAt(index);
    QWidget *card = _cards.takeAt(index);
    card->hide();
    card->deleteLater();
    _selected->setVisible(!_picked.isEmpty());
    markChips();
}

void ClinicalDrawer::_updateItem(int index, const ClinicalItem &item)
{
    if (index >= 0 && index < _picked.size())
        _picked[index] = item;
}

void ClinicalDrawer::_done()
{
    if (_closed)
        return;
    const QList<ClinicalItem> picked = _picked;
    if (_onDone)
        _onDone(picked);
    dismiss();
}

void ClinicalDrawer::dismiss()
{
    if (_closed)
        return;
    _closed = true;
    Q_EMIT closed();
    hide();
}

QWidget *ClinicalDrawer::makeCard(const ClinicalItem &item)
{
    auto *card = new QFrame(_selected);
    card->setObjectName(QStringLiteral("clinicalDrawerCard"));
    card->setStyleSheet(QStringLiteral("QFrame#clinicalDrawerCard { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 8px; }")
                        + kBoxStyle);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    auto *name = new QLabel(item.text, card);
    name->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 14px; font-weight: 600; border: none;"));
    name->setWordWrap(true);
    top->addWidget(name, 1);
    auto *remove = new QPushButton(card);
    remove->setObjectName(QStringLiteral("clinicalDrawerRemove"));
    remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 18, QColor(0xEF4444)));
    remove->setIconSize(QSize(18, 18));
    remove->setFlat(true);
    remove->setToolTip(QStringLiteral("Remove"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(remove, &QPushButton::clicked, this, [this, card] { _deleteItem(_cards.indexOf(card)); });
    top->addWidget(remove);
    column->addLayout(top);

    // Each edit stores a copy of the item at the card's current place.
    const auto edit = [this, card](auto change) {
        const int index = _cards.indexOf(card);
        if (index >= 0)
            _updateItem(index, change(_picked[index]));
    };
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    auto *value = new QLineEdit(item.value, card);
    value->setObjectName(QStringLiteral("clinicalDrawerValue"));
    value->setPlaceholderText(QStringLiteral("Value"));
    connect(value, &QLineEdit::textChanged, this,
            [edit](const QString &t) { edit([&](const ClinicalItem &i) { return i.copyWith(t); }); });
    auto *forBox = new QLineEdit(item.forField, card);
    forBox->setObjectName(QStringLiteral("clinicalDrawerFor"));
    forBox->setPlaceholderText(QStringLiteral("For"));
    connect(forBox, &QLineEdit::textChanged, this,
            [edit](const QString &t) { edit([&](const ClinicalItem &i) { return i.copyWith(std::nullopt, t); }); });
    auto *duration = new QComboBox(card);
    duration->setObjectName(QStringLiteral("clinicalDrawerDuration"));
    duration->addItems(kDurations);
    duration->setCurrentText(item.duration);
    duration->setToolTip(QStringLiteral("Duration"));
    connect(duration, &QComboBox::currentTextChanged, this, [edit](const QString &t) {
        edit([&](const ClinicalItem &i) { return i.copyWith(std::nullopt, std::nullopt, t); });
    });
    boxes->addWidget(value, 1);
    boxes->addWidget(forBox, 1);
    boxes->addWidget(duration, 1);
    column->addLayout(boxes);
    auto *note = new QPlainTextEdit(item.note, card);
    note->setObjectName(QStringLiteral("clinicalDrawerNote"));
    note->setPlaceholderText(QStringLiteral("Note"));
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 2 + 14);
    connect(note, &QPlainTextEdit::textChanged, this, [edit, note] {
        const QString t = note->toPlainText();
        edit([&](const ClinicalItem &i) { return i.copyWith(std::nullopt, std::nullopt, std::nullopt, t); });
    });
    column->addWidget(note);
    return card;
}

} // namespace orvanta
