#include "widgets/clinical/t2/t2_picker_search.h"

#include "widgets/clinical/t2/t2_capsule_search_field.h"
#include "widgets/clinical/t2/t2_create_search_suffix.h"
#include "widgets/clinical/t2/t2_search_dropdown_shell.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kMaxListHeight = 280;
}

T2PickerSearch::T2PickerSearch(BanglaInputProvider &bangla, Config config, QWidget *surface)
    : QObject(surface), _config(std::move(config))
{
    const QString hint = tr("Search/Add ") + _config.pickerName + QStringLiteral("...");
    _capsule = new T2CapsuleSearchField(bangla, {hint, _config.groupId}, surface);
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("t2SearchResults"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setStyleSheet(QStringLiteral("QListWidget{background:transparent;font-size:13px;}"
                                        "QListWidget::item{padding:6px 10px;}"
                                        "QListWidget::item:selected{background:#DBEAFE;color:#1D4ED8;}"));
    _dropdown = new T2SearchDropdownShell(_config.dropdownWidth, _config.groupId, _list, surface);
    _dropdown->follow(_capsule);

    connect(_capsule, &T2CapsuleSearchField::changed, this, &T2PickerSearch::onChanged);
    connect(_capsule, &T2CapsuleSearchField::submitted, this, &T2PickerSearch::onSubmitted);
    connect(_capsule, &T2CapsuleSearchField::tappedOutside, this, [this] {
        if (!_capsule->text().isEmpty())
            _capsule->setText(QString());
    });
    if (QLineEdit *edit = _capsule->lineEdit())
        edit->installEventFilter(this); // after the phonetic field's own filter, so it runs first
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = _list->row(item);
        if (row >= 0 && row < _results.size())
            Q_EMIT toggled(_results.at(row));
    });
}

void T2PickerSearch::setHighlighted(int index)
{
    if (_results.isEmpty())
        return;
    _highlighted = std::clamp(index, 0, int(_results.size()) - 1);
    _list->setCurrentRow(_highlighted);
}

bool T2PickerSearch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || _results.isEmpty() || _capsule->field()->isOverlayOpen())
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    setHighlighted(_highlighted + (key == Qt::Key_Down ? 1 : -1));
    return true;
}

void T2PickerSearch::onChanged(const QString &text)
{
    if (text.isEmpty())
        _capsule->setSuffix(nullptr);
    else if (!_capsule->suffix())
        _capsule->setSuffix(new T2CreateSearchSuffix([this] { create(); }, [this] { _capsule->setText(QString()); }));

    const QString query = text.trimmed();
    _results = query.isEmpty() || !_config.search ? QStringList() : _config.search(query);
    _list->clear();
    _list->addItems(_results);
    const int rows = int(_results.size());
    _list->setFixedHeight(std::min(kMaxListHeight, rows * std::max(28, _list->sizeHintForRow(0))));
    _highlighted = 0;
    if (rows > 0)
        _list->setCurrentRow(0);
    _dropdown->setOpen(rows > 0);
}

void T2PickerSearch::onSubmitted(const QString &text)
{
    if (!_results.isEmpty())
        Q_EMIT toggled(_results.at(_highlighted));
    else if (!text.trimmed().isEmpty())
        Q_EMIT created(text.trimmed());
}

void T2PickerSearch::create()
{
    const QString text = _capsule->text().trimmed();
    if (!text.isEmpty())
        Q_EMIT created(text);
}

} // namespace orvanta
