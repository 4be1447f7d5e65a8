#include "models/investigation/investigation_name_matcher.h"

#include <array>
#include <initializer_list>

#include <QStringList>

namespace orvanta {

namespace {

struct AnalyteGroup
{
    // Names of the test itself.
    std::initializer_list<const char *> names;
    // Analytes reported as part of it.
    std::initializer_list<const char *> members;
};

// Words are matched as whole words of the normalised name.
const std::array<AnalyteGroup, 11> kGroups {{
    {{"blood sugar", "blood glucose", "glucose", "fbs", "rbs", "ppbs", "2habf", "fasting sugar", "random sugar"},
     {"fasting", "random", "post prandial"}},
    {{"cbc", "complete blood count", "blood count", "hemogram", "haemogram", "fbc"},
     {"hemoglobin", "haemoglobin", "hb", "wbc", "rbc", "platelet", "platelets", "neutrophil", "neutrophils",
      "lymphocyte", "lymphocytes", "esr", "hematocrit", "haematocrit", "pcv", "mcv", "mch", "mchc"}},
    {{"lipid profile", "lipid", "lipids", "fasting lipid profile"},
     {"cholesterol", "total cholesterol", "triglyceride", "triglycerides", "tg", "hdl", "ldl", "vldl"}},
    {{"usg", "ultrasound", "ultrasonogram", "ultrasonography", "sonography"}, {}},
    {{"x ray", "xray", "cxr", "radiograph"}, {}},
    {{"echo", "echocardiography", "echocardiogram"}, {"ejection fraction", "lvef"}},
    {{"lft", "liver function", "liver function test", "liver function tests"},
     {"alt", "sgpt", "ast", "sgot", "bilirubin", "alkaline phosphatase", "alp", "albumin", "ggt"}},
    {{"rft", "kft", "renal function", "renal function test", "kidney function"},
     {"creatinine", "urea", "bun", "egfr", "uric acid", "sodium", "potassium", "electrolytes"}},
    {{"hba1c", "glycated hemoglobin", "glycosylated hemoglobin", "glycated haemoglobin", "a1c"}, {}},
    {{"ecg", "ekg", "electrocardiogram"}, {}},
    {{"fibroscan", "elastography", "liver elastography"}, {"lsm", "cap", "liver stiffness"}},
}};

bool containsWords(const QString &name, const char *phrase)
{
    const QString p = QString::fromLatin1(phrase);
    return QString(u' ' + name + u' ').contains(QString(u' ' + p + u' '));
}

bool inList(const QString &name, std::initializer_list<const char *> phrases)
{
    for (const char *p : phrases)
        if (containsWords(name, p))
            return true;
    return false;
}

bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF);
}

bool sameOrContained(const QString &a, const QString &b)
{
    return a == b || a.contains(b) || b.contains(a);
}

} // namespace

QString InvestigationNameMatcher::normalize(const QString &name)
{
    const QString s = name.trimmed().toLower();
    qsizetype start = 0;
    while (start < s.size()) {
        const QChar c = s[start];
        if (c == QChar(0x2022) || c == u'-' || c == u'*' || c == u'.' || c == u')' || c.isDigit() || c.isSpace())
            ++start;
        else
            break;
    }
    QString out;
    bool inRun = false;
    for (qsizetype i = start; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isNameChar(c)) {
            out.append(c);
            inRun = false;
        } else if (!inRun) {
            out.append(u' ');
            inRun = true;
        }
    }
    return out.trimmed();
}

bool InvestigationNameMatcher::matches(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const QString na = normalize(a.value_or(QString()));
    const QString nb = normalize(b.value_or(QString()));
    if (na.isEmpty() || nb.isEmpty())
        return false;
    if (sameOrContained(na, nb))
        return true;
    for (const AnalyteGroup &g : kGroups)
        if (inList(na, g.names) && inList(nb, g.names))
            return true;
    return false;
}

bool InvestigationNameMatcher::parameterBelongsTo(const QString &parameterName, const QString &testName)
{
    const QString param = normalize(parameterName);
    const QString test = normalize(testName);
    if (param.isEmpty() || test.isEmpty())
        return false;
    if (sameOrContained(param, test))
        return true;
    for (const AnalyteGroup &g : kGroups)
        if (inList(test, g.names) && (inList(param, g.members) || inList(param, g.names)))
            return true;
    return false;
}

} // namespace orvanta
