#include "widgets/common/remembered_text_field.h"

#include "widgets/common/material_glyph.h"

#include <QAction>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>
#include <exception>

namespace orvanta {

RememberedTextField::RememberedTextField(Options options, QWidget *parent)
    : QLineEdit(parent), _options(std::move(options))
{
    setObjectName(QStringLiteral("rememberedTextField"));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    _arrow = addAction(MaterialGlyph::icon(QStringLiteral("arrow_drop_down"), 18, QColor(0x6B7280)), QLineEdit::TrailingPosition);
    _arrow->setObjectName(QStringLiteral("rememberedArrow"));
    connect(_arrow, &QAction::triggered, this, [this] { auto started = _toggleFromArrow(); });
    connect(this, &QLineEdit::textChanged, this, &RememberedTextField::_onTextChanged);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (_options.onChanged)
            _options.onChanged(t);
    });
    auto started = startLoading();
}

RememberedTextField::~RememberedTextField()
{
    // The list lives in the window, not in the field.
    delete _list;
}

QCoro::Task<void> RememberedTextField::startLoading()
{
    QPointer<RememberedTextField> self(this);
    if (!_options.loader)
        co_return;
    try {
        auto loading = _options.loader();
        co_await loading;
    } catch (const std::exception &e) {
        // Without its memory the field works as a plain field.
        qWarning().noquote() << "RememberedTextField: loading failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    if (!self)
        co_return;
    _loaded = true;
    if (hasFocus())
        _refresh();
}

bool RememberedTextField::isListShown() const { return _list && !_list->isHidden(); }

void RememberedTextField::_refresh()
{
    if (!_loaded)
        return;
    setSuggestions(_options.suggestionsFor ? _options.suggestionsFor(text()) : QStringList());
    if (_suggestions.isEmpty())
        hideList();
    else
        showList();
}

void RememberedTextField::_onTextChanged()
{
    if (hasFocus() && !_selecting)
        _refresh();
}

QCoro::Task<void> RememberedTextField::_toggleFromArrow()
{
    if (isListShown()) {
        hideList();
        co_return;
    }
    QPointer<RememberedTextField> self(this);
    if (!_loaded) {
        if (!_options.loader)
            co_return;
        try {
            auto loading = _options.loader();
            co_await loading;
        } catch (const std::exception &e) {
            qWarning().noquote() << "RememberedTextField: loading failed: " + QString::fromUtf8(e.what());
            co_return;
        }
        if (!self)
            co_return;
        _loaded = true;
    }
    const QStringList all = _options.suggestionsFor ? _options.suggestionsFor(QString()) : QStringList();
    if (all.isEmpty())
        co_return;
    // Focus first: gaining focus refreshes the list from the typed text, and the arrow
    // offers everything.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    setSuggestions(all);
    showList();
}

void RememberedTextField::setSuggestions(const QStringList &values)
{
    _suggestions = values;
    _highlight = -1;
    if (!_list) {
        _list = new QListWidget(window());
        _list->setObjectName(QStringLiteral("rememberedList"));
        _list->setFocusPolicy(Qt::NoFocus);
        _list->setFrameShape(QFrame::NoFrame);
        _list->setUniformItemSizes(true);
        _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _list->setSelectionMode(QAbstractItemView::SingleSelection);
        _list->setTextElideMode(Qt::ElideRight);
        _list->setStyleSheet(QStringLiteral(
            "QListWidget { background: #FFFFFF; border: none; border-radius: 4px; outline: none; }"
            " QListWidget::item { color: #1D1D1F; padding: 0 10px; font-size: 13px; font-weight: 600; }"
            " QListWidget::item:selected { background: #E3F2FD; color: #1D1D1F; }"
            " QListWidget::item:hover { background: #F1F5F9; }"));
        auto *shadow = new QGraphicsDropShadowEffect(_list);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 3);
        shadow->setColor(QColor(0, 0, 0, 70));
        _list->setGraphicsEffect(shadow);
        _list->hide();
        connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { _select(_list->row(item)); });
    }
    _list->clear();
    for (const QString &v : values) {
        auto *item = new QListWidgetItem(v, _list);
        item->setSizeHint(QSize(0, kRowHeight));
        item->setToolTip(v);
    }
    _list->clearSelection();
    _list->setCurrentRow(-1);
    _list->verticalScrollBar()->setValue(0);
}

void RememberedTextField::placeList()
{
    if (!_list)
        return;
    if (_list->parentWidget() != window())
        _list->setParent(window());
    const QPoint at = mapTo(window(), QPoint(0, height() + 2));
    const int rows = std::min<int>(int(_suggestions.size()), kVisibleRows);
    _list->setGeometry(at.x(), at.y(), width(), rows * kRowHeight);
}

void RememberedTextField::showList()
{
    if (!_list)
        return;
    placeList();
    _list->show();
    _list->raise();
}

void RememberedTextField::hideList()
{
    if (_list)
        _list->hide();
}

void RememberedTextField::_moveHighlight(int step)
{
    const int count = int(_suggestions.size());
    if (count == 0)
        return;
    _highlight = std::clamp(_highlight + step, 0, count - 1);
    _list->setCurrentRow(_highlight);
    _list->scrollToItem(_list->item(_highlight), QAbstractItemView::EnsureVisible);
}

void RememberedTextField::_select(int index)
{
    if (index < 0 || index >= _suggestions.size())
        return;
    const QString value = _suggestions[index];
    _selecting = true;
    setText(value);
    setCursorPosition(int(value.size()));
    _selecting = false;
    if (_options.onChanged)
        _options.onChanged(value);
    hideList();
}

void RememberedTextField::keyPressEvent(QKeyEvent *event)
{
    if (isListShown() && !_suggestions.isEmpty()) {
        switch (event->key()) {
        case Qt::Key_Down:
            _moveHighlight(1);
            event->accept();
            return;
        case Qt::Key_Up:
            _moveHighlight(-1);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (_highlight >= 0) {
                _select(_highlight);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            hideList();
            event->accept();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void RememberedTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    _refresh();
}

void RememberedTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    hideList();
    if (_options.onCommit)
        _options.onCommit(text().trimmed());
}

void RememberedTextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    if (isListShown())
        placeList();
}

void RememberedTextField::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    if (isListShown())
        placeList();
}

} // namespace orvanta
