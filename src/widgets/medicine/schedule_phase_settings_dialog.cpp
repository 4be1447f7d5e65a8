#include "widgets/medicine/schedule_phase_settings_dialog.h"

#include "data/advice/medicine_instruction_data.h"
#include "services/medicine/option_memory_service.h"
#include "utils/bangla_number.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

struct Choice
{
    const char *en;
    const char16_t *bn;
};

const Choice kFrequencies[] = {
    {"Daily", u"প্রতিদিন"},          {"Alternate days", u"এক দিন পর পর"}, {"Every N days", u"প্রতি N দিন পর পর"},
    {"Weekly", u"সপ্তাহে একদিন"},     {"On weekdays", u"নির্দিষ্ট বারে"},    {"As needed", u"প্রয়োজনে"},
    {"Once", u"একবার"},              {"Every 2 weeks", u"প্রতি ২ সপ্তাহে"}, {"Every 3 months", u"প্রতি ৩ মাসে"},
    {"Every 6 months", u"প্রতি ৬ মাসে"}, {"Yearly", u"বছরে একবার"},
};

const Choice kFoods[] = {
    {"No food relation", u"খাবারের সম্পর্ক নেই"}, {"With food", u"খাবারের সাথে"},
    {"30 min before food", u"খাবারের ৩০ মিনিট আগে"}, {"2 h after food", u"খাবারের ২ ঘণ্টা পরে"},
    {"Empty stomach", u"খালি পেটে"},            {"With a fatty meal", u"চর্বিযুক্ত খাবারের সাথে"},
    {"At bedtime", u"রাতে ঘুমানোর আগে"},         {"Before breakfast", u"সকালের নাস্তার আগে"},
};

QString label(const Choice &c, bool english)
{
    return english ? QString::fromLatin1(c.en) : QString::fromUtf16(c.bn);
}

} // namespace

SchedulePhaseSettingsDialog::SchedulePhaseSettingsDialog(const ScheduleRowData &row, const QList<int> &weekdays,
                                                         bool english, Save save, QWidget *parent)
    : QDialog(parent), _save(std::move(save))
{
    setObjectName(QStringLiteral("phaseSettingsDialog"));
    setWindowTitle(english ? QStringLiteral("Phase settings") : QStringLiteral("পর্যায়ের সেটিংস"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    _frequency = new QComboBox(this);
    for (const Choice &c : kFrequencies)
        _frequency->addItem(label(c, english));
    _frequency->setCurrentIndex(int(row.frequencyType));
    form->addRow(english ? QStringLiteral("How often") : QStringLiteral("কতদিন পর পর"), _frequency);
    _days = new QLineEdit(this);
    _days->setObjectName(QStringLiteral("everyNDaysField"));
    _days->setPlaceholderText(english ? QStringLiteral("3") : QStringLiteral("৩"));
    if (row.frequencyType == ScheduleFrequencyType::everyNDays)
        _days->setText(english ? QString::number(row.intervalDays)
                               : BanglaNumber::toBanglaDigits(QString::number(row.intervalDays)));
    form->addRow(english ? QStringLiteral("Every N days") : QStringLiteral("প্রতি N দিন"), _days);
    auto *till = new QWidget(this);
    auto *tillRow = new QHBoxLayout(till);
    tillRow->setContentsMargins(0, 0, 0, 0);
    _tillNumber = new QLineEdit(row.tillNumber, till);
    _tillNumber->setObjectName(QStringLiteral("tillNumberField"));
    _tillNumber->setFixedWidth(56);
    _tillUnit = new QComboBox(till);
    _tillUnit->setObjectName(QStringLiteral("tillUnitField"));
    _tillUnit->setEditable(true); // a doctor's own unit is kept as typed
    _tillUnit->addItems(OptionMemoryService::getDefaultOptions(OptionType::tillUnit, english));
    _tillUnit->setCurrentText(row.tillUnit);
    tillRow->addWidget(_tillNumber);
    tillRow->addWidget(_tillUnit, 1);
    form->addRow(english ? QStringLiteral("Alternate days until") : QStringLiteral("পর পর যতদিন"), till);

    static const char16_t *kDays[] = {u"রবি", u"সোম", u"মঙ্গল", u"বুধ", u"বৃহ", u"শুক্র", u"শনি"};
    static const char *kDaysEn[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    auto *days = new QWidget(this);
    auto *dayRow = new QHBoxLayout(days);
    dayRow->setContentsMargins(0, 0, 0, 0);
    for (int day = 0; day < 7; ++day) {
        auto *box = new QCheckBox(english ? QString::fromLatin1(kDaysEn[day]) : QString::fromUtf16(kDays[day]), days);
        box->setChecked(weekdays.contains(day));
        _weekdays.append(box);
        dayRow->addWidget(box);
    }
    form->addRow(english ? QStringLiteral("On days") : QStringLiteral("যে বারে"), days);
    _food = new QComboBox(this);
    for (const Choice &c : kFoods)
        _food->addItem(label(c, english));
    _food->setCurrentIndex(int(row.foodRelation));
    form->addRow(english ? QStringLiteral("Food") : QStringLiteral("খাবার"), _food);
    _position = new QLineEdit(row.positionInstruction.value_or(QString()), this);
    _position->setCompleter(new QCompleter(MedicineInstructionData::searchPositionInstructions(QString()), _position));
    form->addRow(english ? QStringLiteral("Position") : QStringLiteral("অবস্থান"), _position);
    column->addLayout(form);

    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("phaseSettingsMessage"));
    _message->setStyleSheet(QStringLiteral("color:#DC2626;"));
    _message->hide();
    column->addWidget(_message);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(english ? QStringLiteral("Cancel") : QStringLiteral("বাতিল"), QDialogButtonBox::RejectRole);
    auto *ok = buttons->addButton(english ? QStringLiteral("Save") : QStringLiteral("সংরক্ষণ"),
                                  QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &SchedulePhaseSettingsDialog::save);
    column->addWidget(buttons);
}

QString SchedulePhaseSettingsDialog::message() const
{
    return _message->isVisible() ? _message->text() : QString();
}

void SchedulePhaseSettingsDialog::save()
{
    MedicineLineEdits::PhaseSettings s;
    s.frequency = ScheduleFrequencyType(_frequency->currentIndex());
    s.everyNDays = _days->text();
    for (int day = 0; day < _weekdays.size(); ++day) {
        if (_weekdays.at(day)->isChecked())
            s.weekdays.append(day);
    }
    s.food = FoodRelation(_food->currentIndex());
    s.tillNumber = _tillNumber->text();
    s.tillUnit = _tillUnit->currentText();
    s.position = _position->text();
    const QString message = _save ? _save(s) : QString();
    if (message.isEmpty()) {
        accept();
        return;
    }
    _message->setText(message);
    _message->show();
}

} // namespace orvanta
