#include "widgets/medicine/advice_section.h"

#include "data/advice/medicine_advice_data.h"
#include "data/advice/medicine_instruction_data.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/text_input/flow_layout.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"
#include "services/text/bangla_input_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kRolePhonetic = Qt::UserRole + 1;
constexpr int kSearchPauseMs = 150;
constexpr int kToastMs = 2500;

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

    _toast = new QLabel(this);
    _toast->setObjectName(QStringLiteral("adviceToast"));
    _toast->setStyleSheet(QStringLiteral("background:#1F2937;color:white;border-radius:12px;padding:4px 12px;"));
    _toast->hide();
    column->addWidget(_toast, 0, Qt::AlignHCenter);

    _debounce = new QTimer(this);
    _debounce->setSingleShot(true);
    _debounce->setInterval(kSearchPauseMs);
    connect(_debounce, &QTimer::timeout, this, &AdviceSection::refreshOptions);
    _toastTimer = new QTimer(this);
    _toastTimer->setSingleShot(true);
    _toastTimer->setInterval(kToastMs);
    connect(_toastTimer, &QTimer::timeout, _toast, &QLabel::hide);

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
    connect(_options, &QListWidget::itemClicked, this, &AdviceSection::choose);
    connect(_options, &QListWidget::itemActivated, this, &AdviceSection::choose);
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
    _toast->setText(QStringLiteral("✓ সংরক্ষিত: ") + advice);
    _toast->show();
    _toastTimer->start();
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
        chip->setStyleSheet(QStringLiteral("QToolButton{background:#0EA5E9;color:white;border-radius:10px;"
                                           "padding:2px 8px;}"));
        connect(chip, &QToolButton::clicked, this, [this, advice] {
            if (_callbacks.remove)
                _callbacks.remove(advice);
        });
        flow->addWidget(chip);
    }
}

void AdviceSection::refreshOptions()
{
    const QString query = _field->text().trimmed();
    const QString lower = query.toLower();
    _options->clear();
    QStringList seen = _selected;
    auto offer = [&](const QString &text, const QString &tag, bool phonetic) {
        if (text.isEmpty() || seen.contains(text))
            return;
        seen.append(text);
        auto *item = new QListWidgetItem(tag.isEmpty() ? text : text + QStringLiteral("   · ") + tag, _options);
        item->setData(Qt::UserRole, text);
        item->setData(kRolePhonetic, phonetic);
    };
    // Romanised typing gets the Bangla it spells, also while Bangla typing is off.
    if (!query.isEmpty() && !PhoneticBanglaService::containsBangla(query)) {
        for (const QString &s : _phonetic.getSuggestions(query))
            offer(s, QStringLiteral("ফোনেটিক"), true);
    }
    auto matches = [&lower](const QString &t) { return lower.isEmpty() || t.toLower().contains(lower); };
    for (const QString &a : _remembered) {
        if (matches(a))
            offer(a, QString(), false);
    }
    for (const QString &a : _custom) {
        if (matches(a))
            offer(a, QString(), false);
    }
    for (const QString &a : MedicineAdviceData::searchAdvice(query))
        offer(a, QString(), false);
    for (const MedicineInstruction &i : MedicineInstructionData::all()) {
        if (matches(i.textBn))
            offer(i.textBn, MedicineInstructionData::categoryLabelBn(i.category), false);
    }
    _options->setVisible(_options->count() > 0 && (_field->hasFocus() || !query.isEmpty()));
}

void AdviceSection::choose(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->data(Qt::UserRole).toString();
    if (item->data(kRolePhonetic).toBool()) {
        // A spelling to keep typing from: it goes into the field; Enter makes it advice.
        _field->setText(text);
        _field->editor()->setFocus();
        refreshOptions();
        return;
    }
    if (_callbacks.add)
        _callbacks.add(text);
}

} // namespace orvanta
