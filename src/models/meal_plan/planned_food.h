#pragma once
// One food placed in a meal slot: its amount, its energy and nutrients per unit, and the
// flags the planner judges it by. A value: changes make a new item through copyWith.

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

struct FoodItem;

struct PlannedFood
{
    QString foodId {};
    QString nameEn {};
    QString nameBn {};
    double quantity = 1;
    QString unitEn = QStringLiteral("1 serving");
    QString unitBn = QStringLiteral("১ পরিবেশন");
    double kcalPerUnit = 0;
    double proteinPerUnit = 0;
    double carbsPerUnit = 0;
    double fatPerUnit = 0;
    bool isCustom = false;
    bool mealTypeMismatch = false;
    bool incompleteMacros = false;
    std::optional<QString> seasonalNote {};
    std::optional<QString> note {};
    // Per unit, mg; none means unknown, which is not the same as zero.
    std::optional<double> sodiumMgPerUnit {};
    std::optional<double> potassiumMgPerUnit {};
    std::optional<double> phosphorusMgPerUnit {};
    std::optional<double> purineMgPerUnit {};
    std::optional<double> ironMgPerUnit {};
    std::optional<double> calciumMgPerUnit {};
    std::optional<double> glycemicIndex {};
    std::optional<double> glycemicLoad {};
    // "bhuna_tsp_oil" and "boiled_drained" change kcal and potassium; "catalog" (the
    // catalogue's own preparation) is never written; other values are carried unchanged.
    std::optional<QString> preparation {};
    std::optional<double> oilTsp {};
    QString nutrientProvenance = QStringLiteral("unknown");
    QStringList estimatedFields {};

    struct FromFoodOptions
    {
        bool mealTypeMismatch = false;
        std::optional<double> oilTsp {};
        std::optional<QString> preparation {};
        std::optional<QString> seasonalNote {};
    };
    // An item of `quantity` units of a catalogue food; "incomplete_macros" when none of its
    // protein, carbohydrate and fat is positive.
    static PlannedFood fromFood(const FoodItem &food, double quantity, const FromFoodOptions &options);
    static PlannedFood fromFood(const FoodItem &food, double quantity);

    struct Changes
    {
        std::optional<double> quantity {};
        std::optional<bool> mealTypeMismatch {};
    };
    // Every other field is kept, the note included.
    PlannedFood copyWith(const Changes &changes) const;

    // Energy of the item: per-unit energy times quantity, plus 40 kcal per teaspoon of oil
    // (at least one) for "bhuna_tsp_oil" unless the catalogue food is itself fried. The oil
    // does not scale with the quantity.
    double kcal() const;
    // The amount of "sodium", "potassium", "phosphorus", "purine", "iron" or "calcium" for the
    // quantity; none when unknown or for any other name. Boiling and draining keeps 60 % of
    // the potassium.
    std::optional<double> nutrientFor(const QString &nutrient) const;
    bool isUnverifiableFor(const QString &nutrient) const { return !nutrientFor(nutrient).has_value(); }

    // "1.5 × 1 cup"; portionBn writes the quantity in Bangla digits with the Bangla unit.
    QString portionEn() const;
    QString portionBn() const;
    // A whole quantity as an integer, any other with at most two decimals ("1.5", "0.25").
    static QString formatQty(double quantity);

    // Throws FormatError when a number or the estimated-field list is of the wrong kind.
    static PlannedFood fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace orvanta
