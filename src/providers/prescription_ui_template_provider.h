#pragma once
// Which of the three workspace templates the doctor uses, stored per doctor as text under
// "prescription_ui_template_id". Start-up reads the choice once (preload) into the
// composition root's PreloadedUiTemplate before any holder exists, so that the first screen is
// drawn in the right template; every holder over it keeps that value current.

#include "models/prescription/prescription_theme.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

// The template last read or chosen; none until start-up has read it.
struct PreloadedUiTemplate
{
    std::optional<PrescriptionUiTemplateId> id;
};

class PrescriptionUiTemplateProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kKey = "prescription_ui_template_id";

    // The stored settings are read and written in `preferences` under the signed-in doctor's
    // keys; all three outlive the holder.
    PrescriptionUiTemplateProvider(Preferences &preferences, const DoctorSessionHolder &doctor,
                                   PreloadedUiTemplate &preloaded, QObject *parent = nullptr);

    // `prefs`, `doctor` and `into` outlive the task.
    static QCoro::Task<void> preload(Preferences *prefs, const DoctorSessionHolder *doctor, PreloadedUiTemplate *into);
    static PrescriptionUiTemplateId resolveStored(const std::optional<QString> &text);

    PrescriptionUiTemplateId templateId() const { return _templateId; }
    bool isLoaded() const { return _isLoaded; }
    void setTemplate(PrescriptionUiTemplateId id);

Q_SIGNALS:
    void changed();

private:
    void load();
    QString scopedKey() const;

    Preferences &_prefs;
    const DoctorSessionHolder &_doctor;
    PreloadedUiTemplate &_preloaded;
    PrescriptionUiTemplateId _templateId = PrescriptionUiTemplateId::template1;
    bool _isLoaded = false;
};

} // namespace orvanta
