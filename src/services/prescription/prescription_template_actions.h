#pragma once
// What the workspace does with prescription templates: apply one (it replaces the clinical
// sections, medicines and advice, and sets referral and follow-up when the template has them),
// capture the workspace as a new template or onto an existing one, and delete one.
//
// Follow-up days are calendar days both ways: a follow-up at midnight seven days ahead is
// captured as 7 and applied as the date seven days on.
//
// Store failures are answered as a result with the error text (never thrown); the workspace
// is then unchanged. Event loop only.

#include "models/prescription/prescription_template.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

class PrescriptionTemplateService;
class PrescriptionWorkspaceState;

class PrescriptionTemplateActions
{
public:
    using TemplatePtr = std::shared_ptr<PrescriptionTemplate>;

    static inline const QString kNameFirst = QStringLiteral("Type a template name first");
    static inline const QString kNoMatch = QStringLiteral("No template matches that name — use + to create");

    struct Deps
    {
        PrescriptionTemplateService *templates = nullptr;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    struct Result
    {
        bool ok = false;
        QString message;
        // Create: the template of that name that the doctor may overwrite instead.
        TemplatePtr existing;
    };

    explicit PrescriptionTemplateActions(Deps deps);

    // A template whose medicines cannot be read applies everything else with an empty
    // medicine list and a warning as the result's message.
    Result apply(PrescriptionWorkspaceState &state, const PrescriptionTemplate &t) const;
    // Copies the workspace onto `t` (ids, name, usage and times untouched).
    void captureOnto(PrescriptionTemplate &t, const PrescriptionWorkspaceState &state) const;
    // Saves the workspace as template `name` (trimmed); when one of that name exists (any
    // case) nothing is stored and `existing` names it, for the overwrite banner.
    QCoro::Task<Result> create(QPointer<PrescriptionWorkspaceState> state, QString name);
    // The overwrite banner's Save: captures, marks for upload, stores.
    QCoro::Task<Result> overwrite(QPointer<PrescriptionWorkspaceState> state, TemplatePtr t);
    QCoro::Task<Result> remove(TemplatePtr t);
    // The update action: the template of that name, or a message.
    Result findForUpdate(const QString &name) const;

private:
    Deps _deps;
};

} // namespace orvanta
