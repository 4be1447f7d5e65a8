#include "widgets/medicine/pre_medication_picker.h"

#include "models/medicine/pre_medication_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace orvanta {

namespace pm = pre_medication;

PreMedicationPicker::PreMedicationPicker(Medicine source, QList<Medicine> candidates, bool useEnglish, QWidget *parent)
    : QDialog(parent), _source(std::move(source)), _candidates(std::move(candidates))
{
    setObjectName(QStringLiteral("preMedicationPicker"));
    setModal(true);
    setWindowTitle(useEnglish ? QStringLiteral("Link as premedication") : QStringLiteral("প্রি-মেডিকেশন লিংক"));
    _offered = pm::offeredTargets(_source, _candidates);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(windowTitle(), this);
    title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:700;"));
    col->addWidget(title);
    auto *sourceLabel = new QLabel(QStringLiteral("Source: ") + pm::lineLabel(_source), this);
    sourceLabel->setStyleSheet(QStringLiteral("font-size:12px;color:#64748B;"));
    col->addWidget(sourceLabel);
    auto *caption = new QLabel(useEnglish ? QStringLiteral("Target medicine") : QStringLiteral("লক্ষ্য ওষুধ"), this);
    caption->setStyleSheet(QStringLiteral("font-size:12px;font-weight:600;"));
    col->addWidget(caption);

    _target = new QComboBox(this);
    _target->setObjectName(QStringLiteral("premedTarget"));
    _target->setPlaceholderText(QStringLiteral("Select target medicine"));
    for (const Medicine &m : _offered)
        _target->addItem(pm::lineLabel(m), m.id);
    // A stored target that is no longer offered is dropped, not kept invisibly.
    _target->setCurrentIndex(_source.premedForId ? _target->findData(*_source.premedForId) : -1);
    col->addWidget(_target);
    if (_offered.isEmpty()) {
        _target->hide();
        auto *none = new QLabel(QStringLiteral("No other medicines available to link."), this);
        none->setObjectName(QStringLiteral("premedNoTargets"));
        none->setStyleSheet(QStringLiteral("color:#94A3B8;"));
        col->addWidget(none);
    }

    const int minutes = _source.premedOffsetMinutes.value_or(5);
    const QString unitKey = pm::unitFor(minutes);
    auto *row = new QHBoxLayout;
    _offset = new QLineEdit(QString::number(pm::displayValue(minutes, unitKey)), this);
    _offset->setObjectName(QStringLiteral("premedOffset"));
    _offset->setPlaceholderText(QStringLiteral("Offset"));
    _unit = new QComboBox(this);
    _unit->setObjectName(QStringLiteral("premedUnit"));
    for (const pm::OffsetUnit &u : pm::units())
        _unit->addItem(u.menuLabel, u.key);
    _unit->setCurrentIndex(_unit->findData(unitKey));
    _relation = new QComboBox(this);
    _relation->setObjectName(QStringLiteral("premedRelation"));
    const QList<std::pair<QString, QString>> relations{{QStringLiteral("before"), QStringLiteral("আগে")},
                                                        {QStringLiteral("after"), QStringLiteral("পরে")},
                                                        {QStringLiteral("with"), QStringLiteral("সাথে")}};
    for (const auto &[value, bn] : relations)
        _relation->addItem(useEnglish ? value : bn, value);
    // Another stored relation shows as "before"; Save reports what the menu holds.
    _relation->setCurrentIndex(std::max(0, _relation->findData(_source.premedRelation)));
    row->addWidget(_offset, 1);
    row->addWidget(_unit, 1);
    row->addWidget(_relation, 1);
    col->addLayout(row);

    _customize = new QCheckBox(QStringLiteral("Customize premedication text"), this);
    _customize->setObjectName(QStringLiteral("premedCustomize"));
    const bool custom = _source.premedCustomText && !_source.premedCustomText->isEmpty();
    _customize->setChecked(custom);
    col->addWidget(_customize);
    _text = new QLineEdit(custom ? *_source.premedCustomText : QString(), this);
    _text->setObjectName(QStringLiteral("premedText"));
    col->addWidget(_text);

    _error = new QLabel(this);
    _error->setObjectName(QStringLiteral("premedError"));
    _error->setStyleSheet(QStringLiteral("color:#B91C1C;"));
    _error->setWordWrap(true);
    _error->hide();
    col->addWidget(_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (_source.premedForId) {
        auto *unlink = new QPushButton(QStringLiteral("Unlink"), this);
        unlink->setObjectName(QStringLiteral("premedUnlink"));
        connect(unlink, &QPushButton::clicked, this, [this] {
            _choice = PremedLinkChoice{};
            accept();
        });
        buttons->addWidget(unlink);
    }
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("premedCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    _save = new QPushButton(QStringLiteral("Save"), this);
    _save->setObjectName(QStringLiteral("premedSave"));
    connect(_save, &QPushButton::clicked, this, &PreMedicationPicker::save);
    buttons->addWidget(cancel);
    buttons->addWidget(_save);
    col->addLayout(buttons);

    connect(_target, &QComboBox::currentIndexChanged, this, &PreMedicationPicker::refresh);
    connect(_unit, &QComboBox::currentIndexChanged, this, &PreMedicationPicker::refresh);
    connect(_relation, &QComboBox::currentIndexChanged, this, &PreMedicationPicker::refresh);
    connect(_offset, &QLineEdit::textChanged, this, &PreMedicationPicker::refresh);
    connect(_customize, &QCheckBox::toggled, this, [this](bool on) {
        if (!on || _text->text().trimmed().isEmpty())
            _text->setText(generatedText());
        refresh();
    });
    setMinimumWidth(420);
    refresh();
}

QString PreMedicationPicker::generatedText() const
{
    const QString id = _target->currentData().toString();
    const Medicine *target = nullptr;
    for (const Medicine &m : _offered)
        if (!id.isEmpty() && m.id == id)
            target = &m;
    const int number = pm::readOffset(_offset->text()).value_or(0);
    return pm::generatedText(target, number, _unit->currentData().toString(), _relation->currentData().toString());
}

void PreMedicationPicker::refresh()
{
    const bool chosen = _target->currentIndex() >= 0;
    _save->setEnabled(chosen);
    _text->setReadOnly(!_customize->isChecked());
    _text->setPlaceholderText(chosen ? QStringLiteral("e.g., Premed: 5 min before Warfarin Sodium")
                                     : QStringLiteral("Select target medicine first"));
    _text->setToolTip(_customize->isChecked() ? QStringLiteral("Custom Premedication Text")
                                              : QStringLiteral("Auto-generated Text Preview"));
    if (!_customize->isChecked())
        _text->setText(generatedText());
    QString error;
    if (!pm::readOffset(_offset->text(), &error)) {
        _error->setText(error);
        _error->show();
    } else {
        _error->hide();
    }
}

void PreMedicationPicker::save()
{
    if (_target->currentIndex() < 0)
        return;
    QString error;
    const auto number = pm::readOffset(_offset->text(), &error);
    if (!number) {
        _error->setText(error);
        _error->show();
        return;
    }
    PremedLinkChoice c;
    c.forId = _target->currentData().toString();
    c.offsetMinutes = *number * pm::unit(_unit->currentData().toString()).minutes;
    c.relation = _relation->currentData().toString();
    if (_customize->isChecked())
        c.customText = _text->text().trimmed();
    _choice = c;
    accept();
}

QCoro::Task<void> PreMedicationPicker::show(QList<Medicine> candidates, QWidget *context,
                                            std::function<void(const PremedLinkChoice &)> onChanged,
                                            Medicine medicine, bool useEnglish)
{
    QPointer<PreMedicationPicker> picker = new PreMedicationPicker(std::move(medicine), std::move(candidates),
                                                                   useEnglish, context);
    // The choice is taken as the dialog finishes and the dialog freed only after: freeing it on
    // close could drop a Save before this resumes.
    auto chosen = std::make_shared<std::optional<PremedLinkChoice>>();
    QObject::connect(picker, &QDialog::finished, picker, [p = picker.data(), chosen](int code) {
        if (code == QDialog::Accepted)
            *chosen = p->choice();
        p->deleteLater();
    });
    picker->open();
    co_await qCoro(picker.data(), &QDialog::finished);
    if (!*chosen)
        co_return;
    const PremedLinkChoice choice = **chosen;
    if (onChanged)
        onChanged(choice);
}

} // namespace orvanta
