#pragma once
// The fixed quick examination catalogue: ten body systems, their sections and findings, in
// the order in which the grid shows them and the examination text prints them.
//
// Header-only on purpose: the data folder is not built into a library of its own, and every
// reader needs only these few lookups.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

struct QuickExamQualifier
{
    QString label;
    // One option per qualifier can be chosen.
    QStringList options;
};

struct QuickExamItem
{
    QString label;
    // The finding states a normal result.
    bool normal = false;
    // Set when the finding belongs to a system tab of the examination workspace; such a
    // finding is recorded there, never as a quick examination mark.
    std::optional<QString> bindingKey;
    QList<QuickExamQualifier> qualifiers;
};

struct QuickExamSection
{
    QString id;
    QString label;
    QList<QuickExamItem> items;
};

struct QuickExamSystem
{
    QString id;
    QString label;
    QList<QuickExamSection> sections;
};

class QuickExamCatalog
{
public:
    // "<system>|<section>|<label>", nothing trimmed or lower-cased.
    static QString markId(const QString &systemId, const QString &sectionId, const QString &label)
    {
        return systemId + QLatin1Char('|') + sectionId + QLatin1Char('|') + label;
    }

    // The ten systems in catalogue order.
    static const QList<QuickExamSystem> &systems()
    {
        static const QList<QuickExamSystem> all = build();
        return all;
    }

    // The system with exactly this id, or null.
    static const QuickExamSystem *systemFor(const QString &systemId)
    {
        for (const QuickExamSystem &s : systems()) {
            if (s.id == systemId)
                return &s;
        }
        return nullptr;
    }

private:
    static QuickExamItem normal(const char *label, const char *bindingKey = nullptr)
    {
        QuickExamItem item{QString::fromUtf8(label), true, std::nullopt, {}};
        if (bindingKey)
            item.bindingKey = QString::fromUtf8(bindingKey);
        return item;
    }
    static QuickExamItem finding(const char *label, QList<QuickExamQualifier> qualifiers = {})
    {
        return QuickExamItem{QString::fromUtf8(label), false, std::nullopt, std::move(qualifiers)};
    }
    static QuickExamQualifier qualifier(const char *label, QStringList options)
    {
        return QuickExamQualifier{QString::fromUtf8(label), std::move(options)};
    }

    static QList<QuickExamSystem> build()
    {
        const QuickExamQualifier side = qualifier("Side", {"Left", "Right", "Bilateral"});
        return {
            {"general", "General",
             {{"app", "General appearance",
               {normal("Alert & oriented"), finding("Ill-looking"),
                finding("Pallor", {qualifier("Site", {"Conjunctiva", "Palms", "Mucosa"}),
                                   qualifier("Severity", {"Mild", "Moderate", "Severe"})}),
                finding("Icterus", {qualifier("Site", {"Sclera", "Skin"})}),
                finding("Cyanosis", {qualifier("Type", {"Central", "Peripheral"})})}},
              {"hyd", "Hydration",
               {normal("Well hydrated", "dehydration"), finding("Dry mucosa"), finding("Reduced skin turgor"),
                normal("Moist mucous membranes")}},
              {"nodes", "Lymph nodes",
               {normal("No lymphadenopathy"),
                finding("Lymphadenopathy",
                        {qualifier("Site", {"Cervical", "Axillary", "Inguinal", "Generalised"})})}}}},
            {"cvs", "Cardiovascular",
             {{"pulse", "Pulse",
               {normal("Regular rhythm"), finding("Irregular rhythm"), finding("Weak peripheral pulses")}},
              {"heart", "Heart sounds",
               {normal("S1 S2 normal"),
                finding("Murmur", {qualifier("Timing", {"Systolic", "Diastolic"}),
                                   qualifier("Area", {"Mitral", "Aortic", "Pulmonary", "Tricuspid"})}),
                finding("Gallop")}},
              {"jvp", "Neck veins", {normal("JVP not raised"), finding("JVP raised")}}}},
            {"resp", "Respiratory",
             {{"chest", "Chest",
               {normal("Chest clear"), finding("Wheeze", {side}),
                finding("Crackles", {side, qualifier("Zone", {"Basal", "Mid", "Apical"})}),
                finding("Reduced air entry", {side})}},
              {"effort", "Breathing effort",
               {normal("No respiratory distress"), finding("Tachypnoea"), finding("Use of accessory muscles")}}}},
            {"abd", "Abdomen",
             {{"insp", "Inspection", {normal("Flat abdomen"), finding("Distended"), finding("Visible peristalsis")}},
              {"palp", "Palpation",
               {normal("Soft, non-tender"),
                finding("Tenderness", {qualifier("Region", {"Epigastric", "RUQ", "LUQ", "RIF", "LIF", "Suprapubic",
                                                            "Generalised"})}),
                finding("Guarding"), finding("Hepatomegaly"), finding("Splenomegaly")}},
              {"bowel", "Bowel sounds",
               {normal("Bowel sounds normal"), finding("Bowel sounds absent"),
                finding("Bowel sounds exaggerated")}}}},
            {"cns", "Nervous system",
             {{"higher", "Higher functions", {normal("GCS 15/15", "gcs"), finding("Confused"), finding("Drowsy")}},
              {"motor", "Motor",
               {normal("Power normal in all limbs"),
                finding("Weakness", {side, qualifier("Limb", {"Upper", "Lower"})})}},
              {"signs", "Meningeal signs",
               {normal("No neck stiffness"), finding("Neck stiffness"), finding("Kernig's sign positive")}}}},
            {"msk", "Musculoskeletal",
             {{"joints", "Joints",
               {normal("No joint swelling"),
                finding("Joint swelling", {qualifier("Site", {"Knee", "Ankle", "Wrist", "Small joints of hands"})}),
                finding("Joint tenderness"), finding("Restricted movement")}},
              {"spine", "Spine", {normal("Spine normal"), finding("Spinal tenderness"), finding("Deformity")}}}},
            {"skin", "Skin",
             {{"general", "General", {normal("Skin normal"), finding("Dry skin"), finding("Pruritic")}},
              {"lesions", "Lesions",
               {finding("Rash", {qualifier("Type", {"Macular", "Papular", "Vesicular", "Pustular"})}),
                finding("Ulcer"), finding("Scar")}}}},
            {"ent", "ENT",
             {{"throat", "Throat",
               {normal("Throat normal"), finding("Congested pharynx"),
                finding("Enlarged tonsils", {qualifier("Grade", {"I", "II", "III", "IV"})})}},
              {"ear", "Ear", {normal("Ears normal"), finding("Wax"), finding("Discharge", {side}),
                              finding("Perforated drum")}},
              {"nose", "Nose", {normal("Nose normal"), finding("Nasal congestion"), finding("Deviated septum")}}}},
            {"eye", "Eyes",
             {{"eyes", "Eyes",
               {normal("Eyes normal"), finding("Conjunctival congestion"), finding("Discharge"),
                finding("Pupils unequal")}}}},
            {"gu", "Genitourinary",
             {{"renal", "Renal angle", {normal("No renal angle tenderness"), finding("Renal angle tenderness", {side})}},
              {"bladder", "Bladder", {normal("Bladder not palpable"), finding("Palpable bladder")}}}},
        };
    }
};

} // namespace orvanta
