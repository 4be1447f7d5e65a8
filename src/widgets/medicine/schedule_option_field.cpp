#include "widgets/medicine/schedule_option_field.h"

#include "widgets/medicine/medicine_bangla_helper_scope.h"
#include "widgets/medicine/medicine_edit_palette.h"

#include "services/medicine/option_memory_service.h"
#include "widgets/medicine/schedule_option_card.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

namespace orvanta {

namespace {


// The widest enclosing box that is a section of the window, not the window itself.
QRect sectionBounds(QWidget *field, QWidget *window)
{
    QRect bounds(12, 0, std::max(0, window->width() - 24), window->height());
    for (QWidget *w = field->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (w->width() >= 200 && w->width() < window->width() * 0.9)
            bounds = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    return bounds;
}

} // namespace

ScheduleOptionField::ScheduleOptionField(OptionType type, OptionMemoryService *memory, BanglaInputProvider &bangla,
                                         bool english, QWidget *parent)
    : PhoneticAutocompleteField(bangla, Options{.overlayWidth = 180}, parent), _type(type), _memory(memory),
      _english(english), _options(OptionMemoryService::getDefaultOptions(type, english))
{
    setObjectName(QStringLiteral("optionField"));
    QLineEdit *edit = lineEdit();
    edit->setObjectName(QStringLiteral("optionFieldEdit"));
    applyAccent();
    _arrow = new QToolButton(edit);
    _arrow->setObjectName(QStringLiteral("optionFieldArrow"));
    _arrow->setText(QStringLiteral("▾"));
    _arrow->setAutoRaise(true);
    _arrow->setFocusPolicy(Qt::NoFocus);
    _arrow->setCursor(Qt::ArrowCursor);
    connect(_arrow, &QToolButton::clicked, this, [this] {
        QLineEdit *e = lineEdit();
        if (e->hasFocus() && _chips && _chips->isVisible()) {
            e->clearFocus(); // leaving applies
            return;
        }
        _query.clear();
        setShownText(QString());
        e->setFocus();
        showChips();
    });
    connect(this, &PhoneticAutocompleteField::changed, this, &ScheduleOptionField::onTyped);
    connect(this, &PhoneticAutocompleteField::submitted, this, &ScheduleOptionField::onEnter);
    connect(this, &PhoneticAutocompleteField::suggestionsChanged, this, &ScheduleOptionField::onSuggestions);
    if (_memory && !_english) {
        // Started without waiting; loadOptions keeps the built-ins when the store fails.
        auto loading = loadOptions();
    }
}

ScheduleOptionField::~ScheduleOptionField()
{
    qApp->removeEventFilter(this);
    delete _chips.data(); // lives in the window, not under the field
}

QLineEdit *ScheduleOptionField::lineEdit() const
{
    return static_cast<QLineEdit *>(editor());
}

void ScheduleOptionField::setPlaceholderText(const QString &text)
{
    lineEdit()->setPlaceholderText(text);
}

QFrame *ScheduleOptionField::chips() const
{
    return _chips;
}

void ScheduleOptionField::setShownText(const QString &text)
{
    _settingText = true;
    setText(text);
    _settingText = false;
}

QCoro::Task<void> ScheduleOptionField::loadOptions()
{
    QPointer<ScheduleOptionField> self(this);
    OptionMemoryService *memory = _memory;
    const OptionType type = _type;
    QStringList options;
    try {
        options = co_await memory->getAllOptions(type);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ScheduleOptionField.loadOptions: kept the built-ins;" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    _options = options;
    if (_chips && _chips->isVisible())
        placeChips();
}

void ScheduleOptionField::setValue(const QString &value)
{
    _value = value;
    _selected = value;
    if (!lineEdit()->hasFocus() && text() != value)
        setShownText(value);
}

void ScheduleOptionField::report(const QString &text)
{
    if (onChanged)
        onChanged(text);
}

void ScheduleOptionField::select(const QString &text)
{
    _selected = text;
    _value = text;
    setShownText(text);
    report(text);
    if (_memory && !text.isEmpty())
        auto counted = _memory->incrementUsage(_type, text);
    hideChips();
    lineEdit()->clearFocus();
}

void ScheduleOptionField::deselect()
{
    _selected.clear();
    _value.clear();
    setShownText(QString());
    report(QString());
    hideChips();
    lineEdit()->clearFocus();
}

void ScheduleOptionField::choose(const QString &text)
{
    if (text == _value)
        deselect();
    else
        select(text);
}

QCoro::Task<void> ScheduleOptionField::create(QString text)
{
    QPointer<ScheduleOptionField> self(this);
    text = text.trimmed();
    if (text.isEmpty())
        co_return;
    if (!_memory) {
        select(text);
        co_return;
    }
    OptionMemoryService *memory = _memory;
    const OptionType type = _type;
    bool saved = false;
    try {
        saved = co_await memory->saveCustomOption(type, text);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ScheduleOptionField.create: not kept;" << e.what();
    }
    if (!saved || !self)
        co_return;
    if (!self->_english)
        co_await self->loadOptions();
    if (self)
        self->select(text);
}

void ScheduleOptionField::onTyped(const QString &text)
{
    if (_settingText)
        return;
    _query = text;
    _showAllRows = true;
    if (_chips && _chips->isVisible())
        placeChips();
    if (text.isEmpty())
        report(QString());
}

void ScheduleOptionField::onEnter(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    const bool known = _options.contains(trimmed);
    select(trimmed);
    if (!known)
        auto created = create(trimmed); // selected a second time once kept
}

void ScheduleOptionField::onLeft()
{
    hideChips();
    const QString trimmed = text().trimmed();
    if (trimmed == _selected)
        return;
    if (!trimmed.isEmpty())
        auto created = create(trimmed);
    else
        setShownText(_selected);
}

void ScheduleOptionField::onSuggestions(const QList<PhoneticSuggestion> &suggestions)
{
    if (suggestions.isEmpty())
        return;
    hideChips();
    // The list appears once this signal is handled; a pick there is the field's value.
    QPointer<ScheduleOptionField> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->overlay())
            return;
        auto *list = self->overlay()->findChild<QListWidget *>(QStringLiteral("phoneticSuggestionsList"));
        if (!list || list == self->_hookedSuggestions)
            return;
        self->_hookedSuggestions = list;
        connect(list, &QListWidget::itemClicked, self, [self] {
            // After the field has put the suggestion in place.
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->select(self->text().trimmed());
            });
        });
    });
}

bool ScheduleOptionField::dismissOnOutsidePress(QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !_chips || !_chips->isVisible())
        return false;
    const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    const QRect card(_chips->mapToGlobal(QPoint(0, 0)), _chips->size());
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    if (card.contains(at) || field.contains(at))
        return false;
    _showAllRows = false;
    hideChips();
    if (lineEdit()->hasFocus())
        lineEdit()->clearFocus();
    return true;
}

void ScheduleOptionField::applyAccent()
{
    const QColor a = MedicineEditPalette::fieldAccent(this);
    const QString rgb = QStringLiteral("%1,%2,%3").arg(a.red()).arg(a.green()).arg(a.blue());
    lineEdit()->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgba(%1,102);border-radius:6px;"
                                             "background:rgba(%1,20);color:%2;font-weight:600;padding:2px 18px 2px 4px;}"
                                             "QLineEdit:focus{border-color:%2;}")
                                  .arg(rgb, a.name()));
}

bool ScheduleOptionField::eventFilter(QObject *watched, QEvent *event)
{
    // A press outside the card closes it; the press still reaches what lies under it.
    if (watched->isWidgetType() && dismissOnOutsidePress(event))
        return false;
    if (PhoneticAutocompleteField::eventFilter(watched, event))
        return true;
    if (watched != editor())
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        MedicineBanglaHelperScope::registerField(this, lineEdit());
        _query.clear();
        if (!_chips || !_chips->isVisible())
            _showAllRows = false;
        showChips();
        break;
    case QEvent::FocusOut: {
        QPointer<ScheduleOptionField> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->lineEdit()->hasFocus())
                self->onLeft();
        });
        break;
    }
    case QEvent::MouseButtonPress:
        _query.clear();
        if (_selected.isEmpty())
            setShownText(QString());
        else if (text() == _selected)
            QTimer::singleShot(0, lineEdit(), &QLineEdit::selectAll);
        showChips();
        break;
    case QEvent::Show:
        applyAccent(); // the scope it now stands in may be monochrome
        break;
    case QEvent::Resize:
        _arrow->setGeometry(lineEdit()->width() - 18, 0, 16, lineEdit()->height());
        break;
    default:
        break;
    }
    return false;
}

void ScheduleOptionField::showChips()
{
    QWidget *host = window();
    if (!host || host == this)
        return;
    if (!_chips) {
        ScheduleOptionCard::Callbacks c;
        c.choose = [this](const QString &option) { choose(option); };
        c.create = [this](const QString &query) { auto created = create(query); };
        c.expand = [this] {
            _showAllRows = true;
            placeChips();
        };
        _chips = new ScheduleOptionCard(std::move(c), host);
    }
    placeChips();
    _chips->show();
    _chips->raise();
    qApp->removeEventFilter(this); // never twice
    qApp->installEventFilter(this);
}

void ScheduleOptionField::hideChips()
{
    qApp->removeEventFilter(this);
    if (_chips)
        _chips->hide();
}

void ScheduleOptionField::placeChips()
{
    QWidget *host = window();
    if (!_chips || !host)
        return;
    const QRect section = sectionBounds(this, host);
    const int width = _chips->fill({_options, _query, _value, _showAllRows, _english, MedicineEditPalette::fieldAccent(this).name()}, section.width(),
                                   host->width());
    const int height = std::max(_chips->estimatedHeight(), _chips->sizeHint().height());
    const QPoint top = lineEdit()->mapTo(host, QPoint(0, 0));
    const int bottom = top.y() + lineEdit()->height();
    const int usable = host->height() - 80;
    int y = bottom + 4;
    if (bottom + 4 + height > usable) {
        if (top.y() - 4 - height >= 8)
            y = top.y() - 4 - height;
        else
            y = std::min(bottom + 4, usable - 4);
    }
    int x = top.x();
    x = std::min(x, section.right() - 8 - width);
    x = std::max(x, section.left() + 8);
    x = std::min(x, host->width() - 8 - width);
    x = std::max(x, 8);
    _chips->setGeometry(x, y, width, height);
}

} // namespace orvanta
