#include "models/medicine/schedules/schedule_factory.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "models/json_error.h"
#include "models/medicine/medicine_form_helpers.h"
#include "models/medicine/schedules/inhaler_schedule.h"
#include "models/medicine/schedules/injection_iv_schedule.h"
#include "models/medicine/schedules/injection_schedule.h"
#include "models/medicine/schedules/insulin_schedule.h"
#include "models/medicine/schedules/nasal_schedule.h"
#include "models/medicine/schedules/patch_schedule.h"
#include "models/medicine/schedules/schedule_json.h"
#include "models/medicine/schedules/suppository_schedule.h"
#include "models/medicine/schedules/syrup_schedule.h"
#include "models/medicine/schedules/tablet_schedule.h"
#include "models/medicine/schedules/topical_schedule.h"

namespace orvanta {

std::shared_ptr<BaseSchedule> ScheduleFactory::fromJson(const QJsonObject &json)
{
    const QString type = schedule_json::text(json, QStringLiteral("type"), TabletSchedule::kType);
    if (type == SyrupSchedule::kType)
        return SyrupSchedule::fromJson(json);
    if (type == InjectionSchedule::kType)
        return InjectionSchedule::fromJson(json);
    if (type == InjectionIVSchedule::kType)
        return InjectionIVSchedule::fromJson(json);
    if (type == InsulinSchedule::kType)
        return InsulinSchedule::fromJson(json);
    if (type == TopicalSchedule::kType)
        return TopicalSchedule::fromJson(json);
    if (type == NasalSchedule::kType)
        return NasalSchedule::fromJson(json);
    if (type == InhalerSchedule::kType)
        return InhalerSchedule::fromJson(json);
    if (type == SuppositorySchedule::kType)
        return SuppositorySchedule::fromJson(json);
    if (type == PatchSchedule::kType)
        return PatchSchedule::fromJson(json);
    // "tablet" and every unknown type: old and foreign data still loads.
    return TabletSchedule::fromJson(json);
}

// ---------------------------------------------------------------------------
// Dosage-form vocabulary

namespace {

bool containsAny(const QString &code, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (code.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

bool isNoseForm(const QString &code)
{
    return containsAny(code, {"nasal", "nose"});
}

bool isVaginalForm(const QString &code)
{
    return containsAny(code, {"vag", "pessary"});
}

} // namespace

QString ScheduleFactory::getScheduleTypeFromFormCode(const QString &formCode)
{
    // The editor's panels, units and the written schedules read a form the same way.
    return MedicineFormHelpers::scheduleTypeOf(formCode);
}

// ---------------------------------------------------------------------------
// Editor rows

namespace {

[[noreturn]] void fail(const QString &key, const char *expected)
{
    throw FormatError(QStringLiteral("Schedule row: \"%1\" must be %2").arg(key, QLatin1String(expected)));
}

class RowReader
{
public:
    explicit RowReader(const QVariantMap &row) : m_row(row) {}

    bool absent(const QString &key) const
    {
        const QVariant v = m_row.value(key);
        return !v.isValid() || v.metaType().id() == QMetaType::Nullptr;
    }

    QString text(const QString &key, const QString &fallback) const
    {
        if (absent(key))
            return fallback;
        const QVariant v = m_row.value(key);
        if (isNumeric(v))
            return schedule_json::numberText(v.toDouble());
        return v.toString();
    }

    std::optional<QString> optText(const QString &key) const
    {
        if (absent(key))
            return std::nullopt;
        return text(key, QString());
    }

    bool isTrue(const QString &key) const
    {
        const QVariant v = m_row.value(key);
        return v.metaType().id() == QMetaType::Bool && v.toBool();
    }

    bool isFalse(const QString &key) const
    {
        const QVariant v = m_row.value(key);
        return v.metaType().id() == QMetaType::Bool && !v.toBool();
    }

    int integer(const QString &key, int fallback) const
    {
        if (absent(key))
            return fallback;
        const auto value = asInt(m_row.value(key));
        if (!value)
            fail(key, "an integer");
        return *value;
    }

    std::optional<double> optNumber(const QString &key) const
    {
        if (absent(key))
            return std::nullopt;
        const QVariant v = m_row.value(key);
        if (!isNumeric(v))
            fail(key, "a number");
        return v.toDouble();
    }

    std::optional<QList<int>> optIntList(const QString &key) const
    {
        if (absent(key))
            return std::nullopt;
        const QVariant v = m_row.value(key);
        if (v.metaType() == QMetaType::fromType<QList<int>>())
            return v.value<QList<int>>();
        if (v.metaType().id() != QMetaType::QVariantList)
            fail(key, "a list of integers");
        QList<int> out;
        for (const QVariant &e : v.toList()) {
            const auto value = asInt(e);
            if (!value)
                fail(key, "a list of integers");
            out.append(*value);
        }
        return out;
    }

    QMap<QString, QString> textMap(const QString &key) const
    {
        if (absent(key))
            return {};
        const QVariant v = m_row.value(key);
        if (v.metaType() == QMetaType::fromType<QMap<QString, QString>>())
            return v.value<QMap<QString, QString>>();
        if (v.metaType().id() != QMetaType::QVariantMap)
            fail(key, "a map of texts to texts");
        QMap<QString, QString> out;
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().metaType().id() != QMetaType::QString)
                fail(key, "a map of texts to texts");
            out.insert(it.key(), it.value().toString());
        }
        return out;
    }

    template <typename E>
    E enumValue(const QString &key, E fallback, const char *expected) const
    {
        if (absent(key))
            return fallback;
        const QVariant v = m_row.value(key);
        // Names are refused on purpose: the editor hands over the value itself.
        if (v.metaType() != QMetaType::fromType<E>())
            fail(key, expected);
        return v.value<E>();
    }

private:
    static bool isNumeric(const QVariant &v)
    {
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    }

    static std::optional<int> asInt(const QVariant &v)
    {
        if (!isNumeric(v))
            return std::nullopt;
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || d < std::numeric_limits<int>::min()
            || d > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(d);
    }

    const QVariantMap &m_row;
};

ScheduleCommonFields commonFromRow(const RowReader &r)
{
    ScheduleCommonFields c;
    c.durationValue = r.text(QStringLiteral("durationValue"), QStringLiteral("১"));
    c.durationUnit = r.text(QStringLiteral("durationUnit"), QStringLiteral("দিন"));
    c.intervalPattern = r.text(QStringLiteral("interval"), QString());
    c.hasInterval = c.intervalPattern == QStringLiteral("পর পর");
    c.tillNumber = r.text(QStringLiteral("tillNumber"), QString());
    c.tillUnit = r.text(QStringLiteral("tillUnit"), QStringLiteral("মাস"));
    c.showTarapor = r.isTrue(QStringLiteral("showTaraporOnPrint"));
    c.showEvabe = r.isTrue(QStringLiteral("showEvabeOnPrint"));
    c.evabeNumber = r.text(QStringLiteral("evabeNumber"), QString());
    c.evabeUnit = r.text(QStringLiteral("evabeUnit"), QStringLiteral("মাস"));
    c.daysOfWeek = r.optIntList(QStringLiteral("daysOfWeek"));
    c.frequencyType = r.enumValue(QStringLiteral("frequencyType"), ScheduleFrequencyType::daily,
                                  "a ScheduleFrequencyType value");
    c.repeatCycle = r.isTrue(QStringLiteral("repeatCycle"));
    c.sequence = r.integer(QStringLiteral("sequence"), 0);
    c.intervalDays = r.integer(QStringLiteral("intervalDays"), 2);
    c.foodRelation = r.enumValue(QStringLiteral("foodRelation"), FoodRelation::none, "a FoodRelation value");
    c.positionInstruction = r.optText(QStringLiteral("positionInstruction"));
    return c;
}

// Grid of tablets and syrups: at least three cells and a count of at least three.
void readGrid(const RowReader &r, QList<double> &timing, int &scheduleCount)
{
    const QList<int> cells = r.optIntList(QStringLiteral("scheduleValues")).value_or(QList<int>{1, 0, 1});
    timing.clear();
    for (int cell : cells)
        timing.append(cell);
    while (timing.size() < 3)
        timing.append(0);
    scheduleCount = std::max(3, r.integer(QStringLiteral("scheduleCount"), 3));
}

QString nonEmptyOr(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

} // namespace

std::shared_ptr<BaseSchedule> ScheduleFactory::fromRowData(const QVariantMap &row, const QString &formCode)
{
    const QString type = getScheduleTypeFromFormCode(formCode);
    const QString code = formCode.toLower();
    const RowReader r(row);
    ScheduleCommonFields common = commonFromRow(r);

    if (type == SyrupSchedule::kType) {
        SyrupSchedule::Fields f;
        readGrid(r, f.timing, f.scheduleCount);
        // Oral drops are counted in drops, never in spoons.
        const QString unit = code.contains(QLatin1String("drop")) ? QStringLiteral("ফোঁটা") : QStringLiteral("চামচ");
        f.unit = r.text(QStringLiteral("unitType"), unit);
        return std::make_shared<SyrupSchedule>(std::move(common), std::move(f));
    }
    if (type == InjectionSchedule::kType) {
        InjectionSchedule::Fields f;
        f.frequency = r.text(QStringLiteral("dosageText"), f.frequency);
        f.quantity = r.text(QStringLiteral("quantity"), f.quantity);
        f.unit = r.text(QStringLiteral("unitType"), f.unit);
        f.route = r.text(QStringLiteral("route"), f.route);
        return std::make_shared<InjectionSchedule>(std::move(common), std::move(f));
    }
    if (type == InjectionIVSchedule::kType) {
        InjectionIVSchedule::Fields f;
        f.frequency = r.text(QStringLiteral("dosageText"), f.frequency);
        f.quantity = r.text(QStringLiteral("quantity"), f.quantity);
        f.unit = r.text(QStringLiteral("unitType"), f.unit);
        f.route = r.text(QStringLiteral("route"), f.route);
        f.dilution = r.text(QStringLiteral("dilution"), QString());
        f.infusionRate = r.text(QStringLiteral("infusionRate"), QString());
        f.rateNumeric = r.optNumber(QStringLiteral("rateNumeric"));
        if (const auto name = r.optText(QStringLiteral("rateUnitName")))
            f.rateUnit = fromName<InfusionRateUnit>(*name).value_or(InfusionRateUnit::mlPerHr);
        f.totalVolumeMl = r.optNumber(QStringLiteral("totalVolumeMl"));
        f.durationHrs = r.optNumber(QStringLiteral("durationHrsIV"));
        f.concentration = r.optText(QStringLiteral("concentration"));
        return std::make_shared<InjectionIVSchedule>(std::move(common), std::move(f));
    }
    if (type == InsulinSchedule::kType) {
        InsulinSchedule::Fields f;
        if (const auto cells = r.optIntList(QStringLiteral("scheduleValues"))) {
            f.timing.clear();
            for (int cell : *cells)
                f.timing.append(cell);
        }
        f.unit = r.text(QStringLiteral("unitType"), f.unit);
        f.route = r.text(QStringLiteral("route"), f.route);
        f.basalDose = r.optNumber(QStringLiteral("basalDose"));
        f.basalTiming = r.optText(QStringLiteral("basalTiming"));
        f.hasCorrectionScale = r.isTrue(QStringLiteral("hasCorrectionScale"));
        return std::make_shared<InsulinSchedule>(std::move(common), std::move(f));
    }
    if (type == TopicalSchedule::kType) {
        TopicalSchedule::Fields f;
        f.frequency = r.text(QStringLiteral("dosageText"), f.frequency);
        f.area = r.text(QStringLiteral("route"), f.area);
        f.method = r.text(QStringLiteral("unitType"), f.method);
        return std::make_shared<TopicalSchedule>(std::move(common), std::move(f));
    }
    if (type == NasalSchedule::kType) {
        NasalSchedule::Fields f;
        f.frequency = r.text(QStringLiteral("dosageText"), QStringLiteral("দিনে ৩ বার"));
        // Eye and ear forms share this class; only a nose form may fall back to
        // the nostrils, the others leave the target for the doctor to name.
        f.target = r.text(QStringLiteral("route"), isNoseForm(code) ? QStringLiteral("উভয় নাকে") : QString());
        f.quantity = r.text(QStringLiteral("quantity"), f.quantity);
        f.unit = r.text(QStringLiteral("unitType"), f.unit);
        return std::make_shared<NasalSchedule>(std::move(common), std::move(f));
    }
    if (type == InhalerSchedule::kType) {
        InhalerSchedule::Fields f;
        f.frequency = r.text(QStringLiteral("dosageText"), f.frequency);
        f.device = r.text(QStringLiteral("interval"), f.device);
        f.puffs = r.text(QStringLiteral("quantity"), f.puffs);
        f.unit = r.text(QStringLiteral("unitType"), f.unit);
        f.place = r.text(QStringLiteral("route"), f.place);
        return std::make_shared<InhalerSchedule>(std::move(common), std::move(f));
    }
    if (type == SuppositorySchedule::kType) {
        SuppositorySchedule::Fields f;
        const QString frequency = r.text(QStringLiteral("dosageText"), QString());
        if (!frequency.isEmpty())
            f.frequency = frequency;
        f.quantity = nonEmptyOr(r.text(QStringLiteral("quantity"), QString()), f.quantity);
        f.unit = nonEmptyOr(r.text(QStringLiteral("unitType"), QString()), f.unit);
        // A pessary must never fall back to the rectal route.
        const QString route = isVaginalForm(code) ? QStringLiteral("যোনিপথে") : f.route;
        f.route = nonEmptyOr(r.text(QStringLiteral("route"), QString()), route);
        return std::make_shared<SuppositorySchedule>(std::move(common), std::move(f));
    }
    if (type == PatchSchedule::kType) {
        PatchSchedule::Fields f;
        f.wearDurationHrs = r.optNumber(QStringLiteral("wearDurationHrs")).value_or(72);
        f.patchFreePeriodHrs = r.optNumber(QStringLiteral("patchFreePeriodHrs")).value_or(0);
        f.rotateSite = !r.isFalse(QStringLiteral("rotateSite"));
        f.siteInstructions = r.optText(QStringLiteral("siteInstructions"));
        return std::make_shared<PatchSchedule>(std::move(common), std::move(f));
    }

    TabletSchedule::Fields f;
    readGrid(r, f.timing, f.scheduleCount);
    f.unit = r.text(QStringLiteral("unitType"), f.unit);
    f.customTexts = r.textMap(QStringLiteral("customTexts"));
    return std::make_shared<TabletSchedule>(std::move(common), std::move(f));
}

} // namespace orvanta
