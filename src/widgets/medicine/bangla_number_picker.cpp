#include "widgets/medicine/bangla_number_picker.h"

#include "utils/bangla_number.h"
#include "widgets/text_input/phonetic_input_layer.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kPerRow = 10;
constexpr int kFoldedRows = 3;
constexpr int kGridWidth = 414;
const QString kCoral = QStringLiteral("#EF6C57");

const QStringList &ready(bool bangla)
{
    static const QStringList kAscii = [] {
        QStringList out;
        for (int i = 0; i < 30; ++i)
            out.append(QString::number(i));
        return out;
    }();
    static const QStringList kBangla = [] {
        QStringList out;
        for (const QString &n : kAscii)
            out.append(BanglaNumber::toBanglaDigits(n));
        return out;
    }();
    return bangla ? kBangla : kAscii;
}

bool isCustom(const QString &text)
{
    return !text.isEmpty() && !ready(true).contains(text) && !ready(false).contains(text);
}

} // namespace

BanglaNumberPicker::BanglaNumberPicker(bool bangla, bool phoneticTyping, QWidget *parent)
    : QLineEdit(parent), _bangla(bangla)
{
    setObjectName(QStringLiteral("banglaNumberPicker"));
    setAlignment(Qt::AlignCenter);
    setFixedHeight(30);
    setMinimumWidth(40);
    setMaximumWidth(72);
    setPlaceholderText(bangla ? QStringLiteral("০") : QStringLiteral("0"));
    setStyleSheet(QStringLiteral("QLineEdit{font-weight:bold;border:1px solid #E2E8F0;border-radius:6px;}"
                                 "QLineEdit:focus{border-color:%1;}")
                      .arg(kCoral));
    if (phoneticTyping)
        new PhoneticInputLayer(this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (_settingText)
            return;
        // Blanks around a number are no part of it, and blanks alone no value.
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && trimmed != _lastValue) {
            remember(trimmed);
            report(trimmed);
        }
        if (_grid && _grid->isVisible())
            fillGrid();
    });
}

BanglaNumberPicker::~BanglaNumberPicker()
{
    qApp->removeEventFilter(this);
    delete _grid.data(); // lives in the window, not under the box
}

QStringList BanglaNumberPicker::options(bool bangla, const QStringList &custom, const QString &value,
                                        const QString &query)
{
    QStringList all = ready(bangla);
    const QString q = query.trimmed();
    for (const QString &extra : custom + QStringList{value, q}) {
        if (!extra.isEmpty() && !all.contains(extra))
            all.append(extra);
    }
    if (q.isEmpty())
        return all;
    QStringList out;
    for (const QString &o : all) {
        if (o.contains(q))
            out.append(o);
    }
    return out;
}

void BanglaNumberPicker::remember(const QString &text)
{
    _lastValue = text;
    if (isCustom(text) && !_custom.contains(text))
        _custom.append(text);
}

void BanglaNumberPicker::report(const QString &text)
{
    if (onChanged)
        onChanged(text);
}

void BanglaNumberPicker::setValue(const QString &value)
{
    if (value == _value)
        return;
    _value = value;
    _lastValue = value;
    if (isCustom(value) && !_custom.contains(value))
        _custom.append(value);
    if (!hasFocus() && text() != value) {
        _settingText = true;
        setText(value);
        _settingText = false;
    }
}

void BanglaNumberPicker::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (!text().isEmpty()) {
        _settingText = true;
        clear(); // the owner keeps its value until something is chosen
        _settingText = false;
    }
    showGrid();
}

void BanglaNumberPicker::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    showGrid();
}

void BanglaNumberPicker::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (_grid && _grid->isVisible())
        return;
    const QString trimmed = text().trimmed();
    if (text() == _lastValue)
        return;
    if (!trimmed.isEmpty()) {
        remember(trimmed);
        report(trimmed);
    } else {
        _settingText = true;
        setText(_lastValue);
        _settingText = false;
    }
}

void BanglaNumberPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString trimmed = text().trimmed();
    if (!trimmed.isEmpty()) {
        remember(trimmed);
        report(trimmed);
        _settingText = true;
        setText(trimmed);
        _settingText = false;
    }
    clearFocus(); // the grid stays until a press outside it or a choice
}

bool BanglaNumberPicker::eventFilter(QObject *watched, QEvent *event)
{
    // A press outside the grid closes it and still reaches what lies under it.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && _grid && _grid->isVisible()) {
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const QRect grid(_grid->mapToGlobal(QPoint(0, 0)), _grid->size());
        const QRect box(mapToGlobal(QPoint(0, 0)), size());
        if (!grid.contains(at) && !box.contains(at)) {
            closeGrid();
            if (hasFocus())
                clearFocus();
            else if (text().isEmpty()) {
                _settingText = true;
                setText(_lastValue);
                _settingText = false;
            }
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void BanglaNumberPicker::showGrid()
{
    QWidget *host = window();
    if (!host || host == this)
        return;
    if (!_grid || !_grid->isVisible())
        _expanded = false;
    if (!_grid) {
        _grid = new QFrame(host);
        _grid->setObjectName(QStringLiteral("numberGrid"));
        _grid->setStyleSheet(QStringLiteral("#numberGrid{background:#FFF4F1;border:1px solid %1;border-radius:12px;}")
                                 .arg(kCoral));
        new QVBoxLayout(_grid);
    }
    fillGrid();
    _grid->show();
    _grid->raise();
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void BanglaNumberPicker::closeGrid()
{
    qApp->removeEventFilter(this);
    if (_grid)
        _grid->hide();
}

void BanglaNumberPicker::fillGrid()
{
    QLayout *column = _grid->layout();
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater(); // it may be the cell whose press is running
        }
        delete item;
    }
    column->setContentsMargins(8, 8, 8, 8);
    const QStringList shown = options(_bangla, _custom, _value, text());
    const int rows = int((shown.size() + kPerRow - 1) / kPerRow);
    const int visibleRows = _expanded ? rows : std::min(rows, kFoldedRows);
    auto *cells = new QWidget(_grid);
    auto *grid = new QGridLayout(cells);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (int i = 0; i < std::min<int>(int(shown.size()), visibleRows * kPerRow); ++i) {
        const QString option = shown.at(i);
        auto *cell = new QToolButton(cells);
        cell->setObjectName(QStringLiteral("numberCell"));
        cell->setText(option);
        cell->setFixedSize(36, 32);
        cell->setFocusPolicy(Qt::NoFocus);
        cell->setCheckable(true);
        cell->setChecked(option == _value);
        cell->setStyleSheet(QStringLiteral("QToolButton{background:white;border:1px solid #CBD5E1;border-radius:6px;"
                                           "font-weight:bold;color:#1E293B;}"
                                           "QToolButton:checked{background:%1;border-color:%1;color:white;}")
                                .arg(kCoral));
        connect(cell, &QToolButton::pressed, this, [this, option] { choose(option); });
        grid->addWidget(cell, i / kPerRow, i % kPerRow);
    }
    column->addWidget(cells);
    if (rows > visibleRows) {
        auto *more = new QToolButton(_grid);
        more->setObjectName(QStringLiteral("numberMore"));
        more->setText(_bangla ? QStringLiteral("আরও ▾") : QStringLiteral("More ▾"));
        more->setFocusPolicy(Qt::NoFocus);
        connect(more, &QToolButton::pressed, this, [this] {
            _expanded = true;
            QMetaObject::invokeMethod(this, [this] { fillGrid(); }, Qt::QueuedConnection);
        });
        column->addWidget(more);
    }
    QWidget *host = window();
    const int height = 36 * std::max(visibleRows, 1) + 16 + (rows > visibleRows ? 36 : 0);
    const QPoint at = mapTo(host, QPoint(0, 0));
    int top = at.y() + this->height() + 4;
    if (top + height > host->height() - 8)
        top = host->height() - height - 8;
    int x = std::min(at.x(), host->width() - kGridWidth - 8);
    _grid->setGeometry(std::max(x, 8), std::max(top, 8), kGridWidth, height);
}

void BanglaNumberPicker::choose(const QString &text)
{
    const QString next = text == _value ? QString() : text;
    _lastValue = next;
    _settingText = true;
    setText(next);
    _settingText = false;
    report(next);
    clearFocus();
    closeGrid();
}

} // namespace orvanta
