#pragma once
// Which of the three workspace templates the doctor uses, stored per doctor as text under
// "prescription_ui_template_id". Start-up reads the choice once (preload) before any holder
// exists, so that the first screen is drawn in the right template; every holder keeps that
// process-wide value current.

#include "models/prescription/prescription_theme.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

class PrescriptionUiTemplateProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kKey = "prescription_ui_template_id";

    // The stored settings are read and written in `preferences` under the signed-in doctor's
    // keys; both outlive the holder.
    PrescriptionUiTemplateProvider(Preferences &preferences, const DoctorSessionHolder &doctor,
                                   QObject *parent = nullptr);

    // `prefs` and `doctor` outlive the task.
    static QCoro::Task<void> preload(Preferences *prefs, const DoctorSessionHolder *doctor);
    static PrescriptionUiTemplateId resolveStored(const std::optional<QString> &text);
    static std::optional<PrescriptionUiTemplateId> preloadedId();

    PrescriptionUiTemplateId templateId() const { return _templateId; }
    bool isLoaded() const { return _isLoaded; }
    void setTemplate(PrescriptionUiTemplateId id);

    static void resetForTesting();

Q_SIGNALS:
    void changed();

private:
    void load();
    QString scopedKey() const;

    Preferences &_prefs;
    const DoctorSessionHolder &_doctor;
    PrescriptionUiTemplateId _templateId = PrescriptionUiTemplateId::template1;
    bool _isLoaded = false;
};

} // namespace orvanta
