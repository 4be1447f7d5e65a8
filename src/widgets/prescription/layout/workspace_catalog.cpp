#include "widgets/prescription/layout/workspace_catalog.h"

#include <array>

namespace orvanta::workspace_catalog {

namespace {

struct Entry
{
    const char *key;
    const char *label;
    const char *glyph;
    const char *chip;
};

constexpr std::array<Entry, 14> kEntries{{
    {"chiefComplaint", "Chief Complaint", "healing", "complaint"},
    {"systemicEnquiry", "Important Negative History", "remove_circle_outline", "negativeHistory"},
    {"comorbidities", "Co-morbidities", "medical_information", "history"},
    {"history", "Other History", "history", "history"},
    {"examination", "On Examinations", "favorite_border", "examination"},
    {"diagnosis", "Diagnosis", "assessment", "diagnosis"},
    {"investigation", "Investigation", "science", "investigation"},
    {"plan", "Surgical Plan", "playlist_add_check", "plan"},
    {"otNote", "Operation Notes", "medical_services", "otNote"},
    {"treatmentPlan", "Treatment Plan", "medication", "treatment"},
    {"followUp", "Follow-up", "event", "followUp"},
    {"referral", "Refer To", "people", "referral"},
    {"medicines", "Medicines (Rx)", "add", "medicine"},
    {"advice", "Advice", "lightbulb", "advice"},
}};

const Entry *find(const QString &key)
{
    for (const Entry &e : kEntries)
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

} // namespace

QString label(const QString &key)
{
    const Entry *e = find(key);
    return e ? QString::fromUtf8(e->label) : key;
}

QString tooltip(const QString &key) { return label(key) + QStringLiteral(" — double-click to show sections"); }

QString chipSection(const QString &key)
{
    const Entry *e = find(key);
    return QLatin1String(e ? e->chip : "complaint");
}

QString iconGlyph(const QString &key)
{
    const Entry *e = find(key);
    return QLatin1String(e ? e->glyph : "radio_button_unchecked");
}

const QStringList &ownedSectionKeys()
{
    static const QStringList keys{"chiefComplaint", "systemicEnquiry", "comorbidities", "history", "examination",
                                  "diagnosis",      "investigation",   "plan",          "otNote",  "treatmentPlan",
                                  "followUp",       "medicines",       "advice"};
    return keys;
}

const QStringList &railKeys()
{
    static const QStringList keys = [] {
        QStringList out;
        for (size_t i = 0; i < 12; ++i)
            out.append(QLatin1String(kEntries[i].key));
        return out;
    }();
    return keys;
}

const QHash<QString, bool> &defaultVisibility()
{
    static const QHash<QString, bool> map{
        {"chiefComplaint", true}, {"systemicEnquiry", true}, {"history", false},   {"comorbidities", false},
        {"examination", true},    {"diagnosis", true},       {"investigation", true}, {"reports", true},
        {"plan", true},           {"otNote", true},          {"treatmentPlan", true}, {"riskFactor", true},
        {"medicines", true},      {"advice", true},          {"followUp", true},   {"referral", true},
        {"notes", false},         {"signature", true}};
    return map;
}

const QStringList &defaultLeftOrder()
{
    static const QStringList keys{"chiefComplaint", "systemicEnquiry", "comorbidities", "history",  "examination",
                                  "diagnosis",      "investigation",   "reports",       "plan",     "otNote",
                                  "treatmentPlan",  "riskFactor",      "followUp",      "referral", "notes"};
    return keys;
}

const QStringList &defaultRightOrder()
{
    static const QStringList keys{"medicines", "advice", "signature"};
    return keys;
}

} // namespace orvanta::workspace_catalog
