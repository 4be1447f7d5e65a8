#pragma once
// The signed-in doctor's prescription templates in the encrypted per-doctor box
// "prescription_templates", keyed by template id. What the template sync needs: the
// unsynced templates, lookup by id or server id, saving and marking synced.
//
// Reads answer empty (none, an empty list) while the box is not open; writes fail with the
// engine's error then. Nothing opens a box without a signed-in doctor. One per process,
// owned by the composition root; event loop thread only.

#include "hoardex/box/box.h"
#include "models/prescription/prescription_template.h"
#include "services/database/store_deps.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionTemplateService
{
public:
    explicit PrescriptionTemplateService(StoreDeps deps) : _deps(std::move(deps)) {}
    PrescriptionTemplateService(const PrescriptionTemplateService &) = delete;
    PrescriptionTemplateService &operator=(const PrescriptionTemplateService &) = delete;

    // Opens the doctor's box (registering the record adapter when needed). A failure, no
    // signed-in doctor included, is logged "❌ PrescriptionTemplateService init failed: ",
    // never thrown.
    QCoro::Task<void> init();
    // The signed-in doctor's box is open.
    bool isInitialized() const;

    // The template stored under `id`, else the one whose server id is `id`, else none.
    std::shared_ptr<PrescriptionTemplate> getTemplateById(const QString &id) const;
    // Templates not marked synced, in key order.
    QList<std::shared_ptr<PrescriptionTemplate>> getUnsyncedTemplates() const;
    // Every template, in key order.
    QList<std::shared_ptr<PrescriptionTemplate>> getAllTemplates() const;
    // Stores the template under its id; rethrows a failure.
    QCoro::Task<void> saveTemplate(std::shared_ptr<PrescriptionTemplate> t);
    // When the template exists: synced, the server id kept when not empty, saved.
    QCoro::Task<void> markAsSynced(QString templateId, std::optional<QString> serverId);

private:
    using TemplateBox = hoardex::Box<PrescriptionTemplate>;
    std::optional<QString> boxName() const;
    std::shared_ptr<TemplateBox> openBoxOrNull() const;
    std::shared_ptr<TemplateBox> requireBox() const;

    StoreDeps _deps;
};

} // namespace orvanta
