#pragma once
// What the workspace needs of the clinical scoring tools dialog: opening it with the values the
// doctor entered and the results computed the last time (by tool id), a callback that receives
// both whenever they change, and one that receives a result text the doctor inserts into the
// prescription. The dialog itself comes later; tests serve this with a fake.

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace orvanta {

struct ClinicalToolsEntries
{
    QMap<QString, QVariantMap> inputs; // tool id -> entered values
    QMap<QString, QString> resultTexts; // tool id -> last result text

    bool operator==(const ClinicalToolsEntries &) const = default;
};

class ClinicalToolsLauncher
{
public:
    struct Opening
    {
        ClinicalToolsEntries start;
        std::function<void(ClinicalToolsEntries)> onStateChanged;
        std::function<void(QString resultText)> onInsert;
    };

    virtual ~ClinicalToolsLauncher() = default;
    virtual void open(Opening opening) = 0;
};

} // namespace orvanta
