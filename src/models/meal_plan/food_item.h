#pragma once
// One food of the general food catalogue, in its flat snake_case JSON form. The built-in list,
// the extension data file, the doctor's custom foods (box "custom_foods") and the food
// repository export all hold this form; a planned food of a meal plan is made from it.
// Quantities are per unit: one `unitEn` portion of `unitGrams` grams.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

enum class FoodCategory { rice, bread, pulse, fish, meat, egg, vegetable, snack, dairy, beverage, fruit, dessert, other };

// The category's name, which is its wire text.
QString foodCategoryName(FoodCategory category);
// The category whose name equals the text exactly (case-sensitive); `other` for any other
// text and for none.
FoodCategory foodCategoryFromString(const std::optional<QString> &text);

// Which meals a food suits.
struct MealTags
{
    bool breakfast = true;
    bool lunch = true;
    bool dinner = true;
    bool snack = true;

    // A meal is allowed only when its key holds true: a present object with a missing key
    // forbids that meal.
    static MealTags fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// A household portion offered when the food is chosen.
struct CommonPortion
{
    QString descEn {};
    QString descBn {};
    double qty = 1;  // units of the food

    // Throws FormatError when "qty" is not a number.
    static CommonPortion fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct FoodItem
{
    QString id {};
    QString nameEn {};
    QString nameBn {};
    FoodCategory category = FoodCategory::other;
    double caloriesPerUnit = 0;
    QString unitEn = QStringLiteral("1 serving");
    QString unitBn = QStringLiteral("১ পরিবেশন");
    double unitGrams = 100;
    double proteinG = 0;
    double carbsG = 0;
    double fatG = 0;
    double fiberG = 0;
    MealTags mealTags {};
    bool isCustom = false;
    std::optional<QString> createdBy {};
    QString availability = QStringLiteral("year-round");
    QList<int> seasonMonths {};
    QList<CommonPortion> commonPortions {};
    std::optional<QString> recipeId {};
    std::optional<QString> notes {};
    QStringList contraindications {};
    QStringList dietaryTags {};
    bool deprecated = false;
    std::optional<double> sodiumMg {};
    std::optional<double> potassiumMg {};
    std::optional<double> phosphorusMg {};
    std::optional<double> purineMg {};
    std::optional<double> calciumMg {};
    std::optional<double> ironMg {};
    std::optional<double> glycemicIndex {};
    std::optional<double> glycemicLoad {};
    QString nutrientProvenance = QStringLiteral("unknown");
    QStringList estimatedFields {};

    // Texts are taken in the text form of any value; numbers, lists and "meal_tags" must be of
    // their kind or the whole item throws FormatError (callers skip such an item).
    static FoodItem fromJson(const QJsonObject &json);
    // Always writes the identity, unit, macro, meal-tag, custom and availability keys; every
    // other key only when it differs from its default. Never writes "unit".
    QJsonObject toJson() const;

    // A copy taking the new custom flag when one is given.
    FoodItem copyWith(std::optional<bool> isCustom = std::nullopt) const;

    // Availability exactly "seasonal" with at least one month.
    bool isSeasonal() const;
    // Month 1..12; a food that is not seasonal is always in season.
    bool inSeason(int month) const;
};

} // namespace orvanta
