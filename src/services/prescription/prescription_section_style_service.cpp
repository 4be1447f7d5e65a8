#include "services/prescription/prescription_section_style_service.h"

#include "services/config/preferences.h"

#include <QJsonDocument>

#include <algorithm>

namespace orvanta {

PrescriptionSectionStyleService::PrescriptionSectionStyleService(Deps deps) : _deps(std::move(deps)) {}

QString PrescriptionSectionStyleService::key(const QString &sectionKey) const
{
    const QString bare = QStringLiteral("rx_section_style_") + sectionKey;
    return _deps.scopedKey ? _deps.scopedKey(bare) : bare;
}

PrescriptionSectionStyle PrescriptionSectionStyleService::load(const QString &sectionKey) const
{
    const auto text = _deps.prefs.getString(key(sectionKey));
    if (!text)
        return PrescriptionSectionStyle::defaultFor(sectionKey);
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return PrescriptionSectionStyle::defaultFor(sectionKey);
    return PrescriptionSectionStyle::fromJson(doc.object()).value_or(PrescriptionSectionStyle::defaultFor(sectionKey));
}

bool PrescriptionSectionStyleService::save(const QString &sectionKey, const PrescriptionSectionStyle &style)
{
    const QString text = QString::fromUtf8(QJsonDocument(style.toJson()).toJson(QJsonDocument::Compact));
    if (!_deps.prefs.setString(key(sectionKey), text))
        return false;
    _deps.bus.notify();
    return true;
}

bool PrescriptionSectionStyleService::reset(const QString &sectionKey)
{
    if (!_deps.prefs.remove(key(sectionKey)))
        return false;
    _deps.bus.notify();
    return true;
}

double PrescriptionSectionStyleService::pxToUnits(double px) { return std::clamp(px / 8.0, 0.0, 15.0); }

double PrescriptionSectionStyleService::clampPx(double px) { return std::clamp(px, 0.0, 120.0); }

double PrescriptionSectionStyleService::contentMinHeight(const PrescriptionSectionStyle &style)
{
    return (style.values().paddingTop + style.values().paddingBottom) * 8.0;
}

} // namespace orvanta
