#include "models/meal_plan/feeding_mode.h"

#include <QJsonArray>

#include "models/json_reading.h"
#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

namespace {

void putOptional(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

// A text or "null" for a missing id, as the readers of the data file always did.
QString idText(const QJsonObject &json)
{
    return json::textForm(json.value(QLatin1String("id")));
}

QList<ModeSlotSpec> fiveMealSlots()
{
    QList<ModeSlotSpec> out;
    for (MealSlot slot : MealSlotInfo::all())
        out.append(ModeSlotSpec {MealSlotInfo::key(slot), MealSlotInfo::labelEn(slot), MealSlotInfo::labelBn(slot),
                                 slot, std::nullopt});
    return out;
}

QList<ModeSlotSpec> ramadanSlots()
{
    return {
        ModeSlotSpec {QStringLiteral("iftar"), QStringLiteral("Iftar"), QStringLiteral("ইফতার"), std::nullopt,
                      QStringLiteral("18:30")},
        ModeSlotSpec {QStringLiteral("dinner"), QStringLiteral("Dinner"), QStringLiteral("রাতের খাবার"), std::nullopt,
                      QStringLiteral("21:00")},
        ModeSlotSpec {QStringLiteral("suhoor"), QStringLiteral("Suhoor"), QStringLiteral("সেহরি"), std::nullopt,
                      QStringLiteral("04:00")},
    };
}

FeedingMode mode(const char *id, const char *nameEn, const char *nameBn, ModeMeta meta)
{
    FeedingMode m;
    m.id = QString::fromUtf8(id);
    m.nameEn = QString::fromUtf8(nameEn);
    m.nameBn = QString::fromUtf8(nameBn);
    m.meta = std::move(meta);
    return m;
}

} // namespace

QString scheduleShapeWire(ScheduleShape shape)
{
    switch (shape) {
    case ScheduleShape::fiveMealSlots: return QStringLiteral("five_meal_slots");
    case ScheduleShape::ramadanWindows: return QStringLiteral("ramadan_windows");
    case ScheduleShape::orderedSchedule: return QStringLiteral("ordered_schedule");
    }
    return QStringLiteral("five_meal_slots");
}

ScheduleShape scheduleShapeFromWire(const std::optional<QString> &wire)
{
    if (wire == QLatin1String("ramadan_windows"))
        return ScheduleShape::ramadanWindows;
    if (wire == QLatin1String("ordered_schedule"))
        return ScheduleShape::orderedSchedule;
    return ScheduleShape::fiveMealSlots;
}

ModeSlotSpec ModeSlotSpec::fromJson(const QJsonObject &json)
{
    using namespace meal_plan_json;
    ModeSlotSpec s;
    s.id = idText(json);
    s.labelEn = textForm(json, "label_en", s.id);
    s.labelBn = textForm(json, "label_bn", QString());
    const std::optional<QString> slot = optTextForm(json, "meal_slot");
    if (slot && !slot->isEmpty())
        s.mealSlot = MealSlotInfo::fromKey(*slot);
    s.defaultClockTime = optTextForm(json, "default_clock_time");
    return s;
}

QJsonObject ModeSlotSpec::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("label_en"), labelEn);
    o.insert(QStringLiteral("label_bn"), labelBn);
    if (mealSlot)
        o.insert(QStringLiteral("meal_slot"), MealSlotInfo::key(*mealSlot));
    putOptional(o, "default_clock_time", defaultClockTime);
    return o;
}

ModeMeta ModeMeta::fromJson(const QJsonObject &json)
{
    using namespace meal_plan_json;
    ModeMeta m;
    m.scheduleShape = scheduleShapeFromWire(optTextForm(json, "schedule_shape"));
    m.defaultTexture = enumByName(kTextureLevels, textureLevelName, json.value(QLatin1String("default_texture")))
                           .value_or(TextureLevel::regular);
    m.defaultRoute =
        enumByName(kFeedRoutes, feedRouteName, json.value(QLatin1String("default_route"))).value_or(FeedRoute::oral);
    m.requiredSidebarFields = textFormList(json, "required_sidebar_fields", "ModeMeta");
    const QJsonValue slots = json.value(QLatin1String("slots"));
    if (slots.isArray()) {
        for (const QJsonValue &e : slots.toArray()) {
            if (e.isObject())
                m.slots.append(ModeSlotSpec::fromJson(e.toObject()));
        }
    }
    m.defaultFeedMethod = optTextForm(json, "default_feed_method");
    m.defaultFeedInterval = optTextForm(json, "default_feed_interval");
    m.defaultFormulaType = optTextForm(json, "default_formula_type");
    return m;
}

QJsonObject ModeMeta::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("schedule_shape"), scheduleShapeWire(scheduleShape));
    o.insert(QStringLiteral("default_texture"), textureLevelName(defaultTexture));
    o.insert(QStringLiteral("default_route"), feedRouteName(defaultRoute));
    o.insert(QStringLiteral("required_sidebar_fields"), QJsonArray::fromStringList(requiredSidebarFields));
    QJsonArray list;
    for (const ModeSlotSpec &s : slots)
        list.append(s.toJson());
    o.insert(QStringLiteral("slots"), list);
    putOptional(o, "default_feed_method", defaultFeedMethod);
    putOptional(o, "default_feed_interval", defaultFeedInterval);
    putOptional(o, "default_formula_type", defaultFormulaType);
    return o;
}

FeedingMode FeedingMode::fromJson(const QJsonObject &json)
{
    using namespace meal_plan_json;
    FeedingMode m;
    m.id = idText(json);
    m.nameEn = textForm(json, "name_en", m.id);
    m.nameBn = textForm(json, "name_bn", QString());
    m.meta = ModeMeta::fromJson(json::optObject(json, "meta", "FeedingMode").value_or(QJsonObject()));
    m.guidelineRef = optTextForm(json, "guideline_ref");
    m.rationaleEn = textForm(json, "rationale_en", QString());
    m.rationaleBn = textForm(json, "rationale_bn", QString());
    return m;
}

QJsonObject FeedingMode::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name_en"), nameEn);
    o.insert(QStringLiteral("name_bn"), nameBn);
    o.insert(QStringLiteral("meta"), meta.toJson());
    putOptional(o, "guideline_ref", guidelineRef);
    if (!rationaleEn.isEmpty())
        o.insert(QStringLiteral("rationale_en"), rationaleEn);
    if (!rationaleBn.isEmpty())
        o.insert(QStringLiteral("rationale_bn"), rationaleBn);
    return o;
}

const QList<FeedingMode> &FeedingMode::builtIn()
{
    static const QList<FeedingMode> modes = [] {
        const QStringList base = {"weight", "age", "height", "gender", "conditions"};
        ModeMeta smart;
        smart.requiredSidebarFields = {"weight", "age", "gender", "diet_profile", "conditions"};
        smart.slots = fiveMealSlots();

        ModeMeta oral;
        oral.requiredSidebarFields = base + QStringList {"creatinine"};
        oral.slots = fiveMealSlots();

        ModeMeta tube;
        tube.scheduleShape = ScheduleShape::orderedSchedule;
        tube.defaultTexture = TextureLevel::fullLiquid;
        tube.defaultRoute = FeedRoute::enteralBolus;
        tube.requiredSidebarFields = base + QStringList {"feed_method", "feed_interval", "formula_type"};
        tube.defaultFeedMethod = QStringLiteral("ng");
        tube.defaultFeedInterval = QStringLiteral("3");
        tube.defaultFormulaType = QStringLiteral("home");

        ModeMeta iv;
        iv.scheduleShape = ScheduleShape::orderedSchedule;
        iv.defaultTexture = TextureLevel::npo;
        iv.defaultRoute = FeedRoute::parenteralSupport;
        iv.requiredSidebarFields = base + QStringList {"feed_method"};
        iv.defaultFeedMethod = QStringLiteral("tpn");
        iv.defaultFeedInterval = QStringLiteral("continuous");
        iv.defaultFormulaType = QStringLiteral("commercial");

        ModeMeta ramadan;
        ramadan.scheduleShape = ScheduleShape::ramadanWindows;
        ramadan.requiredSidebarFields = base + QStringList {"creatinine"};
        ramadan.slots = ramadanSlots();

        return QList<FeedingMode> {
            mode("smart", "Smart Diet Plan", "স্মার্ট ডায়েট প্ল্যান", smart),
            mode("oral", "Oral Meal Plan", "মুখে খাবার পরিকল্পনা", oral),
            mode("tube", "Tube Feeding", "টিউব ফিডিং", tube),
            mode("iv", "IV Nutrition (TPN/PPN)", "শিরায় পুষ্টি", iv),
            mode("ramadan", "Ramadan Diet", "রমজান ডায়েট", ramadan),
        };
    }();
    return modes;
}

} // namespace orvanta
