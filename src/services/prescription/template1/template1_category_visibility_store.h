#pragma once
// Which template-1 categories the doctor keeps, per section: nothing stored means every
// category; otherwise a non-empty, ordered set of catalogue ids, stored per doctor under
// "t1_cat_vis_v1_<storage name>" as a JSON array. Loading runs two one-off migrations per
// doctor (the examination tabs and the older history tab switches).
//
// The sets belong to the doctor they were read for: after another doctor signs in the reads
// take his sets afresh, and the next ensureLoaded runs his migrations. Unreadable records count
// as absent and are left as stored. Event loop thread only. The dependencies outlive the store.

#include "services/prescription/template1/template1_clinical_catalog.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class ExaminationSections;
class Preferences;

class Template1CategoryVisibilityStore
{
public:
    struct Deps
    {
        Preferences &prefs;
        // The signed-in doctor's key for a bare preference key.
        std::function<QString(const QString &bareKey)> scopedKey;
        const Template1ClinicalCatalog &catalog;
        ExaminationSections &examinationSections;
    };
    explicit Template1CategoryVisibilityStore(Deps deps);

    // Migrations (once per doctor), then the sets. Does nothing when already loaded for the
    // doctor signed in now.
    QCoro::Task<void> ensureLoaded();

    bool isEnabled(Template1SectionKey section, const QString &id);
    // The section's catalogue ids in catalogue order, only those enabled.
    QStringList enabledOrdered(Template1SectionKey section);
    // The last enabled category of a section cannot be disabled (nothing changes).
    QCoro::Task<bool> setCategoryEnabled(Template1SectionKey section, QString id, bool enabled);
    // Keeps the catalogue ids among `ids`, in their order; none left: nothing changes.
    bool setEnabled(Template1SectionKey section, const QStringList &ids);
    // Forgets the section's set: every category enabled again.
    bool enableAll(Template1SectionKey section);

private:
    QString key(const QString &bare) const;
    QString doctor() const;
    // The sets of the doctor signed in now, read afresh after a doctor change.
    void syncDoctor();
    void readSets();
    QCoro::Task<void> migrateExamination();
    void migrateHistory();
    std::optional<QStringList> setOf(Template1SectionKey section);

    Deps _deps;
    std::optional<QString> _setsFor;
    std::optional<QString> _loadedFor;
    QHash<Template1SectionKey, QStringList> _sets;
};

} // namespace orvanta
