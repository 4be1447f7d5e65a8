#include "widgets/medicine/advice_section.h"

#include "data/advice/medicine_instruction_data.h"
#include "services/medicine/advice_options.h"
#include "widgets/medicine/medicine_bangla_helper_scope.h"
#include "widgets/medicine/medicine_edit_fonts.h"
#include "widgets/medicine/medicine_edit_palette.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/text_input/flow_layout.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"
#include "services/text/bangla_input_provider.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QFontMetrics>
#include <QLayoutItem>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kRoleKind = Qt::UserRole + 1;
constexpr int kSearchPauseMs = 150;
constexpr int kToastMs = 2500;
constexpr int kToastAboveBottom = 80;

enum class OptionKind { advice, phonetic, create, heading };

// The confirmation pill: centred near the window's bottom edge, gone after a while or at a click.
// Its timer is its own, so a replaced toast's timer can never remove the one that replaced it.
class AdviceToast : public QLabel
{
public:
    AdviceToast(const QString &text, QWidget *window) : QLabel(window)
    {
        setObjectName(QStringLiteral("adviceToast"));
        setStyleSheet(QStringLiteral("background:#1F2937;color:white;border-radius:14px;padding:6px 14px;"));
        const int room = std::max(120, window->width() - 48);
        setText(QFontMetrics(font()).elidedText(text, Qt::ElideRight, room - 28));
        setToolTip(text);
        adjustSize();
        move((window->width() - width()) / 2, window->height() - kToastAboveBottom - height());
        _timer.setObjectName(QStringLiteral("adviceToastTimer"));
        _timer.setSingleShot(true);
        _timer.setInterval(kToastMs);
        QObject::connect(&_timer, &QTimer::timeout, this, [this] { dismiss(); });
        _timer.start();
        show();
        raise();
    }
    void dismiss()
    {
        _timer.stop();
        hide();
        deleteLater(); // it may be the click on the toast that is running
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override { dismiss(); }

private:
    QTimer _timer{this};
};

} // namespace

AdviceSection::AdviceSection(BanglaInputProvider &bangla, const PhoneticBanglaService &phonetic, bool english,
                             Callbacks callbacks, QWidget *parent)
    : QFrame(parent), _phonetic(phonetic), _english(english), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("adviceSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    PhoneticAutocompleteField::Options options;
    options.showSuggestions = false;
    options.inlineSuggestions = false;
    options.showBanglaHelper = false;
    _field = new PhoneticAutocompleteField(bangla, options, this);
    _field->setObjectName(QStringLiteral("adviceSearch"));
    _field->setFixedWidth(220);
    if (auto *line = qobject_cast<QLineEdit *>(_field->editor())) {
        line->setPlaceholderText(bangla.isBanglaMode() ? QStringLiteral("বাংলায় লিখুন...")
                                                       : QStringLiteral("Search/Add Remarks..."));
        // The outline tells the typing mode: green while Bangla typing is on.
        const QColor outline = MedicineEditPalette::accent(
            this, bangla.isBanglaMode() ? MedicineEditPalette::kBanglaTyping : MedicineEditPalette::kAdviceAccent);
        line->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;border-radius:6px;padding:2px 4px;}")
                                .arg(outline.name()));
    }
    row->addWidget(_field, 0, Qt::AlignTop);
    _create = new QToolButton(this);
    _create->setObjectName(QStringLiteral("adviceCreate"));
    _create->setText(QStringLiteral("+ Create"));
    _create->hide();
    row->addWidget(_create, 0, Qt::AlignTop);
    _chips = new QWidget(this);
    new FlowLayout(_chips, 6);
    row->addWidget(_chips, 1);
    column->addLayout(row);

    _options = new QListWidget(this);
    _options->setObjectName(QStringLiteral("adviceOptions"));
    _options->setMaximumHeight(180);
    _options->hide();
    column->addWidget(_options);

    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kSearchPauseMs);
    connect(_debounce, &QTimer::timeout, this, &AdviceSection::refreshOptions);

    connect(_field, &PhoneticAutocompleteField::changed, this, [this](const QString &text) {
        _create->setVisible(!text.trimmed().isEmpty());
        _debounce->start();
    });
    connect(_field, &PhoneticAutocompleteField::submitted, this, [this](const QString &text) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && _callbacks.create)
            _callbacks.create(trimmed);
    });
    connect(_create, &QToolButton::clicked, this, [this] {
        const QString trimmed = _field->text().trimmed();
        if (!trimmed.isEmpty() && _callbacks.create)
            _callbacks.create(trimmed);
    });
    _field->editor()->installEventFilter(this);
    connect(_options, &QListWidget::itemClicked, this, &AdviceSection::choose);
    connect(_options, &QListWidget::itemActivated, this, &AdviceSection::choose);
}

AdviceSection::~AdviceSection()
{
    delete _toast.data();
}

QColor AdviceSection::accent() const
{
    return MedicineEditPalette::accent(this, MedicineEditPalette::kAdviceAccent);
}

bool AdviceSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field->editor() && event->type() == QEvent::FocusIn)
        MedicineBanglaHelperScope::registerField(this, _field->editor());
    return QFrame::eventFilter(watched, event);
}

void AdviceSection::selectTyped()
{
    if (_field->text().isEmpty())
        return;
    if (auto *line = qobject_cast<QLineEdit *>(_field->editor()))
        line->selectAll();
    _field->editor()->setFocus();
}

void AdviceSection::flushSearch()
{
    _debounce->stop();
    refreshOptions();
}

void AdviceSection::setSelected(const QStringList &advice)
{
    if (advice == _selected)
        return;
    _selected = advice;
    rebuildChips();
    if (_options->isVisible())
        refreshOptions();
}

void AdviceSection::setRemembered(const QStringList &advice)
{
    _remembered = advice;
}

void AdviceSection::setCustom(const QStringList &advice)
{
    _custom = advice;
}

void AdviceSection::showSaved(const QString &advice)
{
    delete _toast.data(); // never its own event running here
    _toast = new AdviceToast(QStringLiteral("✓ সংরক্ষিত: ") + advice, window());
}

void AdviceSection::rebuildChips()
{
    QLayout *flow = _chips->layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater(); // it may be the chip whose click is running
        }
        delete item;
    }
    for (const QString &advice : _selected) {
        auto *chip = new QToolButton(_chips);
        chip->setObjectName(QStringLiteral("adviceChip"));
        chip->setProperty("advice", advice);
        chip->setText(advice + QStringLiteral("  ✕"));
        chip->setFont(MedicineEditFonts::fontForText(advice, chip->font().pointSizeF()));
        chip->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;border-radius:10px;"
                                           "padding:2px 8px;}")
                                .arg(accent().name()));
        connect(chip, &QToolButton::clicked, this, [this, advice] {
            if (_callbacks.remove)
                _callbacks.remove(advice);
        });
        flow->addWidget(chip);
    }
}

void AdviceSection::addOption(const QString &text, const QString &shown, int kind)
{
    auto *item = new QListWidgetItem(shown, _options);
    item->setData(Qt::UserRole, text);
    item->setData(kRoleKind, kind);
    if (kind == int(OptionKind::heading)) {
        item->setFlags(Qt::NoItemFlags);
        QFont bold = _options->font();
        bold.setBold(true);
        item->setFont(bold);
    } else if (_selected.contains(text)) {
        QColor tint = accent();
        tint.setAlpha(40);
        item->setBackground(tint);
    }
}

QWidget *AdviceSection::categoryTabs(const QList<AdviceCategoryGroup> &groups)
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("adviceCategoryTabs"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    int total = 0;
    for (const AdviceCategoryGroup &g : groups)
        total += int(g.items.size());
    auto tab = [this, row, strip](const QString &label, int count, bool chosen, std::optional<QString> category) {
        auto *b = new QToolButton(strip);
        b->setObjectName(QStringLiteral("adviceCategoryTab"));
        b->setProperty("category", category.value_or(QString()));
        b->setText(label + QStringLiteral("  ") + QString::number(count));
        b->setCheckable(true);
        b->setChecked(chosen);
        b->setFocusPolicy(Qt::NoFocus); // the field keeps its focus, so the list stays open
        b->setStyleSheet((chosen ? QStringLiteral("QToolButton{background:%1;color:white;border-radius:10px;"
                                                  "padding:2px 8px;}")
                                 : QStringLiteral("QToolButton{border:1px solid %1;border-radius:10px;"
                                                  "padding:2px 8px;}"))
                             .arg(accent().name()));
        connect(b, &QToolButton::clicked, this, [this, category] {
            // A click on the chosen category shows all again.
            _category = (category && _category == category) ? std::nullopt : category;
            // The list is rebuilt after the click: this tab is one of its rows.
            QTimer::singleShot(0, this, &AdviceSection::refreshOptions);
        });
        row->addWidget(b);
    };
    tab(QStringLiteral("সব"), total, !_category, std::nullopt);
    for (const AdviceCategoryGroup &g : groups)
        tab(MedicineInstructionData::categoryLabelBn(g.category), int(g.items.size()), _category == g.category,
            g.category);
    row->addStretch(1);
    return strip;
}

void AdviceSection::refreshOptions()
{
    const QString query = _field->text().trimmed();
    _options->clear();
    const QStringList phonetic =
        AdviceOptions::phoneticItems(query, query.isEmpty() ? QStringList() : _phonetic.getSuggestions(query));
    const AdviceOfferings o = AdviceOptions::build(query, {_remembered, _custom, _selected}, phonetic);
    // Romanised typing gets the Bangla it spells, also while Bangla typing is off.
    for (const QString &p : phonetic)
        addOption(p, p + QStringLiteral("   · ফোনেটিক"), int(OptionKind::phonetic));
    for (const QString &t : o.flat)
        addOption(t, _selected.contains(t) ? t + QStringLiteral("  ✕") : t, int(OptionKind::advice));
    if (!o.groups.isEmpty()) {
        auto *tabsItem = new QListWidgetItem(_options);
        tabsItem->setFlags(Qt::NoItemFlags);
        QWidget *tabs = categoryTabs(o.groups);
        tabsItem->setSizeHint(tabs->sizeHint());
        _options->setItemWidget(tabsItem, tabs);
        for (const AdviceCategoryGroup &g : AdviceOptions::shownGroups(o.groups, _category)) {
            if (!_category) {
                const QString label = MedicineInstructionData::categoryLabelBn(g.category);
                addOption(label, label, int(OptionKind::heading));
            }
            for (const QString &t : g.items)
                addOption(t, _selected.contains(t) ? t + QStringLiteral("  ✕") : t, int(OptionKind::advice));
        }
    }
    if (o.create)
        addOption(query, QStringLiteral("➕ ") + query, int(OptionKind::create));
    _options->setVisible(_options->count() > 0 && (_field->hasFocus() || !query.isEmpty()));
}

void AdviceSection::choose(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->data(Qt::UserRole).toString();
    switch (OptionKind(item->data(kRoleKind).toInt())) {
    case OptionKind::heading:
        return;
    case OptionKind::phonetic:
        // A spelling to keep typing from: it goes into the field; Enter makes it advice.
        _field->setText(text);
        _field->editor()->setFocus();
        refreshOptions();
        return;
    case OptionKind::create:
        if (_callbacks.create)
            _callbacks.create(text);
        return;
    case OptionKind::advice:
        // A chosen advice leaves the line; any other joins it.
        if (_selected.contains(text)) {
            if (_callbacks.remove)
                _callbacks.remove(text);
        } else if (_callbacks.add) {
            _callbacks.add(text);
        }
        return;
    }
}

} // namespace orvanta
