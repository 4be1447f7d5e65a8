#include "services/medicine/generic_key_resolver.h"

#include "models/medicine/schedules/schedule_factory.h"

#include <QList>
#include <QRegularExpression>

namespace orvanta {

namespace {

const QList<QRegularExpression> &saltPatterns()
{
    static const QList<QRegularExpression> patterns = [] {
        const char *const words[] = {
            "hydrochloride",
            "sodium",
            "potassium",
            "calcium",
            "magnesium",
            "sulfate",
            "sulphate",
            "besylate",
            "maleate",
            "mesylate",
            "malate",
            "fumarate",
            "tartrate",
            "phosphate",
            "acetate",
            "succinate",
            "oxalate",
            "gluconate",
            "lactate",
            "citrate",
            "carbonate",
            "bicarbonate",
            "chloride",
            "bromide",
            "iodide",
            "nitrate",
            "nitrite",
            "stearate",
            "oleate",
            "palmitate",
            "decanoate",
            "undecanoate",
            "trihydrate",
            "dihydrate",
            "monohydrate",
            "anhydrous",
            "hemihydrate",
            "sesquihydrate",
            "hexahydrate",
            "dihydrochloride",
            "trisodium",
            "disodium",
            "dipotassium",
            "tricalcium",
            "dicalcium",
            "monosodium",
            "monopotassium",
            "hemisulfate",
            "hemisulphate",
            "hcl",
            "bp",
            "usp",
            "ip",
        };
        QList<QRegularExpression> out;
        for (const char *w : words)
            out.append(QRegularExpression(QStringLiteral("\\s+%1(?=\\s|$)").arg(QLatin1String(w)),
                                          QRegularExpression::CaseInsensitiveOption));
        return out;
    }();
    return patterns;
}

const QList<QRegularExpression> &releasePatterns()
{
    static const QList<QRegularExpression> patterns = [] {
        const char *const words[] = {"sr", "mr", "xr", "cr", "er", "la", "retard", "depot", "xl", "tr", "od"};
        QList<QRegularExpression> out;
        for (const char *w : words)
            out.append(QRegularExpression(QStringLiteral("\\s+%1$").arg(QLatin1String(w)),
                                          QRegularExpression::CaseInsensitiveOption));
        return out;
    }();
    return patterns;
}

} // namespace

QString GenericKeyResolver::normalize(const QString &genericName)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString s = genericName.toLower().trimmed();
    for (const QRegularExpression &p : saltPatterns())
        s = s.replace(p, QStringLiteral(" ")).trimmed();
    for (const QRegularExpression &p : releasePatterns())
        s = s.replace(p, QString()).trimmed();
    return s.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString GenericKeyResolver::keyFor(const QString &genericName, const QString &form)
{
    return normalize(genericName) + QLatin1Char('|') + ScheduleFactory::getScheduleTypeFromFormCode(form);
}

} // namespace orvanta
