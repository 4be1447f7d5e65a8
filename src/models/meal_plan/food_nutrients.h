#pragma once
// The small records of the nested food form shared by the Ramadan food and recipe catalogues.
// Every member has a default, so an empty object reads as defaults; a present value of the
// wrong kind throws FormatError. There is no writer for this form.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

struct LocalizedText
{
    QString en {};
    QString bn {};
    static LocalizedText fromJson(const QJsonObject &json);
};

struct ServingInfo
{
    double sizeG = 0;
    QString unitEn {};
    QString unitBn {};
    static ServingInfo fromJson(const QJsonObject &json);
};

// Per serving.
struct Macronutrients
{
    double calories = 0;
    double protein = 0;
    double carbs = 0;
    double fat = 0;
    double fiber = 0;
    static Macronutrients fromJson(const QJsonObject &json);
};

// Per serving, mg. "purine_level" is checked to be an integer but not kept.
struct Micronutrients
{
    double potassiumMg = 0;
    double phosphorusMg = 0;
    double sodiumMg = 0;
    static Micronutrients fromJson(const QJsonObject &json);
};

// "pral" is checked to be a number but not kept.
struct ClinicalIndices
{
    double glycemicIndex = 0;
    double glycemicLoad = 0;
    static ClinicalIndices fromJson(const QJsonObject &json);
};

// "water_yield_ml" (number) and "satiety_score" (integer) are checked but not kept.
struct RamadanMetrics
{
    QStringList bestFor {};  // meal names such as "iftar"
    qint64 thirstTrigger = 0;
    static RamadanMetrics fromJson(const QJsonObject &json);
};

namespace nested_food {
// The object under `key`; an absent or null one reads as empty, another kind throws.
QJsonObject object(const QJsonObject &json, const char *key, const char *record);
} // namespace nested_food

} // namespace orvanta
