#include "widgets/medicine/medicine_info_suggestions_tab.h"

#include "models/medicine/schedule_print_formatter.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "widgets/common/busy_spinner.h"
#include "widgets/common/material_glyph.h"
#include "widgets/common/unified_dialog.h"
#include "widgets/medicine/medicine_info_style.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

namespace {

// A row that reports a press outside its buttons.
class PressRow : public QFrame
{
public:
    PressRow(std::function<void()> onPress, QWidget *parent) : QFrame(parent), _onPress(std::move(onPress))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onPress)
            _onPress();
    }

private:
    std::function<void()> _onPress;
};

QLabel *textLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

} // namespace

MedicineInfoSuggestionsTab::MedicineInfoSuggestionsTab(Deps deps, Medicine medicine,
                                                       std::function<void(const DoseMemory &)> onDoseSelected,
                                                       QWidget *parent)
    : QWidget(parent), _deps(std::move(deps)), _medicine(std::move(medicine)), _onDoseSelected(std::move(onDoseSelected))
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);

    auto *chips = new QWidget(this);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    chipRow->addStretch();
    const QStringList names{QStringLiteral("User Suggestion"), QStringLiteral("Multi Medicine")};
    for (int i = 0; i < names.size(); ++i) {
        auto *chip = new QPushButton(names.at(i), chips);
        chip->setObjectName(QStringLiteral("suggestionsSubTab"));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            _subTab = i;
            rebuild();
        });
        chipRow->addWidget(chip);
        _subTabChips.append(chip);
    }
    chipRow->addStretch();
    root->addWidget(chips);

    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("suggestionsMessage"));
    _message->setWordWrap(true);
    _message->setStyleSheet(QStringLiteral("color:#B91C1C;font-size:12px;"));
    _message->hide();
    root->addWidget(_message);

    _stack = new QStackedWidget(this);
    auto *spinnerHost = new QWidget(_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerHost);
    spinnerLayout->addWidget(new BusySpinner(24, 3, QColor(0xFF334155), spinnerHost), 0, Qt::AlignCenter);
    _stack->addWidget(spinnerHost);

    auto *scroll = new QScrollArea(_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _paneHost = new QWidget(scroll);
    _paneLayout = new QVBoxLayout(_paneHost);
    _paneLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(_paneHost);
    _stack->addWidget(scroll);

    QWidget *multi = _deps.multiMedicinePage ? _deps.multiMedicinePage(_stack, canonicalMedicineId(), _medicine.name)
                                             : new QWidget(_stack);
    _stack->addWidget(multi);
    root->addWidget(_stack, 1);

    rebuild();
    load();
}

QString MedicineInfoSuggestionsTab::canonicalMedicineId() const
{
    return MedicineDoseLookup::medicineId(_medicine.type, _medicine.name);
}

QCoro::Task<void> MedicineInfoSuggestionsTab::load()
{
    QPointer<MedicineInfoSuggestionsTab> self(this);
    _isLoading = true;
    rebuild();
    const QString name = _medicine.name;
    const QString form = _medicine.type;
    const QString generic = _medicine.genericName;
    try {
        QList<DoseMemory> doses = co_await _deps.lookup.resolveDoses(name, form);
        std::optional<ResolvedDefault> generic_;
        if (self && !generic.isEmpty())
            generic_ = co_await _deps.generics.resolveDefaultFor(generic, form);
        if (!self)
            co_return;
        _doses = doses;
        _defaultDose.reset();
        for (const DoseMemory &d : _doses)
            if (d.isDefault) {
                _defaultDose = d;
                break;
            }
        _genericDefault = generic_;
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineInfoDialog: failed to load dose memory:" << e.what();
    }
    if (!self)
        co_return;
    _isLoading = false;
    rebuild();
    Q_EMIT genericDefaultLoaded(_genericDefault);
}

void MedicineInfoSuggestionsTab::rebuild()
{
    for (int i = 0; i < _subTabChips.size(); ++i)
        _subTabChips.at(i)->setStyleSheet(medicine_info_style::chip(i == _subTab));
    if (_subTab == 1) {
        _stack->setCurrentIndex(2);
        return;
    }
    if (_isLoading) {
        _stack->setCurrentIndex(0);
        return;
    }
    while (QLayoutItem *item = _paneLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    _paneLayout->addWidget(buildPane());
    _paneLayout->addStretch();
    _stack->setCurrentIndex(1);
}

QWidget *MedicineInfoSuggestionsTab::buildPane()
{
    auto *pane = new QWidget(_paneHost);
    auto *col = new QVBoxLayout(pane);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    if (!_genericDefault && _doses.isEmpty()) {
        auto *empty = new QWidget(pane);
        empty->setObjectName(QStringLiteral("suggestionsEmpty"));
        auto *e = new QVBoxLayout(empty);
        e->addWidget(MaterialGlyph::label(QStringLiteral("history"), 32, QColor(0xFF94A3B8), empty), 0, Qt::AlignCenter);
        e->addWidget(textLabel(QStringLiteral("No dosage history found"),
                               QStringLiteral("font-weight:600;color:#334155;"), empty),
                     0, Qt::AlignCenter);
        e->addWidget(textLabel(QStringLiteral("Doses you save while prescribing will appear here for quick reuse."),
                               QStringLiteral("color:#64748B;font-size:12px;"), empty),
                     0, Qt::AlignCenter);
        col->addWidget(empty);
        return pane;
    }
    if (_genericDefault) {
        col->addWidget(genericDefaultBanner(*_genericDefault));
        const DoseDefault &dflt = _genericDefault->defaultDose;
        if (!dflt.diseaseVariants.isEmpty()) {
            col->addWidget(medicine_info_style::sectionLabel(QStringLiteral("DISEASE-SPECIFIC VARIANTS"), pane));
            for (const DoseVariant &v : dflt.diseaseVariants)
                col->addWidget(variantRow(v, dflt));
        }
    }
    if (!_doses.isEmpty()) {
        if (_genericDefault)
            col->addWidget(medicine_info_style::sectionLabel(QStringLiteral("YOUR SAVED DOSES"), pane));
        for (const DoseMemory &d : _doses)
            col->addWidget(doseRow(d));
    }
    return pane;
}

QString MedicineInfoSuggestionsTab::genericScheduleText(const DoseDefault &dflt) const
{
    try {
        QJsonObject map = dflt.schedule;
        if (!map.contains(QStringLiteral("type")))
            map.insert(QStringLiteral("type"), ScheduleFactory::getScheduleTypeFromFormCode(dflt.form));
        const auto schedule = ScheduleFactory::fromJson(map);
        return schedule ? SchedulePrintFormatter::formatPhaseLine(true, *schedule) : QString();
    } catch (const std::exception &) {
        return {};
    }
}

QWidget *MedicineInfoSuggestionsTab::genericDefaultBanner(const ResolvedDefault &resolved)
{
    const bool own = resolved.isOverride;
    auto *banner = new QFrame(_paneHost);
    banner->setObjectName(QStringLiteral("genericDefaultBanner"));
    banner->setStyleSheet(QStringLiteral("#genericDefaultBanner{background:%1;border-radius:10px;}QLabel{color:white;}")
                              .arg(own ? QStringLiteral("#15803D") : QStringLiteral("#1E293B")));
    auto *col = new QVBoxLayout(banner);
    auto *top = new QHBoxLayout;
    top->addWidget(medicine_info_style::stamp(own ? QStringLiteral("YOUR DEFAULT") : QStringLiteral("AI DEFAULT"), banner));
    top->addStretch();
    auto *apply = medicine_info_style::textButton(QColor(Qt::white), QStringLiteral("প্রয়োগ করুন"), banner);
    apply->setObjectName(QStringLiteral("genericDefaultApply"));
    connect(apply, &QPushButton::clicked, this, [this, resolved] { applyGenericDefault(resolved); });
    top->addWidget(apply);
    if (own) {
        auto *bin = medicine_info_style::iconButton(QStringLiteral("delete"), QStringLiteral("Remove override"),
                                                    QColor(0xFFF87171), banner);
        bin->setObjectName(QStringLiteral("removeOverrideButton"));
        connect(bin, &QPushButton::clicked, this, [this] { removeOverride(); });
        top->addWidget(bin);
    }
    col->addLayout(top);
    col->addWidget(textLabel(own ? QStringLiteral("আপনার ডিফল্ট ডোজ") : QStringLiteral("AI ডিফল্ট · যাচাই করুন"),
                             QStringLiteral("font-size:12px;"), banner));
    if (const QString s = genericScheduleText(resolved.defaultDose); !s.isEmpty())
        col->addWidget(textLabel(s, QStringLiteral("font-weight:600;"), banner));
    if (!resolved.defaultDose.advice.isEmpty())
        col->addWidget(textLabel(resolved.defaultDose.advice, QStringLiteral("font-size:12px;"), banner));
    return banner;
}

QWidget *MedicineInfoSuggestionsTab::variantRow(const DoseVariant &variant, const DoseDefault &dflt)
{
    auto *row = new PressRow([this, variant, dflt] { applyVariant(variant, dflt); }, _paneHost);
    row->setObjectName(QStringLiteral("variantRow"));
    row->setStyleSheet(medicine_info_style::rowFrame(false));
    auto *col = new QVBoxLayout(row);
    col->addWidget(textLabel(variant.labelBn.isEmpty() ? variant.label : variant.labelBn,
                             QStringLiteral("font-weight:600;"), row));
    if (const QString s = DoseMemory::formatScheduleDataForDisplay({variant.schedule}, dflt.form); !s.isEmpty())
        col->addWidget(textLabel(s, QString(), row));
    if (!variant.advice.isEmpty())
        col->addWidget(textLabel(variant.advice, QStringLiteral("color:#64748B;font-size:12px;"), row));
    return row;
}

QWidget *MedicineInfoSuggestionsTab::doseRow(const DoseMemory &dose)
{
    auto *row = new PressRow([this, dose] { pickDose(dose); }, _paneHost);
    row->setObjectName(QStringLiteral("doseRow"));
    row->setProperty("dosage", dose.dosage);
    row->setStyleSheet(medicine_info_style::rowFrame(dose.isDefault));
    auto *line = new QHBoxLayout(row);
    auto *texts = new QVBoxLayout;
    auto *first = new QHBoxLayout;
    if (dose.isDefault)
        first->addWidget(medicine_info_style::stamp(QStringLiteral("DEFAULT"), row));
    first->addWidget(textLabel(dose.displayDosage(), QStringLiteral("font-weight:700;"), row), 1);
    first->addWidget(medicine_info_style::badge(dose.formType.isEmpty() ? QStringLiteral("—") : dose.formType, row));
    if (dose.usageCount > 0)
        first->addWidget(medicine_info_style::badge(QStringLiteral("×") + QString::number(dose.usageCount), row));
    texts->addLayout(first);
    if (!dose.advice.isEmpty())
        texts->addWidget(textLabel(dose.advice, QStringLiteral("color:#64748B;font-size:12px;"), row));
    line->addLayout(texts, 1);

    auto *edit = medicine_info_style::iconButton(QStringLiteral("edit"), QStringLiteral("Edit"), QColor(0xFF475569), row);
    edit->setObjectName(QStringLiteral("doseEditButton"));
    connect(edit, &QPushButton::clicked, this, [this, dose] { editDose(dose); });
    auto *del = medicine_info_style::iconButton(QStringLiteral("delete"), QStringLiteral("Delete"), QColor(0xFFDC2626), row);
    del->setObjectName(QStringLiteral("doseDeleteButton"));
    connect(del, &QPushButton::clicked, this, [this, dose] { deleteDose(dose); });
    line->addWidget(edit);
    line->addWidget(del);
    if (dose.isDefault) {
        auto *b = medicine_info_style::textButton(QColor(0xFFDC2626), QStringLiteral("Remove Default"), row);
        b->setObjectName(QStringLiteral("doseRemoveDefault"));
        connect(b, &QPushButton::clicked, this, [this] { removeDefault(); });
        line->addWidget(b);
    } else {
        auto *b = medicine_info_style::textButton(QColor(0xFF1E293B), QStringLiteral("Make Default"), row);
        b->setObjectName(QStringLiteral("doseMakeDefault"));
        connect(b, &QPushButton::clicked, this, [this, dose] { setDefault(dose); });
        line->addWidget(b);
    }
    return row;
}

void MedicineInfoSuggestionsTab::pickDose(const DoseMemory &dose)
{
    // Not awaited: the dose goes to the opener at once, the count follows.
    auto count = [](DoseMemoryService *doses, QString id, DoseMemory d) -> QCoro::Task<void> {
        try {
            co_await doses->incrementUsage(id, d);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Warning: Could not increment usage:" << e.what();
        }
    };
    count(&_deps.doses, dose.medicineId, dose);
    if (_onDoseSelected)
        _onDoseSelected(dose);
}

void MedicineInfoSuggestionsTab::applyGenericDefault(const ResolvedDefault &resolved)
{
    const DoseDefault &d = resolved.defaultDose;
    DoseMemory dose;
    dose.medicineId = canonicalMedicineId();
    dose.medicineName = _medicine.name;
    dose.dosage = genericScheduleText(d);
    dose.advice = d.advice;
    dose.savedAt = _deps.clock();
    dose.formType = d.form;
    dose.scheduleData = {d.schedule};
    if (_onDoseSelected)
        _onDoseSelected(dose);
}

void MedicineInfoSuggestionsTab::applyVariant(const DoseVariant &variant, const DoseDefault &dflt)
{
    DoseMemory dose;
    dose.medicineId = canonicalMedicineId();
    dose.medicineName = _medicine.name;
    dose.dosage = DoseMemory::formatScheduleDataForDisplay({variant.schedule}, dflt.form);
    dose.advice = variant.advice.isEmpty() ? dflt.advice : variant.advice;
    dose.savedAt = _deps.clock();
    dose.formType = dflt.form;
    dose.scheduleData = {variant.schedule};
    if (_onDoseSelected)
        _onDoseSelected(dose);
}

void MedicineInfoSuggestionsTab::showMessage(const QString &text)
{
    _message->setText(text);
    _message->setVisible(!text.isEmpty());
}

namespace {
// A store call of a dose action. A failure ends the action (no reload follows), logged here
// rather than lost in the task that nobody awaits.
QCoro::Task<bool> stored(QCoro::Task<void> call, QString operation)
{
    try {
        co_await std::move(call);
        co_return true;
    } catch (const std::exception &e) {
        qWarning().noquote()
            << QStringLiteral("MedicineInfoDialog.%1: failed: %2").arg(operation, QString::fromUtf8(e.what()));
        co_return false;
    }
}
} // namespace

QCoro::Task<void> MedicineInfoSuggestionsTab::setDefault(DoseMemory dose)
{
    QPointer<MedicineInfoSuggestionsTab> self(this);
    const bool done
        = co_await stored(_deps.lookup.setDefault(dose, _medicine.name, _medicine.type), QStringLiteral("setDefault"));
    if (done && self)
        co_await load();
}

QCoro::Task<void> MedicineInfoSuggestionsTab::removeDefault()
{
    if (!_defaultDose)
        co_return;
    QPointer<MedicineInfoSuggestionsTab> self(this);
    const bool done
        = co_await stored(_deps.lookup.clearDefault(_defaultDose->medicineId, _medicine.name, _medicine.type),
                          QStringLiteral("removeDefault"));
    if (done && self)
        co_await load();
}

QCoro::Task<void> MedicineInfoSuggestionsTab::removeOverride()
{
    QPointer<MedicineInfoSuggestionsTab> self(this);
    const bool done = co_await stored(_deps.generics.deleteOverride(_medicine.genericName, _medicine.type),
                                      QStringLiteral("removeOverride"));
    if (done && self)
        co_await load();
}

QCoro::Task<void> MedicineInfoSuggestionsTab::editDose(DoseMemory dose)
{
    QPointer<MedicineInfoSuggestionsTab> self(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    auto *dosage = new QLineEdit(dose.dosage, body);
    dosage->setObjectName(QStringLiteral("editDosageField"));
    dosage->setPlaceholderText(QStringLiteral("Dosage String (Raw)"));
    auto *advice = new QLineEdit(dose.advice, body);
    advice->setObjectName(QStringLiteral("editAdviceField"));
    advice->setPlaceholderText(QStringLiteral("Advice / Instruction"));
    auto *error = new QLabel(body);
    error->setObjectName(QStringLiteral("editDoseError"));
    error->setWordWrap(true);
    error->setStyleSheet(QStringLiteral("color:#B91C1C;"));
    error->hide();
    col->addWidget(new QLabel(QStringLiteral("Dosage String (Raw)"), body));
    col->addWidget(dosage);
    col->addWidget(new QLabel(QStringLiteral("Advice / Instruction"), body));
    col->addWidget(advice);
    col->addWidget(error);
    const QColor blue(0xFF2563EB);
    auto *save = UnifiedProDialog::primaryButton(blue, QStringLiteral("Save Changes"), {});
    // Refused here, the dialog kept open with what was typed: a dose without a dose would
    // otherwise vanish from the memory.
    connect(save, &QPushButton::clicked, save, [save, dosage, advice, error, dose] {
        DoseMemory edited = dose;
        edited.dosage = dosage->text();
        edited.advice = advice->text();
        if (edited.isLowValueEntry()) {
            error->setText(QStringLiteral("Enter a dose: a suggestion without a dose cannot be saved. "
                                          "Use Delete to remove it."));
            error->show();
            return;
        }
        UnifiedProDialog::closeFrom(save, QStringList{dosage->text(), advice->text()});
    });
    auto *cancel = UnifiedProDialog::secondaryButton({});
    connect(cancel, &QPushButton::clicked, cancel, [cancel] { UnifiedProDialog::closeFrom(cancel, false); });
    // Named first: a braced list or string literal inside a co_await expression trips GCC.
    const QList<QWidget *> actions{cancel, save};
    const QString title = QStringLiteral("Edit Suggestion");
    const QString icon = QStringLiteral("edit");
    const QVariant answer = co_await UnifiedProDialog::show(actions, body, this, blue, title, icon);
    if (!self || answer.typeId() != QMetaType::QStringList)
        co_return;
    const QStringList texts = answer.toStringList();
    try {
        const auto result = co_await _deps.doses.replaceDose(dose.medicineId, dose, texts.at(0), texts.at(1));
        if (!self)
            co_return;
        if (result == DoseMemoryService::ReplaceResult::notFound)
            showMessage(QStringLiteral("This dose was changed elsewhere; the list is shown afresh."));
        else
            showMessage({});
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineInfoDialog.editDose: failed:" << e.what();
        if (self)
            showMessage(QStringLiteral("The dose could not be saved; the remembered dose is unchanged."));
    }
    if (self)
        co_await load();
}

QCoro::Task<void> MedicineInfoSuggestionsTab::deleteDose(DoseMemory dose)
{
    QPointer<MedicineInfoSuggestionsTab> self(this);
    const QColor red(0xFFDC2626);
    auto *del = UnifiedProDialog::primaryButton(red, QStringLiteral("Delete"), {});
    connect(del, &QPushButton::clicked, del, [del] { UnifiedProDialog::closeFrom(del, true); });
    auto *cancel = UnifiedProDialog::secondaryButton({});
    connect(cancel, &QPushButton::clicked, cancel, [cancel] { UnifiedProDialog::closeFrom(cancel, false); });
    QWidget *text = UnifiedProDialog::textContent(
        QStringLiteral("Are you sure you want to delete this dosage suggestion? This action cannot be undone."));
    const QString title = QStringLiteral("Delete Suggestion?");
    const QString icon = QStringLiteral("delete");
    const QList<QWidget *> actions{cancel, del};
    const QVariant answer = co_await UnifiedProDialog::show(actions, text, this, red, title, icon);
    if (!self || !answer.toBool())
        co_return;
    const QString id = dose.medicineId.isEmpty() ? canonicalMedicineId() : dose.medicineId;
    const bool done = co_await stored(self->_deps.doses.deleteDose(id, dose), QStringLiteral("deleteDose"));
    if (done && self)
        co_await load();
}

} // namespace orvanta
