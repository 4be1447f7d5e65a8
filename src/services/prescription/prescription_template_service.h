#pragma once
// The signed-in doctor's prescription templates in the encrypted per-doctor box
// "prescription_templates", keyed by template id. What the template sync needs: the
// unsynced templates, lookup by id or server id, saving and marking synced.
//
// Reads answer empty (none, an empty list) while the box is not open; writes fail with the
// engine's error then. Nothing opens a box without a signed-in doctor. Static members only;
// event loop thread only.

#include "models/prescription/prescription_template.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionTemplateService
{
public:
    PrescriptionTemplateService() = delete;

    // Opens the doctor's box (registering the record adapter when needed). A failure, no
    // signed-in doctor included, is logged "❌ PrescriptionTemplateService init failed: ",
    // never thrown.
    static QCoro::Task<void> init();
    // The signed-in doctor's box is open.
    static bool isInitialized();

    // The template stored under `id`, else the one whose server id is `id`, else none.
    static std::shared_ptr<PrescriptionTemplate> getTemplateById(const QString &id);
    // Templates not marked synced, in key order.
    static QList<std::shared_ptr<PrescriptionTemplate>> getUnsyncedTemplates();
    // Every template, in key order.
    static QList<std::shared_ptr<PrescriptionTemplate>> getAllTemplates();
    // Stores the template under its id; rethrows a failure.
    static QCoro::Task<void> saveTemplate(std::shared_ptr<PrescriptionTemplate> t);
    // When the template exists: synced, the server id kept when not empty, saved.
    static QCoro::Task<void> markAsSynced(QString templateId, std::optional<QString> serverId);
};

} // namespace orvanta
