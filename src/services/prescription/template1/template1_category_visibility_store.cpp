#include "services/prescription/template1/template1_category_visibility_store.h"

#include "services/clinical/examination_sections_service.h"
#include "services/config/preferences.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

const char *const kExamMigrated = "t1_cat_vis_exam_migrated_v1";
const char *const kHistoryMigrated = "t1_cat_vis_history_migrated_v1";

QString recordKey(Template1SectionKey section) { return QStringLiteral("t1_cat_vis_v1_") + storageName(section); }

QString encode(const QStringList &ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

} // namespace

Template1CategoryVisibilityStore::Template1CategoryVisibilityStore(Deps deps) : _deps(std::move(deps)) {}

QString Template1CategoryVisibilityStore::key(const QString &bare) const
{
    return _deps.scopedKey ? _deps.scopedKey(bare) : bare;
}

QString Template1CategoryVisibilityStore::doctor() const { return key(QString()); }

void Template1CategoryVisibilityStore::syncDoctor()
{
    if (_setsFor != doctor())
        readSets();
}

void Template1CategoryVisibilityStore::readSets()
{
    _sets.clear();
    for (const Template1SectionKey section : allTemplate1Sections()) {
        const QString text = _deps.prefs.getString(key(recordKey(section))).value_or(QString());
        if (text.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (!doc.isArray())
            continue;
        const QStringList catalogue = _deps.catalog.allIds(section);
        QStringList kept;
        for (const QJsonValue &v : doc.array()) {
            if (v.isString() && catalogue.contains(v.toString()) && !kept.contains(v.toString()))
                kept.append(v.toString());
        }
        if (!kept.isEmpty())
            _sets.insert(section, kept);
    }
    _setsFor = doctor();
}

QCoro::Task<void> Template1CategoryVisibilityStore::ensureLoaded()
{
    const QString forDoctor = doctor();
    if (_loadedFor == forDoctor)
        co_return;
    co_await migrateExamination();
    // The doctor may have changed while the examination tabs were read: his own turn comes.
    if (doctor() != forDoctor)
        co_return;
    migrateHistory();
    readSets();
    _loadedFor = forDoctor;
    qDebug().noquote() << "Template1CategoryVisibilityStore.ensureLoaded:" << _sets.size() << "sections with a set";
}

QCoro::Task<void> Template1CategoryVisibilityStore::migrateExamination()
{
    const QString doneKey = key(QLatin1String(kExamMigrated));
    if (_deps.prefs.getBool(doneKey).value_or(false))
        co_return;
    const QString record = key(recordKey(Template1SectionKey::examination));
    if (!_deps.prefs.containsKey(record)) {
        try {
            QStringList wanted{QStringLiteral("quick_exam"), QStringLiteral("custom_hub")};
            wanted += co_await _deps.examinationSections.getQuickAccessSections();
            wanted += co_await _deps.examinationSections.getExtraPopupTabs();
            QStringList kept;
            const QStringList catalogue = _deps.catalog.allIds(Template1SectionKey::examination);
            for (const QString &id : wanted) {
                if (catalogue.contains(id) && !kept.contains(id))
                    kept.append(id);
            }
            if (!kept.isEmpty())
                _deps.prefs.setString(record, encode(kept));
        } catch (const std::exception &e) {
            qWarning().noquote() << "Template1CategoryVisibilityStore.migrateExamination: skipped:" << e.what();
        }
    }
    _deps.prefs.setBool(doneKey, true);
}

void Template1CategoryVisibilityStore::migrateHistory()
{
    const QString doneKey = key(QLatin1String(kHistoryMigrated));
    if (_deps.prefs.getBool(doneKey).value_or(false))
        return;
    const QString record = key(recordKey(Template1SectionKey::history));
    if (!_deps.prefs.containsKey(record)) {
        QStringList ids{QStringLiteral("general"),  QStringLiteral("drug"),        QStringLiteral("personal"),
                        QStringLiteral("family"),   QStringLiteral("surgical"),    QStringLiteral("menstrual"),
                        QStringLiteral("obsGynae"), QStringLiteral("occupational")};
        const auto tab = [this](const char *name) {
            return _deps.prefs.getBool(key(QStringLiteral("history_tab_") + QLatin1String(name)));
        };
        if (tab("allergy").value_or(true))
            ids.append(QStringLiteral("allergy"));
        for (const char *name : {"sexual", "travel", "oncologic"}) {
            if (tab(name).value_or(false))
                ids.append(QLatin1String(name));
        }
        _deps.prefs.setString(record, encode(ids));
    }
    _deps.prefs.setBool(doneKey, true);
}

std::optional<QStringList> Template1CategoryVisibilityStore::setOf(Template1SectionKey section)
{
    syncDoctor();
    const auto it = _sets.constFind(section);
    return it == _sets.cend() ? std::nullopt : std::optional<QStringList>(*it);
}

bool Template1CategoryVisibilityStore::isEnabled(Template1SectionKey section, const QString &id)
{
    const auto set = setOf(section);
    return !set || set->contains(id);
}

QStringList Template1CategoryVisibilityStore::enabledOrdered(Template1SectionKey section)
{
    const auto set = setOf(section);
    QStringList out;
    for (const QString &id : _deps.catalog.allIds(section)) {
        if (!set || set->contains(id))
            out.append(id);
    }
    return out;
}

QCoro::Task<bool> Template1CategoryVisibilityStore::setCategoryEnabled(Template1SectionKey section, QString id,
                                                                       bool enabled)
{
    co_await ensureLoaded();
    QStringList ids = setOf(section).value_or(_deps.catalog.allIds(section));
    if (enabled) {
        if (!ids.contains(id))
            ids.append(id);
    } else {
        ids.removeAll(id);
    }
    if (ids.isEmpty())
        co_return false;
    co_return setEnabled(section, ids);
}

bool Template1CategoryVisibilityStore::setEnabled(Template1SectionKey section, const QStringList &ids)
{
    syncDoctor();
    const QStringList catalogue = _deps.catalog.allIds(section);
    QStringList kept;
    for (const QString &id : ids) {
        if (catalogue.contains(id) && !kept.contains(id))
            kept.append(id);
    }
    if (kept.isEmpty() || !_deps.prefs.setString(key(recordKey(section)), encode(kept)))
        return false;
    _sets.insert(section, kept);
    return true;
}

bool Template1CategoryVisibilityStore::enableAll(Template1SectionKey section)
{
    syncDoctor();
    if (!_deps.prefs.remove(key(recordKey(section))))
        return false;
    _sets.remove(section);
    return true;
}

} // namespace orvanta
