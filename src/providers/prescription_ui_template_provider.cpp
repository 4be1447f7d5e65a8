#include "providers/prescription_ui_template_provider.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"

#include <QTimer>

namespace orvanta {

namespace {
std::optional<PrescriptionUiTemplateId> &preloaded()
{
    static std::optional<PrescriptionUiTemplateId> id;
    return id;
}
QString scopedKey()
{
    return DoctorScopedPrefs::key(QString::fromLatin1(PrescriptionUiTemplateProvider::kKey));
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

QCoro::Task<void> PrescriptionUiTemplateProvider::preload(Preferences *prefs)
{
    preloaded() = resolveStored(prefs->getString(scopedKey()));
    co_return;
}

std::optional<PrescriptionUiTemplateId> PrescriptionUiTemplateProvider::preloadedId()
{
    return preloaded();
}

PrescriptionUiTemplateProvider::PrescriptionUiTemplateProvider(Preferences &preferences, QObject *parent)
    : QObject(parent), _prefs(preferences)
{
    if (preloaded()) {
        _templateId = *preloaded();
        _isLoaded = true;
    }
    // The load notifies only when it changes something; that notice must reach listeners
    // that connect right after creation.
    QTimer::singleShot(0, this, [this] { load(); });
}

void PrescriptionUiTemplateProvider::load()
{
    const PrescriptionUiTemplateId id = resolveStored(_prefs.getString(scopedKey()));
    preloaded() = id;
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
    preloaded() = id;
    _templateId = id;
    Q_EMIT changed();
}

void PrescriptionUiTemplateProvider::resetForTesting()
{
    preloaded().reset();
}

} // namespace orvanta
