#pragma once
// A way of feeding the meal planner makes plans for (smart diet, oral meals, tube, IV,
// Ramadan): the mode, its description and its slots, with their JSON form and the built-in
// modes used when the data file cannot be read.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/meal_plan/meal_slot.h"
#include "models/meal_plan/nutrition_enums.h"

namespace orvanta {

enum class ScheduleShape { fiveMealSlots, ramadanWindows, orderedSchedule };

// "five_meal_slots", "ramadan_windows", "ordered_schedule".
QString scheduleShapeWire(ScheduleShape shape);
// Any other text, or none, gives fiveMealSlots.
ScheduleShape scheduleShapeFromWire(const std::optional<QString> &wire);

struct ModeSlotSpec
{
    QString id {};
    QString labelEn {};
    QString labelBn {};
    std::optional<MealSlot> mealSlot {};  // none for slots outside the five meal slots
    std::optional<QString> defaultClockTime {};  // "18:30"

    // A missing id reads as "null", a missing English label as the id; an empty "meal_slot"
    // gives none and an unknown one breakfast. Never throws.
    static ModeSlotSpec fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct ModeMeta
{
    ScheduleShape scheduleShape = ScheduleShape::fiveMealSlots;
    TextureLevel defaultTexture = TextureLevel::regular;
    FeedRoute defaultRoute = FeedRoute::oral;
    QStringList requiredSidebarFields {};
    QList<ModeSlotSpec> slots {};
    std::optional<QString> defaultFeedMethod {};    // "ng", "peg", "tpn", "ppn"
    std::optional<QString> defaultFeedInterval {};  // "3", "continuous"
    std::optional<QString> defaultFormulaType {};   // "home", "commercial"

    // Unknown shapes, textures and routes fall back to their defaults and a "slots" that is
    // no list gives none; only a "required_sidebar_fields" that is no list throws FormatError.
    static ModeMeta fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct FeedingMode
{
    QString id {};
    QString nameEn {};
    QString nameBn {};
    ModeMeta meta {};
    std::optional<QString> guidelineRef {};
    QString rationaleEn {};
    QString rationaleBn {};

    // Throws FormatError when "meta" is neither an object nor missing, or the description
    // throws. Ids are not checked here: a mode without one gets "null".
    static FeedingMode fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // "smart", "oral", "tube", "iv", "ramadan", in that order.
    static const QList<FeedingMode> &builtIn();
};

} // namespace orvanta
