#include "widgets/medicine/schedule_phase_row.h"

#include "models/medicine/dose_code.h"
#include "models/medicine/medicine_form_helpers.h"
#include "widgets/medicine/dose_box.h"
#include "widgets/text_input/flow_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace orvanta {

namespace {

QStringList durationUnits(bool english)
{
    if (english)
        return {"Hour", "Day", "Week", "Month", "Year", "Continue", "Ongoing", "Dose", "Doses"};
    return {QStringLiteral("দিন"), QStringLiteral("সপ্তাহ"), QStringLiteral("মাস"), QStringLiteral("বছর"),
            QStringLiteral("চলবে"), QStringLiteral("ঘণ্টা"), QStringLiteral("ডোজ"), QStringLiteral("বেলা")};
}

QToolButton *smallButton(const QString &objectName, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

void setTextUnlessTyping(QLineEdit *field, const QString &text)
{
    if (field && !field->hasFocus() && field->text() != text)
        field->setText(text);
}

} // namespace

SchedulePhaseRow::Shape SchedulePhaseRow::shapeOf(const ScheduleRowData &row, const QString &lineType, bool first,
                                                  bool removable)
{
    const QString form = row.formType.isEmpty() ? lineType : row.formType;
    Shape s;
    s.category = MedicineFormHelpers::getFormCategory(form);
    s.insulin = MedicineFormHelpers::isInsulinForm(form);
    s.slots = std::max<int>(row.scheduleCount, 1);
    s.first = first;
    s.removable = removable;
    return s;
}

SchedulePhaseRow::SchedulePhaseRow(const Shape &shape, bool english, Callbacks callbacks, QWidget *parent)
    : QFrame(parent), _shape(shape), _english(english), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("schedulePhaseRow"));
    if (!shape.first)
        setFrameShape(QFrame::StyledPanel);
    auto *flow = new FlowLayout(this, 6);
    flow->setContentsMargins(shape.first ? 0 : 6, shape.first ? 0 : 6, 6, 4);

    if (!shape.first) {
        _then = smallButton(QStringLiteral("thenChip"), english ? QStringLiteral("Then") : QStringLiteral("তারপর"),
                            QString(), this);
        _then->setCheckable(true);
        connect(_then, &QToolButton::clicked, this, [this](bool on) {
            if (_callbacks.rowChanged)
                _callbacks.rowChanged(_row.copyWith({.showTaraporOnPrint = on}));
        });
        flow->addWidget(_then);
    }

    const bool grid = shape.category == QLatin1String("tablet") || shape.category == QLatin1String("syrup");
    if (shape.insulin)
        buildInsulin();
    else if (grid)
        buildDoseGrid();
    else
        buildSingleDoseFields();
    buildDuration();

    if (shape.first) {
        auto *add = smallButton(QStringLiteral("addPhase"), QStringLiteral("+"),
                                english ? QStringLiteral("+ Add Phase") : QStringLiteral("+ পর্যায় যোগ করুন"), this);
        connect(add, &QToolButton::clicked, this, [this] {
            if (_callbacks.addPhase)
                _callbacks.addPhase();
        });
        flow->addWidget(add);
    }
    if (shape.removable) {
        auto *remove = smallButton(QStringLiteral("removePhase"), QStringLiteral("✕"),
                                   english ? QStringLiteral("Remove phase") : QStringLiteral("পর্যায় বাদ দিন"), this);
        remove->setStyleSheet(QStringLiteral("color: #DC2626;"));
        connect(remove, &QToolButton::clicked, this, [this] {
            if (_callbacks.removePhase)
                _callbacks.removePhase();
        });
        flow->addWidget(remove);
    }
}

void SchedulePhaseRow::buildDoseGrid()
{
    auto *column = new QWidget(this);
    auto *boxes = new QHBoxLayout(column);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(4);
    for (int slot = 0; slot < _shape.slots; ++slot) {
        auto *box = new DoseBox(0, QString(), !_english, column);
        box->setProperty("slot", slot);
        box->onChanged = [this, slot](int code, const QString &text) {
            if (_callbacks.slotChanged)
                _callbacks.slotChanged(slot, code, text);
        };
        _boxes.append(box);
        boxes->addWidget(box);
    }
    if (_shape.slots < 6) {
        auto *more = smallButton(QStringLiteral("addDoseTime"), QStringLiteral("+"),
                                 QStringLiteral("Add schedule time (%1 times)").arg(_shape.slots + 1), column);
        connect(more, &QToolButton::clicked, this, [this] { _callbacks.doseTimesChanged(+1); });
        boxes->addWidget(more);
    }
    if (_shape.slots > 3) {
        auto *fewer = smallButton(QStringLiteral("removeDoseTime"), QStringLiteral("−"),
                                  QStringLiteral("Remove schedule time (%1 times)").arg(_shape.slots - 1), column);
        connect(fewer, &QToolButton::clicked, this, [this] { _callbacks.doseTimesChanged(-1); });
        boxes->addWidget(fewer);
    }
    layout()->addWidget(column);
    addField(QStringLiteral("unitField"), _english ? QStringLiteral("Unit...") : QStringLiteral("ইউনিট..."), 80,
             [](ScheduleRowData &r, const QString &v) { r.unitType = v; });
    _fields.last().second = [](const ScheduleRowData &r) { return r.unitType; };
}

void SchedulePhaseRow::buildInsulin()
{
    static const char *kTipsEn[] = {"Morning", "Noon", "Night"};
    static const char16_t *kTipsBn[] = {u"সকাল", u"দুপুর", u"রাত"};
    static const char *kColours[] = {"#F59E0B", "#0EA5E9", "#6366F1"};
    for (int slot = 0; slot < 3; ++slot) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("insulinDose"));
        b->setFixedSize(42, 34);
        b->setToolTip(_english ? QString::fromLatin1(kTipsEn[slot]) : QString::fromUtf16(kTipsBn[slot]));
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;font-weight:bold;border-radius:6px;}")
                             .arg(QLatin1String(kColours[slot])));
        b->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(b);
        for (const QString &dose : DoseCode::insulinDoseOptions()) {
            menu->addAction(DoseCode::formatBanglaLabel(dose), this, [this, slot, dose] {
                if (_callbacks.insulinChosen)
                    _callbacks.insulinChosen(slot, dose);
            });
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("Custom..."), this, [this, slot] {
            bool ok = false;
            const QString text = QInputDialog::getText(this, QStringLiteral("Custom..."), QStringLiteral("ENG"),
                                                       QLineEdit::Normal, QString(), &ok);
            if (ok && !text.trimmed().isEmpty() && _callbacks.insulinChosen)
                _callbacks.insulinChosen(slot, text);
        });
        b->setMenu(menu);
        _insulinButtons.append(b);
        layout()->addWidget(b);
    }
    addField(QStringLiteral("unitField"), _english ? QStringLiteral("Unit...") : QStringLiteral("ইউনিট..."), 85,
             [](ScheduleRowData &r, const QString &v) { r.unitType = v; });
    _fields.last().second = [](const ScheduleRowData &r) { return r.unitType; };
    addField(QStringLiteral("routeField"), _english ? QStringLiteral("Route...") : QStringLiteral("রুট..."), 100,
             [](ScheduleRowData &r, const QString &v) {
                 r.route = v;
                 r.interval.clear(); // an older row kept the route code here
             });
    _fields.last().second = [](const ScheduleRowData &r) { return r.route; };
}

void SchedulePhaseRow::buildSingleDoseFields()
{
    const bool en = _english;
    auto field = [&](const char *name, const QString &hintEn, const QString &hintBn, int width,
                     QString ScheduleRowData::*member) {
        addField(QString::fromLatin1(name), en ? hintEn : hintBn, width,
                 [member](ScheduleRowData &r, const QString &v) { r.*member = v; });
        _fields.last().second = [member](const ScheduleRowData &r) { return r.*member; };
    };
    const QString c = _shape.category;
    field("frequencyField", "Frequency...", QStringLiteral("কতবার..."), 110, &ScheduleRowData::dosageText);
    if (c == QLatin1String("topical")) {
        field("routeField", "Location...", QStringLiteral("স্থান..."), 110, &ScheduleRowData::route);
        field("unitField", "Method...", QStringLiteral("পদ্ধতি..."), 130, &ScheduleRowData::unitType);
        return;
    }
    if (c == QLatin1String("inhaler"))
        field("deviceField", "Device...", QStringLiteral("ডিভাইস..."), 100, &ScheduleRowData::interval);
    field("quantityField", "Qty", QStringLiteral("পরিমাণ"), 60, &ScheduleRowData::quantity);
    field("unitField", "Unit...", QStringLiteral("ইউনিট..."), 80, &ScheduleRowData::unitType);
    field("routeField", c == QLatin1String("injection") ? QStringLiteral("Route...") : QStringLiteral("Location..."),
          c == QLatin1String("injection") ? QStringLiteral("রুট...") : QStringLiteral("স্থান..."), 100,
          &ScheduleRowData::route);
}

QLineEdit *SchedulePhaseRow::addField(const QString &objectName, const QString &hint, int width,
                                      std::function<void(ScheduleRowData &, const QString &)> write)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setFixedWidth(width);
    connect(edit, &QLineEdit::textEdited, this, [this, write](const QString &text) {
        ScheduleRowData next = _row;
        write(next, text);
        if (_callbacks.rowChanged)
            _callbacks.rowChanged(next);
    });
    layout()->addWidget(edit);
    _fields.append(qMakePair(edit, std::function<QString(const ScheduleRowData &)>()));
    return edit;
}

void SchedulePhaseRow::buildDuration()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (_shape.first) {
        auto *label = new QLabel(_english ? QStringLiteral("Duration") : QStringLiteral("সময়কাল"), box);
        row->addWidget(label);
    }
    _durationValue = new QLineEdit(box);
    _durationValue->setObjectName(QStringLiteral("durationValue"));
    _durationValue->setFixedWidth(44);
    _durationValue->setAlignment(Qt::AlignCenter);
    _durationValue->setPlaceholderText(_english ? QStringLiteral("7") : QStringLiteral("৭"));
    connect(_durationValue, &QLineEdit::editingFinished, this, [this] {
        if (_durationValue->text() != _row.durationValue && _callbacks.durationValueChanged)
            _callbacks.durationValueChanged(_durationValue->text());
    });
    row->addWidget(_durationValue);
    _durationUnit = new QComboBox(box);
    _durationUnit->setObjectName(QStringLiteral("durationUnit"));
    _durationUnit->setEditable(true);
    _durationUnit->setFixedWidth(90);
    _durationUnit->addItems(durationUnits(_english));
    _durationUnit->lineEdit()->setPlaceholderText(_english ? QStringLiteral("Unit") : QStringLiteral("একক"));
    connect(_durationUnit, &QComboBox::textActivated, this, [this](const QString &unit) {
        if (unit != _row.durationUnit && _callbacks.durationUnitChanged)
            _callbacks.durationUnitChanged(unit);
    });
    row->addWidget(_durationUnit);
    layout()->addWidget(box);
}

void SchedulePhaseRow::setRow(const ScheduleRowData &row, const QMap<int, QString> &customTexts)
{
    _row = row;
    for (int slot = 0; slot < _boxes.size(); ++slot) {
        const int code = slot < row.scheduleValues.size() ? row.scheduleValues.at(slot) : 0;
        _boxes.at(slot)->setValue(code, customTexts.value(slot));
    }
    for (int slot = 0; slot < _insulinButtons.size(); ++slot) {
        const int code = slot < row.scheduleValues.size() ? row.scheduleValues.at(slot) : 0;
        _insulinButtons.at(slot)->setText(DoseCode::insulinLabel(code, _english));
    }
    for (const auto &[field, read] : _fields) {
        if (read)
            setTextUnlessTyping(field, read(row));
    }
    if (_then)
        _then->setChecked(row.showTaraporOnPrint);
    const bool continuing = row.durationUnit == QStringLiteral("চলবে");
    setTextUnlessTyping(_durationValue, row.durationValue);
    _durationValue->setEnabled(!continuing);
    if (!_durationUnit->hasFocus()) {
        const QSignalBlocker block(_durationUnit);
        _durationUnit->setCurrentText(row.durationUnit);
    }
}

} // namespace orvanta
