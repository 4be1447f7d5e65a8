#include "models/medicine/schedules/patch_schedule.h"

#include <cmath>

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

namespace {

QString wholeHours(double hours)
{
    return std::isfinite(hours) ? QString::number(static_cast<qint64>(std::trunc(hours))) : QStringLiteral("0");
}

} // namespace

QString PatchSchedule::getDisplayString() const
{
    QStringList parts{wholeHours(m_fields.wearDurationHrs) + QStringLiteral(" ঘণ্টা পরুন")};
    if (m_fields.patchFreePeriodHrs > 0)
        parts.append(wholeHours(m_fields.patchFreePeriodHrs) + QStringLiteral(" ঘণ্টা বিরতি"));
    if (m_fields.rotateSite)
        parts.append(QStringLiteral("স্থান পরিবর্তন করুন"));
    if (m_fields.siteInstructions)
        parts.append(*m_fields.siteInstructions);
    return joinParts(parts);
}

QJsonObject PatchSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    json.insert(QStringLiteral("wear_duration_hrs"), m_fields.wearDurationHrs);
    json.insert(QStringLiteral("patch_free_period_hrs"), m_fields.patchFreePeriodHrs);
    json.insert(QStringLiteral("rotate_site"), m_fields.rotateSite);
    if (m_fields.siteInstructions && !m_fields.siteInstructions->isEmpty())
        json.insert(QStringLiteral("site_instructions"), *m_fields.siteInstructions);
    return json;
}

std::shared_ptr<PatchSchedule> PatchSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.wearDurationHrs = sj::number(json, QStringLiteral("wear_duration_hrs"), f.wearDurationHrs);
    f.patchFreePeriodHrs = sj::number(json, QStringLiteral("patch_free_period_hrs"), f.patchFreePeriodHrs);
    f.rotateSite = sj::isNotFalse(json, QStringLiteral("rotate_site"));
    f.siteInstructions = sj::optText(json, QStringLiteral("site_instructions"));
    return std::make_shared<PatchSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
