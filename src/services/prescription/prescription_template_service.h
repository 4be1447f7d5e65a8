#pragma once
// The signed-in doctor's prescription templates: named sets of sections, medicine lines,
// advice and follow-up that he saves from a prescription and applies to a new one. Stored as
// PrescriptionTemplate records in his encrypted box "prescription_templates", key: the
// template's local id (the creation time in milliseconds as decimal digits).
//
// Reads are synchronous and answer empty (none, an empty list, 0) while the doctor's box is
// shut, except searchTemplates with a non-empty query and box(), which fail with
// "PrescriptionTemplateService not initialized. Call init() first.". Writes open the box when
// it is shut and pass every failure on (nobody signed in included). Each operation binds to
// the doctor signed in when it starts. Event loop only.

#include "models/prescription/prescription_template.h"
#include "services/prescription/doctor_box.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionTemplateService
{
public:
    using TemplatePtr = std::shared_ptr<PrescriptionTemplate>;
    using TemplateBox = hoardex::Box<PrescriptionTemplate>;

    struct Deps
    {
        // The doctor's "prescription_templates" box.
        DoctorBox<PrescriptionTemplate> box;
        // The signed-in doctor's id, or nullopt.
        std::function<std::optional<QString>()> doctorId;
        // Local time: new ids, creation and update times.
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit PrescriptionTemplateService(Deps deps);

    // Opens the signed-in doctor's box. Never fails: a failure is logged
    // "❌ PrescriptionTemplateService init failed: <error>" and the next write tries again.
    QCoro::Task<void> init();
    bool isInitialized() const;
    // The doctor's open box; throws when it is shut.
    std::shared_ptr<TemplateBox> box() const;

    // Most used first; equal counts newest first.
    QList<TemplatePtr> getAllTemplates() const;
    int templateCount() const;
    // A blank-trimmed, lower-cased needle found in the name, description or category; a name
    // equal to the needle first, then most used first. An empty query gives getAllTemplates.
    QList<TemplatePtr> searchTemplates(const QString &query) const;
    // The first template, in key order, whose trimmed, lower-cased name is the trimmed,
    // lower-cased `name`; none for a blank name.
    TemplatePtr findExactByName(const QString &name) const;
    // The template stored under `id`, else the one whose server id is `id`.
    TemplatePtr getTemplateById(const QString &id) const;
    // Templates not yet uploaded, in key order.
    QList<TemplatePtr> getUnsyncedTemplates() const;

    // A new template of `content` (its id and follow-up days are set here): unused, not synced,
    // created now. With a follow-up date, its follow-up days are the calendar days from today to
    // that date (followUpDaysFor). Answers it once stored.
    QCoro::Task<TemplatePtr> createTemplate(PrescriptionTemplate::PrescriptionData content,
                                            std::optional<QDateTime> followUpDate = std::nullopt);
    // Stores the template under its id; logs and rethrows a failure.
    QCoro::Task<void> saveTemplate(TemplatePtr t);
    // Sets the update time and stores the template in place.
    QCoro::Task<void> updateTemplate(TemplatePtr t);
    // A copy of every content field, the description and the category of template `id`, under
    // `newName`: unused, not synced, no server id. Throws "Template not found: <id>".
    QCoro::Task<TemplatePtr> cloneTemplate(QString id, QString newName);
    QCoro::Task<void> deleteTemplate(QString id);
    // One more use of template `id` (nothing when there is none), stored in place.
    QCoro::Task<void> incrementUsage(QString id);
    // When template `id` exists: marked synced, the server id kept when not empty, stored.
    QCoro::Task<void> markAsSynced(QString id, std::optional<QString> serverId);

    // Follow-up days of a follow-up date: calendar days from `now`'s date to its date, so that
    // a date at midnight a week ahead is 7 whatever the hour now; none without a date.
    static std::optional<qint64> followUpDaysFor(const std::optional<QDateTime> &followUpDate, const QDateTime &now);
    // Where a template's follow-up days put the follow-up when it is applied at `now`: that many
    // calendar days later; none when there are none or they are not above 0.
    static std::optional<QDateTime> followUpDateFor(const std::optional<qint64> &days, const QDateTime &now);

private:
    std::shared_ptr<TemplateBox> _openedBox() const;
    static TemplatePtr _find(const TemplateBox &box, const QString &id);
    QCoro::Task<std::shared_ptr<TemplateBox>> _ensureBox();
    // The clock in milliseconds, moved on past any id already taken.
    QString _newId(const TemplateBox &box) const;
    static QCoro::Task<void> _store(std::shared_ptr<TemplateBox> box, TemplatePtr t);

    Deps _deps;
};

} // namespace orvanta
