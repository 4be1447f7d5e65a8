#include "services/prescription/prescription_alert_overlay.h"

#include "services/prescription/prescription_workspace_state.h"

#include <QDebug>

namespace orvanta {

PrescriptionAlertOverlay::PrescriptionAlertOverlay(Deps deps, QObject *parent) : QObject(parent), _deps(deps)
{
    _labTimer.setSingleShot(true);
    connect(&_labTimer, &QTimer::timeout, this, [this] { _fadeOut(Chip::lab); });
    connect(&_deps.state, &PrescriptionWorkspaceState::patientChanged, this,
            &PrescriptionAlertOverlay::_onPatientChanged);
    _patientKey = _deps.state.patientInfo().patientId() + QLatin1Char('|')
        + _deps.state.patientInfo().internalPatientId().value_or(QString());
    refreshGender();
}

const PrescriptionAlertOverlay::ChipState &PrescriptionAlertOverlay::_chip(Chip chip) const
{
    switch (chip) {
    case Chip::gender:
        return _gender;
    case Chip::followUp:
        return _followUp;
    case Chip::lab:
        break;
    }
    return _lab;
}

PrescriptionAlertOverlay::ChipState &PrescriptionAlertOverlay::_chip(Chip chip)
{
    return const_cast<ChipState &>(std::as_const(*this)._chip(chip));
}

QString PrescriptionAlertOverlay::text(Chip chip) const
{
    if (!_chip(chip).visible)
        return {};
    switch (chip) {
    case Chip::gender:
        return kGenderText;
    case Chip::followUp:
        return kFollowUpText;
    case Chip::lab:
        break;
    }
    return _labText ? kLabPrefix + *_labText : QString();
}

QList<PrescriptionAlertOverlay::Chip> PrescriptionAlertOverlay::shownChips() const
{
    QList<Chip> chips;
    if (_gender.visible)
        chips.append(Chip::gender);
    if (_followUp.visible)
        chips.append(Chip::followUp);
    if (_lab.visible && _labText)
        chips.append(Chip::lab);
    return chips;
}

void PrescriptionAlertOverlay::_onPatientChanged()
{
    const auto &p = _deps.state.patientInfo();
    const QString key = p.patientId() + QLatin1Char('|') + p.internalPatientId().value_or(QString());
    if (key != _patientKey) {
        _patientKey = key;
        _reset();
    }
    refreshGender();
}

// Another patient: nothing closed or raised for the last one carries over.
void PrescriptionAlertOverlay::_reset()
{
    _labTimer.stop();
    _gender = {};
    _followUp = {};
    _lab = {};
    _labText.reset();
    Q_EMIT changed();
}

void PrescriptionAlertOverlay::refreshGender()
{
    if (!_deps.state.isPatientGenderMissing()) {
        if (_gender.visible || _gender.fading) {
            _gender.visible = false;
            _gender.fading = false;
            Q_EMIT changed();
        }
        return;
    }
    if (_gender.dismissed || (_gender.visible && !_gender.fading))
        return;
    _gender.visible = true;
    _gender.fading = false;
    Q_EMIT changed();
}

void PrescriptionAlertOverlay::afterSave()
{
    const auto &s = _deps.state;
    const bool noFollowUp
        = !s.followUpDate() && s.followUpDateString().value_or(QString()).isEmpty() && s.followUpItems().isEmpty();
    if (noFollowUp && !_followUp.dismissed) {
        _followUp.visible = true;
        _followUp.fading = false;
        Q_EMIT changed();
    }
    _showLabReminder();
}

void PrescriptionAlertOverlay::_showLabReminder()
{
    const QList<Medicine> drugs = _deps.state.drugLines();
    if (drugs.isEmpty() || !_deps.monitoring)
        return;
    QList<ChronicMonitoringFinding> due;
    try {
        const auto patient = _deps.storedPatient ? _deps.storedPatient() : nullptr;
        for (const auto &f : _deps.monitoring->compute(drugs, patient.get()).findings)
            if (f.urgency == ChronicMonitoringUrgency::baseline || f.urgency == ChronicMonitoringUrgency::overdue)
                due.append(f);
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrescriptionAlertOverlay.labReminder: monitoring failed:" << e.what();
        return;
    }
    if (due.isEmpty())
        return;
    QString line
        = due.first().tests.join(QStringLiteral(" + ")) + QStringLiteral(" (") + due.first().drug + QLatin1Char(')');
    if (due.size() >= 2)
        line += QStringLiteral(" +%1 more").arg(due.size() - 1);
    _labTimer.stop();
    _labText = line;
    _lab.visible = true;
    _lab.fading = false;
    Q_EMIT changed();
    _labTimer.start(_deps.labShown);
}

void PrescriptionAlertOverlay::takeAction(Chip chip)
{
    auto &c = _chip(chip);
    c.visible = false;
    c.fading = false;
    Q_EMIT changed();
}

void PrescriptionAlertOverlay::close(Chip chip)
{
    if (chip == Chip::lab)
        _labTimer.stop();
    else
        _chip(chip).dismissed = true;
    _fadeOut(chip);
}

void PrescriptionAlertOverlay::_fadeOut(Chip chip)
{
    auto &c = _chip(chip);
    if (!c.visible)
        return;
    c.fading = true;
    Q_EMIT changed();
    QTimer::singleShot(_deps.fade, this, [this, chip] {
        auto &s = _chip(chip);
        // Raised again while it faded: it stays.
        if (!s.fading)
            return;
        s.visible = false;
        s.fading = false;
        if (chip == Chip::lab)
            _labText.reset();
        Q_EMIT changed();
    });
}

} // namespace orvanta
