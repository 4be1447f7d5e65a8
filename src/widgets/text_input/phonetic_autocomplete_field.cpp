#include "widgets/text_input/phonetic_autocomplete_field.h"

#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/text_input/bangla_typing_helper.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {
constexpr int kDebounceMs = 110;
constexpr int kOverlayGap = 4;
constexpr int kMaxHeightAbove = 180;
constexpr int kMaxHeightBelow = 260;
constexpr int kInlineMaxHeight = 160;

QString badgeColour(PhoneticSuggestionKind kind)
{
    switch (kind) {
    case PhoneticSuggestionKind::phonetic: return QStringLiteral("#64748B");
    case PhoneticSuggestionKind::word: return QStringLiteral("#2563EB");
    case PhoneticSuggestionKind::conjunct: return QStringLiteral("#9333EA");
    }
    return QStringLiteral("#64748B");
}

// One tile: the suggestion in 16 pt, bold when highlighted, with a tinted label badge.
QWidget *makeTile(const PhoneticSuggestion &s, bool highlighted)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("phoneticSuggestionTile"));
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 4, 10, 4);
    auto *text = new QLabel(s.text, tile);
    QFont f = text->font();
    f.setPointSize(16);
    f.setWeight(highlighted ? QFont::Bold : QFont::Medium);
    text->setFont(f);
    auto *badge = new QLabel(s.label, tile);
    QFont bf = badge->font();
    bf.setPointSize(10);
    bf.setWeight(QFont::DemiBold);
    badge->setFont(bf);
    const QString c = badgeColour(s.kind);
    badge->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 6px; padding: 0 4px;").arg(c));
    row->addWidget(text, 1);
    row->addWidget(badge);
    if (highlighted)
        tile->setStyleSheet(QStringLiteral("#phoneticSuggestionTile { background: #E0F2FE; }"));
    return tile;
}
} // namespace

PhoneticAutocompleteField::PhoneticAutocompleteField(BanglaInputProvider &bangla, QWidget *parent)
    : PhoneticAutocompleteField(bangla, Options{}, parent)
{}

PhoneticAutocompleteField::PhoneticAutocompleteField(BanglaInputProvider &bangla, const Options &options,
                                                     QWidget *parent)
    : QWidget(parent), _bangla(bangla), _options(options)
{
    setObjectName(QStringLiteral("phoneticAutocompleteField"));
    if (_options.maxLines <= 1) {
        auto *line = new QLineEdit(this);
        line->setFrame(!_options.borderless);
        connect(line, &QLineEdit::returnPressed, this, &PhoneticAutocompleteField::handleSubmitted);
        connect(line, &QLineEdit::editingFinished, this, &PhoneticAutocompleteField::editingComplete);
        _editor = line;
    } else {
        auto *plain = new QPlainTextEdit(this);
        if (_options.borderless)
            plain->setFrameShape(QFrame::NoFrame);
        const int lineHeight = plain->fontMetrics().lineSpacing();
        plain->setFixedHeight(lineHeight * _options.maxLines + 2 * plain->frameWidth() + 8);
        plain->setTabChangesFocus(true);
        _editor = plain;
    }
    _editor->setObjectName(QStringLiteral("phoneticAutocompleteEditor"));
    _editor->installEventFilter(this);
    _layer = new PhoneticInputLayer(_editor, _options.formatter);
    connect(_layer, &PhoneticInputLayer::textChanged, this, &PhoneticAutocompleteField::onTextChanged);

    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kDebounceMs);
    connect(_debounce, &QTimer::timeout, this, &PhoneticAutocompleteField::refreshSuggestions);

    _helperButton = new BanglaTypingHelperButton(this);
    connect(_helperButton, &QAbstractButton::clicked, this, [this] { showBanglaTypingHelperSheet(this, _editor); });

    _inlinePanel = new QListWidget(this);
    _inlinePanel->setObjectName(QStringLiteral("phoneticSuggestionsInlinePanel"));
    _inlinePanel->setFocusPolicy(Qt::NoFocus);
    _inlinePanel->setMaximumHeight(kInlineMaxHeight);
    _inlinePanel->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #E2E8F0; border-radius: 8px; }"));
    connect(_inlinePanel, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        acceptLater(_inlinePanel->row(item));
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kOverlayGap);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(_editor, 1);
    row->addWidget(_helperButton);
    column->addLayout(row);
    column->addWidget(_inlinePanel);

    connect(&_bangla, &BanglaInputProvider::changed, this, &PhoneticAutocompleteField::onModeChanged);
    updateChrome();
    if (_options.autofocus)
        QTimer::singleShot(0, this, [this] { _editor->setFocus(); });
}

PhoneticAutocompleteField::~PhoneticAutocompleteField()
{
    if (_overlay)
        delete _overlay.data();
}

QString PhoneticAutocompleteField::text() const { return _layer->editor().text(); }

void PhoneticAutocompleteField::setText(const QString &text) { _layer->setValue(text, int(text.size())); }

bool PhoneticAutocompleteField::isOverlayOpen() const { return _overlay && _overlay->isVisible(); }

bool PhoneticAutocompleteField::banglaEnabled() const
{
    return _options.banglaEnabled.value_or(_bangla.isBanglaMode());
}

void PhoneticAutocompleteField::updateChrome()
{
    const bool on = _bangla.isBanglaMode();
    _layer->setEnabled(banglaEnabled());
    _helperButton->setVisible(on && _options.showBanglaHelper);
    _inlinePanel->setVisible(_options.inlineSuggestions && _options.showSuggestions && on && !_suggestions.isEmpty());
}

void PhoneticAutocompleteField::onModeChanged()
{
    updateChrome();
    if (!_bangla.isBanglaMode() && isOverlayOpen()) {
        QTimer::singleShot(0, this, [this] { removeOverlay(); });
    }
}

void PhoneticAutocompleteField::onTextChanged(const QString &text)
{
    if (text.isEmpty())
        formatter()->resetWord(0);
    _debounce->start();
    Q_EMIT changed(text);
}

void PhoneticAutocompleteField::emptyOutcome()
{
    Q_EMIT suggestionsChanged({});
    removeOverlay();
    _suggestions.clear();
    if (_options.inlineSuggestions) {
        _inlinePanel->clear();
        updateChrome();
    }
}

void PhoneticAutocompleteField::refreshSuggestions()
{
    if (!shouldSuggest() || !_editor->hasFocus())
        return emptyOutcome();
    const QString word = formatter()->pendingWord();
    if (word.size() < 2)
        return emptyOutcome();
    const QList<PhoneticSuggestion> list =
        PhoneticBanglaService::instance().suggestPhrase(formatter()->recentWords(), word);
    const bool worth = list.size() >= 2 || (list.size() == 1 && list.first().kind != PhoneticSuggestionKind::phonetic);
    if (!worth)
        return emptyOutcome();

    _suggestions = list;
    _highlighted = 0;
    _navigated = false;
    Q_EMIT suggestionsChanged(_suggestions);
    if (_options.inlineSuggestions) {
        removeOverlay();
        _suggestions = list;  // removing the floating list clears them; the panel keeps them
        fillList(_inlinePanel);
        updateChrome();
    } else {
        showOverlay();
    }
}

void PhoneticAutocompleteField::fillList(QListWidget *list)
{
    list->clear();
    for (int i = 0; i < _suggestions.size(); ++i) {
        auto *item = new QListWidgetItem(list);
        item->setData(Qt::UserRole, _suggestions.at(i).text);
        QWidget *tile = makeTile(_suggestions.at(i), i == _highlighted);
        item->setSizeHint(tile->sizeHint());
        list->setItemWidget(item, tile);
    }
}

void PhoneticAutocompleteField::showOverlay()
{
    QWidget *window = this->window();
    if (!_overlay) {
        _overlay = new QFrame(window);
        _overlay->setObjectName(QStringLiteral("phoneticSuggestionsOverlay"));
        _overlay->setStyleSheet(QStringLiteral("#phoneticSuggestionsOverlay { background: white; border: 1px solid #E2E8F0;"
                                               " border-radius: 8px; }"));
        auto *layout = new QVBoxLayout(_overlay);
        layout->setContentsMargins(0, 4, 0, 4);
        _overlayList = new QListWidget(_overlay);
        _overlayList->setObjectName(QStringLiteral("phoneticSuggestionsList"));
        _overlayList->setFocusPolicy(Qt::NoFocus);
        _overlayList->setFrameShape(QFrame::NoFrame);
        _overlayList->viewport()->installEventFilter(this);
        layout->addWidget(_overlayList);
        connect(_overlayList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            _pointerInList = false;
            acceptLater(_overlayList->row(item));
        });
        // Where the field is laid out decides once whether the list opens above it.
        const QPoint top = mapTo(window, QPoint(0, 0));
        _opensAbove = top.y() + height() + 264 > window->height() - 80;
    }
    fillList(_overlayList);
    positionOverlay();
    _overlay->show();
    _overlay->raise();
}

void PhoneticAutocompleteField::positionOverlay()
{
    if (!_overlay)
        return;
    QWidget *window = this->window();
    const QPoint fieldTop = _editor->mapTo(window, QPoint(0, 0));
    int contentHeight = 8;
    for (int i = 0; i < _overlayList->count(); ++i)
        contentHeight += _overlayList->sizeHintForRow(i);
    const int h = std::min(contentHeight + 2, _opensAbove ? kMaxHeightAbove : kMaxHeightBelow);
    const int y = _opensAbove ? fieldTop.y() - kOverlayGap - h : fieldTop.y() + _editor->height() + kOverlayGap;
    _overlay->setGeometry(fieldTop.x(), y, _options.overlayWidth, h);
}

void PhoneticAutocompleteField::removeOverlay()
{
    if (_overlay) {
        // Never deleted at once: the list may be inside its own click handler.
        _overlay->hide();
        _overlay->deleteLater();
        _overlay = nullptr;
        _overlayList = nullptr;
    }
    _suggestions.clear();
    _highlighted = 0;
    _navigated = false;
}

void PhoneticAutocompleteField::setHighlighted(int index)
{
    _highlighted = index;
    _navigated = true;
    if (_overlayList) {
        fillList(_overlayList);
        _overlayList->scrollToItem(_overlayList->item(index));
    }
}

void PhoneticAutocompleteField::acceptLater(int row)
{
    // A tap accepts once the list has finished handling the click: accepting clears the list.
    if (row < 0 || row >= _suggestions.size())
        return;
    const PhoneticSuggestion chosen = _suggestions.at(row);
    QTimer::singleShot(0, this, [this, chosen] { acceptSuggestion(chosen); });
}

void PhoneticAutocompleteField::acceptSuggestion(const PhoneticSuggestion &s)
{
    PhoneticTextInputFormatter *f = formatter();
    const QString text = this->text();
    const QList<int> starts = f->recentWordStarts();
    int start = f->currentWordStart();
    if (s.contextWords >= 1 && starts.size() >= s.contextWords)
        start = starts.at(starts.size() - s.contextWords);
    start = std::clamp(start, 0, int(text.size()));
    const TextEditingValue v = _layer->editor().value();
    const int end = v.selectionBase >= 0 ? std::clamp(v.selectionBase, start, int(text.size())) : int(text.size());
    const QString result = text.left(start) + s.text + text.mid(end);
    const int caret = start + int(s.text.size());
    f->resetWord(caret);
    removeOverlay();
    if (_options.inlineSuggestions) {
        _inlinePanel->clear();
        updateChrome();
    }
    _layer->setValue(result, caret);
    _editor->setFocus();
}

bool PhoneticAutocompleteField::handleKey(QKeyEvent *event)
{
    if (!isOverlayOpen() || _suggestions.isEmpty())
        return false;
    const int n = int(_suggestions.size());
    switch (event->key()) {
    case Qt::Key_Down:
        setHighlighted((_highlighted + 1) % n);
        return true;
    case Qt::Key_Up:
        setHighlighted((_highlighted - 1 + n) % n);
        return true;
    case Qt::Key_Tab:
        acceptSuggestion(_suggestions.at(std::clamp(_highlighted, 0, n - 1)));
        return true;
    case Qt::Key_Escape:
        removeOverlay();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (_layer->editor().lineEdit() && _navigated) {
            acceptSuggestion(_suggestions.at(std::clamp(_highlighted, 0, n - 1)));
            return true;
        }
        return false;
    default:
        return false;
    }
}

void PhoneticAutocompleteField::handleSubmitted()
{
    removeOverlay();
    Q_EMIT submitted(text());
}

bool PhoneticAutocompleteField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (handleKey(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::FocusOut:
            if (!_pointerInList)
                removeOverlay();
            break;
        case QEvent::FocusIn:
            if (QScrollArea *area = [this]() -> QScrollArea * {
                    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
                        if (auto *a = qobject_cast<QScrollArea *>(w))
                            return a;
                    return nullptr;
                }()) {
                QTimer::singleShot(0, this, [this, area] { area->ensureWidgetVisible(this, 0, 60); });
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            positionOverlay();
            break;
        default:
            break;
        }
    } else if (_overlayList && watched == _overlayList->viewport() && event->type() == QEvent::MouseButtonPress) {
        _pointerInList = true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
