#include "providers/prescription_ui_template_provider.h"

#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"

#include <QTimer>

namespace orvanta {

namespace {
QString scopedKeyOf(const DoctorSessionHolder &doctor)
{
    return DoctorSession::prefKeyFor(doctor.current().get(), QString::fromLatin1(PrescriptionUiTemplateProvider::kKey));
}
} // namespace

PrescriptionUiTemplateId PrescriptionUiTemplateProvider::resolveStored(const std::optional<QString> &text)
{
    if (text == QStringLiteral("template2"))
        return PrescriptionUiTemplateId::template2;
    if (text == QStringLiteral("template3"))
        return PrescriptionUiTemplateId::template3;
    return PrescriptionUiTemplateId::template1;
}

QCoro::Task<void> PrescriptionUiTemplateProvider::preload(Preferences *prefs, const DoctorSessionHolder *doctor,
                                                          PreloadedUiTemplate *into)
{
    into->id = resolveStored(prefs->getString(scopedKeyOf(*doctor)));
    co_return;
}

PrescriptionUiTemplateProvider::PrescriptionUiTemplateProvider(Preferences &preferences,
                                                               const DoctorSessionHolder &doctor,
                                                               PreloadedUiTemplate &preloaded, QObject *parent)
    : QObject(parent), _prefs(preferences), _doctor(doctor), _preloaded(preloaded)
{
    if (_preloaded.id) {
        _templateId = *_preloaded.id;
        _isLoaded = true;
    }
    // The load notifies only when it changes something; that notice must reach listeners
    // that connect right after creation.
    QTimer::singleShot(0, this, [this] { load(); });
}

QString PrescriptionUiTemplateProvider::scopedKey() const { return scopedKeyOf(_doctor); }

void PrescriptionUiTemplateProvider::load()
{
    const PrescriptionUiTemplateId id = resolveStored(_prefs.getString(scopedKey()));
    _preloaded.id = id;
    const bool changedNow = id != _templateId || !_isLoaded;
    _templateId = id;
    _isLoaded = true;
    if (changedNow)
        Q_EMIT changed();
}

void PrescriptionUiTemplateProvider::setTemplate(PrescriptionUiTemplateId id)
{
    if (id == _templateId)
        return;
    _prefs.setString(scopedKey(), toName(id));
    _preloaded.id = id;
    _templateId = id;
    Q_EMIT changed();
}

} // namespace orvanta
