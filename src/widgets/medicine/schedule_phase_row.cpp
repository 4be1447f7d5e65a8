#include "widgets/medicine/schedule_phase_row.h"

#include "models/medicine/dose_code.h"
#include "models/medicine/injection_route.h"
#include "models/medicine/medicine_form_helpers.h"
#include "services/medicine/schedule_advanced_edits.h"
#include "services/text/bangla_input_provider.h"
#include "widgets/medicine/bangla_number_picker.h"
#include "widgets/medicine/dose_box.h"
#include "widgets/medicine/dose_quantity_button.h"
#include "widgets/medicine/medicine_edit_palette.h"
#include "widgets/medicine/schedule_option_field.h"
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
    s.iv = MedicineFormHelpers::isIVInfusionForm(form);
    s.slots = std::max<int>(row.scheduleCount, 1);
    s.first = first;
    s.removable = removable;
    return s;
}

SchedulePhaseRow::SchedulePhaseRow(const Shape &shape, bool english, OptionMemoryService *options,
                                   BanglaInputProvider &bangla, Callbacks callbacks, QWidget *parent)
    : QFrame(parent), _shape(shape), _english(english), _options(options), _bangla(bangla),
      _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("schedulePhaseRow"));
    if (!shape.first)
        setFrameShape(QFrame::StyledPanel);
    auto *flow = new FlowLayout(this, 6);
    flow->setContentsMargins(shape.first ? 0 : 6, shape.first ? 0 : 6, 6, 4);

    if (shape.phaseChip) {
        auto *chip = new QLabel(ScheduleAdvancedEdits::phaseLabel(shape.index, english), this);
        chip->setObjectName(QStringLiteral("phaseChip"));
        chip->setStyleSheet(QStringLiteral("QLabel{background:palette(highlight);color:palette(highlighted-text);"
                                           "border-radius:8px;padding:1px 8px;font-size:10pt;font-weight:bold;}"));
        flow->addWidget(chip);
    }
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

    _settings = smallButton(QStringLiteral("phaseSettings"), QStringLiteral("Freq"),
                                 english ? QStringLiteral("How often, food, position") : QStringLiteral("কতদিন পর পর, খাবার, অবস্থান"),
                                 this);
    _settings->setCheckable(true);
    connect(_settings, &QToolButton::clicked, this, [this] {
        _settings->setChecked(ScheduleAdvancedEdits::isAdvanced(_row));
        if (_callbacks.openSettings)
            _callbacks.openSettings();
    });
    flow->addWidget(_settings);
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
    if (_shape.first)
        buildScheduleHeader(boxes);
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
    const bool syrup = _shape.category == QLatin1String("syrup");
    addField({"unitField", syrup ? OptionType::syrupUnit : OptionType::tabletUnit, syrup ? "Quantity..." : "Unit...",
              syrup ? u"পরিমাণ..." : u"ইউনিট...", syrup ? 100 : 80, &ScheduleRowData::unitType});
}

void SchedulePhaseRow::buildScheduleHeader(QLayout *into)
{
    // English in both modes, as on the printed grid's header.
    auto *header = smallButton(QStringLiteral("scheduleCountMenu"), QStringLiteral("Schedule"), QString(), this);
    header->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(header);
    for (int n = 3; n <= 6; ++n) {
        QAction *entry = menu->addAction(QStringLiteral("%1 times").arg(n), this, [this, n] {
            if (_callbacks.doseCountChosen)
                _callbacks.doseCountChosen(n);
        });
        entry->setCheckable(true);
        entry->setChecked(n == _shape.slots);
    }
    header->setMenu(menu);
    into->addWidget(header);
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
    addField({"unitField", OptionType::injectionUnit, "Unit...", u"ইউনিট...", 85, &ScheduleRowData::unitType});
    addField({"routeField", OptionType::injectionRoute, "Route...", u"রুট...", 100, &ScheduleRowData::route});
}

void SchedulePhaseRow::buildSingleDoseFields()
{
    using R = ScheduleRowData;
    const QString c = _shape.category;
    QList<FieldSpec> specs;
    if (c == QLatin1String("topical")) {
        specs = {{"frequencyField", OptionType::topicalFrequency, "Frequency...", u"কতবার...", 120, &R::dosageText},
                 {"routeField", OptionType::applicationArea, "Location...", u"স্থান...", 110, &R::route},
                 {"unitField", OptionType::applicationInstruction, "Method...", u"পদ্ধতি...", 130, &R::unitType}};
    } else if (c == QLatin1String("nasal")) {
        specs = {{"frequencyField", OptionType::dropFrequency, "Frequency...", u"কতবার...", 100, &R::dosageText},
                 {"routeField", OptionType::dropTarget, "Location...", u"স্থান...", 95, &R::route},
                 {"quantityField", OptionType::dropQuantity, "0", u"০", 60, &R::quantity},
                 {"unitField", OptionType::dropUnit, "Unit...", u"ইউনিট...", 60, &R::unitType}};
    } else if (c == QLatin1String("inhaler")) {
        specs = {{"frequencyField", OptionType::topicalFrequency, "Frequency...", u"কতবার...", 120, &R::dosageText},
                 {"deviceField", OptionType::inhalerDevice, "Device...", u"ডিভাইস...", 110, &R::interval},
                 {"quantityField", OptionType::inhalerQuantity, "Quantity...", u"পরিমাণ...", 60, &R::quantity},
                 {"unitField", OptionType::inhalerUnit, "Unit...", u"ইউনিট...", 80, &R::unitType},
                 {"routeField", OptionType::inhalerRoute, "Location...", u"স্থান...", 110, &R::route}};
    } else if (c == QLatin1String("suppository")) {
        specs = {{"frequencyField", OptionType::injectionFrequency, "Frequency...", u"কতবার...", 100, &R::dosageText},

                 {"routeField", OptionType::suppositoryRoute, "Route...", u"রুট...", 85, &R::route}};
    } else {
        specs = {{"frequencyField", OptionType::injectionFrequency, "Frequency...", u"কতবার...", 100, &R::dosageText},
                 {"quantityField", OptionType::injectionQuantity, "Qty", u"পরিমাণ", 72, &R::quantity},
                 {"unitField", OptionType::injectionUnit, "Unit...", u"ইউনিট...", 85, &R::unitType},
                 {"routeField", OptionType::injectionRoute, "Route...", u"রুট...", 100, &R::route}};
        if (_shape.iv) {
            specs.append({"dilutionField", OptionType::ivDilution, "Dilution...", u"ডিলিউশন...", 180, &R::dilution});
            specs.append({"rateField", OptionType::ivInfusionRate, "Rate...", u"রেট...", 130, &R::infusionRate});
        }
    }
    for (const FieldSpec &spec : specs)
        addField(spec);
    if (c == QLatin1String("suppository")) {
        // Suppositories take a ready quantity from a grid; choosing one makes the unit "টি".
        _quantity = new DoseQuantityButton(this);
        _quantity->onChosen = [this](const QString &quantity) {
            ScheduleRowData next = _row;
            next.quantity = quantity;
            next.unitType = QStringLiteral("টি");
            if (_callbacks.rowChanged)
                _callbacks.rowChanged(next);
        };
        layout()->addWidget(_quantity);
    }
}

QWidget *SchedulePhaseRow::addField(const FieldSpec &spec)
{
    QWidget *edit = nullptr;
    QString ScheduleRowData::*member = spec.member;
    const bool route = member == &ScheduleRowData::route;
    auto write = [this, member, route](const QString &text) {
        ScheduleRowData next = _row;
        next.*member = text;
        if (route && _shape.category == QLatin1String("injection"))
            next.interval.clear(); // older injection rows kept the route code here
        if (_callbacks.rowChanged)
            _callbacks.rowChanged(next);
    };
    const QString hint = _english ? QString::fromLatin1(spec.hintEn) : QString::fromUtf16(spec.hintBn);
    if (spec.type) {
        auto *field = new ScheduleOptionField(*spec.type, _options, _bangla, _english, this);
        field->onChanged = write;
        field->setPlaceholderText(hint);
        edit = field;
    } else {
        auto *plain = new QLineEdit(this);
        connect(plain, &QLineEdit::textEdited, this, write);
        plain->setPlaceholderText(hint);
        edit = plain;
    }
    edit->setObjectName(QString::fromLatin1(spec.objectName));
    edit->setFixedWidth(spec.width);
    layout()->addWidget(edit);
    _fields.append(qMakePair(edit, member));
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
    _durationValue = new BanglaNumberPicker(!_english, _bangla.isBanglaMode(), box);
    _durationValue->setObjectName(QStringLiteral("durationValue"));
    _durationValue->onChanged = [this](const QString &value) {
        if (value != _row.durationValue && _callbacks.durationValueChanged)
            _callbacks.durationValueChanged(value);
    };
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
    const bool injection = _shape.insulin || _shape.category == QLatin1String("injection");
    for (const auto &[field, member] : _fields) {
        if (auto *option = qobject_cast<ScheduleOptionField *>(field); option && injection
                                                                        && member == &ScheduleRowData::route)
            option->setValue(InjectionRoute::shownRoute(row, _english, option->options()));
        else if (option)
            option->setValue(row.*member);
        else
            setTextUnlessTyping(qobject_cast<QLineEdit *>(field), row.*member);
    }
    if (_then)
        _then->setChecked(row.showTaraporOnPrint);
    _settings->setChecked(ScheduleAdvancedEdits::isAdvanced(row));
    // Highlighted while the phase uses any advanced setting, in the accent of the scope it is in.
    const QColor accent = MedicineEditPalette::fieldAccent(this);
    _settings->setStyleSheet(QStringLiteral("QToolButton:checked{background:rgba(%1,%2,%3,38);"
                                            "border:1px solid %4;border-radius:4px;color:%4;}")
                                 .arg(accent.red())
                                 .arg(accent.green())
                                 .arg(accent.blue())
                                 .arg(accent.name()));
    if (_quantity)
        _quantity->setQuantity(row.quantity);
    const bool continuing = row.durationUnit == QStringLiteral("চলবে");
    _durationValue->setValue(row.durationValue);
    _durationValue->setEnabled(!continuing);
    if (!_durationUnit->hasFocus()) {
        const QSignalBlocker block(_durationUnit);
        _durationUnit->setCurrentText(row.durationUnit);
    }
}

} // namespace orvanta
