#include "widgets/medicine/safety_strip_bar.h"

#include "services/prescription/prescription_workspace_state.h"
#include "services/safety/alert_sections.h"
#include "services/safety/medicine_safety_strip.h"

#include <QCoro/QCoroSignal>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QString argb(quint32 c) { return QColor::fromRgba(c).name(QColor::HexArgb); }

QCoro::Task<std::optional<QDate>> askDate(QWidget *context, QString vaccine)
{
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("vaccineDateDialog"));
    auto *col = new QVBoxLayout(dialog);
    col->addWidget(new QLabel(QStringLiteral("Date administered: ") + vaccine, dialog));
    auto *date = new QDateEdit(QDate::currentDate(), dialog);
    date->setObjectName(QStringLiteral("vaccineDate"));
    date->setCalendarPopup(true);
    date->setMaximumDate(QDate::currentDate());
    date->setMinimumDate(QDate(QDate::currentDate().year() - 100, 1, 1));
    col->addWidget(date);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    col->addWidget(buttons);
    dialog->open();
    const int code = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || code != QDialog::Accepted)
        co_return std::nullopt;
    co_return date->date();
}

} // namespace

SafetyStripBar::SafetyStripBar(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("safetyStripBar"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto *chips = new QWidget(this);
    _chips = new QHBoxLayout(chips);
    _chips->setContentsMargins(0, 0, 0, 0);
    col->addWidget(chips);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("safetyBody"));
    _body = new QVBoxLayout(body);
    col->addWidget(body);
    connect(&_deps.state, &PrescriptionWorkspaceState::alertSectionsChanged, this, &SafetyStripBar::rebuild);
    connect(&_deps.strip, &MedicineSafetyStrip::resultChanged, this, &SafetyStripBar::rebuild);
    rebuild();
}

void SafetyStripBar::open(const QString &sectionId)
{
    _open = _open == sectionId ? QString() : sectionId;
    rebuild();
}

QStringList SafetyStripBar::headlines(const QString &id, const SafetyResults &r)
{
    QStringList out;
    auto flags = [&out](const QList<PatientSafetyFlag> &list) {
        for (const auto &f : list)
            out.append(f.drug + QStringLiteral(": ") + (f.headline.isEmpty() ? f.kind : f.headline));
    };
    if (id == QLatin1String("contraindicated"))
        flags(alert_sections::contraindicationFlags(r.patientSafetyFlags));
    else if (id == QLatin1String("safety"))
        flags(alert_sections::otherSafetyFlags(r.patientSafetyFlags));
    else if (id == QLatin1String("allergy"))
        for (const auto &w : r.allergyWarnings)
            out.append(w.drug + QStringLiteral(" — ") + w.allergen + (w.message.isEmpty() ? QString() : QStringLiteral(": ") + w.message));
    else if (id == QLatin1String("pediatric")) {
        for (const auto &f : r.pediatric.findings)
            out.append(f.drugName + QStringLiteral(": ") + f.title);
        for (const auto &f : r.pedParenteral.findings)
            out.append(f.drugName + QStringLiteral(": ") + f.headline);
    } else if (id == QLatin1String("dose_range"))
        for (const auto &w : r.doseRange)
            out.append(w.drug + QStringLiteral(": ") + w.message);
    else if (id == QLatin1String("best_practice"))
        for (const auto &b : r.bestPractice)
            out.append(b.title.isEmpty() ? b.id : b.title);
    else if (id == QLatin1String("chronic_monitor"))
        for (const auto &f : r.chronicMonitoring.findings)
            out.append(f.drug + QStringLiteral(": ") + f.tests.join(QStringLiteral(", ")));
    else if (id == QLatin1String("lab")) {
        for (const auto &f : r.labFlags.flags)
            out.append(f.label + QStringLiteral(": ") + f.headline);
        for (const auto &m : r.labFlags.missingBaselines)
            out.append(m + QStringLiteral(": no baseline"));
    } else if (id == QLatin1String("chronic_dup"))
        for (const auto &w : r.chronicMedWarnings)
            out.append(w.drug + QStringLiteral(" / ") + w.chronicGeneric);
    else if (id == QLatin1String("chronic_optimise"))
        for (const auto &o : r.regimeOptimisations)
            out.append(o.text);
    else if (id == QLatin1String("renal") || id == QLatin1String("hepatic"))
        for (const auto &a : (id == QLatin1String("renal") ? r.renal : r.hepatic).adjustments)
            out.append(a.drugName + QStringLiteral(": ") + a.advice);
    else if (id == QLatin1String("geriatric"))
        for (const auto &f : r.geriatric.findings)
            out.append(f.drugName + QStringLiteral(": ") + f.rationale);
    else if (id == QLatin1String("acb"))
        for (const auto &c : r.acb.contributors)
            out.append(c.drugName + QStringLiteral(" (") + QString::number(c.score) + QLatin1Char(')'));
    else if (id == QLatin1String("pregnancy"))
        for (const auto &f : r.pregLact.findings)
            out.append(f.drugName + QStringLiteral(": ") + f.pregnancySeverity);
    else if (id == QLatin1String("vaccine"))
        for (const auto &f : r.vaccine.findings)
            out.append(f.vaccineName);
    return out;
}

void SafetyStripBar::rebuild()
{
    for (auto *layout : {static_cast<QLayout *>(_chips), static_cast<QLayout *>(_body)})
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
    const QList<PrescriptionAlertSection> &sections = _deps.state.alertSections();
    bool openPresent = false;
    for (const PrescriptionAlertSection &s : sections) {
        auto *chip = new QPushButton(s.title + QStringLiteral("  ") + QString::number(s.count), this);
        chip->setObjectName(QStringLiteral("safetyChip"));
        chip->setProperty("sectionId", s.id);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:1px solid %1;border-radius:12px;"
                                           "padding:3px 10px;font-weight:600;}")
                                .arg(argb(s.accent), argb(s.background)));
        connect(chip, &QPushButton::clicked, this, [this, id = s.id] { open(id); });
        _chips->addWidget(chip);
        openPresent = openPresent || s.id == _open;
    }
    _chips->addStretch();
    if (!openPresent)
        return;
    const QStringList lines = headlines(_open, _deps.strip.results());
    for (const QString &line : lines) {
        auto *row = new QWidget(this);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QStringLiteral("• ") + line, row);
        label->setObjectName(QStringLiteral("safetyFinding"));
        label->setWordWrap(true);
        h->addWidget(label, 1);
        if (_open == QLatin1String("vaccine")) {
            auto *mark = new QPushButton(QStringLiteral("Mark given"), row);
            mark->setObjectName(QStringLiteral("vaccineMarkGiven"));
            mark->setProperty("vaccine", line);
            mark->setToolTip(QStringLiteral("Mark this vaccine as given"));
            connect(mark, &QPushButton::clicked, this, [this, line] { markGiven(line); });
            h->addWidget(mark);
        }
        _body->addWidget(row);
    }
}

QCoro::Task<void> SafetyStripBar::markGiven(QString vaccine)
{
    QPointer<SafetyStripBar> self(this);
    const auto date = _deps.pickDate ? co_await _deps.pickDate(this, vaccine) : co_await askDate(this, vaccine);
    if (!self || !date)
        co_return;
    VaccineFinding finding;
    for (const VaccineFinding &f : _deps.strip.results().vaccine.findings)
        if (f.vaccineName == vaccine)
            finding = f;
    finding.vaccineName = vaccine;
    co_await _deps.strip.markVaccineGiven(finding, *date);
}

} // namespace orvanta
