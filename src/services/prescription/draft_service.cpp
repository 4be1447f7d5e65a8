#include "services/prescription/draft_service.h"

#include "services/config/preferences.h"
#include "utils/error_text.h"
#include "utils/json_text_form.h"

#include <QDebug>
#include <QJsonDocument>

#include <stdexcept>

namespace orvanta {

namespace {

// Section keys of the clinical data. The workspace writes the snake_case ones (ClinicalData's
// JSON); drafts of earlier versions used the camelCase ones. Both are read, so neither kind
// of draft is thrown away as empty.
const char *const kClinicalTextKeys[] = {
    "chief_complaint", "examination",      "history",       "diagnosis",     "investigation", "plan",
    "treatment_plan",  "systemic_enquiry", "notes",         "comorbidities", "ot_notes",      "risk_factor",
    "chiefComplaint",  "systemicEnquiry",  "treatmentPlan", "advice",
};
const char *const kClinicalListKeys[] = {
    "chief_complaint_data", "history_data",  "diagnosis_data",    "investigation_data",  "systemic_enquiry_data",
    "comorbidities_data",   "ot_notes_data", "risk_factor_data",  "past_report_data",    "chiefComplaintData",
    "historyData",          "diagnosisData", "investigationData", "systemicEnquiryData", "planData",
    "treatmentPlanData",    "adviceData",
};
const char *const kClinicalMapKeys[] = {"examination_data", "examinationData"};
// Section texts that drafts of the first version kept at the top level.
const char *const kLegacySectionKeys[] = {
    "chiefComplaint",  "diagnosis", "examination", "history",       "investigation",
    "systemicEnquiry", "notes",     "plan",        "treatmentPlan",
};

bool nonEmpty(const QJsonValue &v)
{
    const std::optional<QString> text = lenient::textForm(v);
    return text && !text->trimmed().isEmpty();
}

bool listNonEmpty(const QJsonValue &v) { return v.isArray() && !v.toArray().isEmpty(); }

bool anyNonEmpty(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    for (const char *k : keys)
        if (nonEmpty(o.value(QLatin1String(k))))
            return true;
    return false;
}

std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString encode(const QJsonObject &draft)
{
    return QString::fromUtf8(QJsonDocument(draft).toJson(QJsonDocument::Compact));
}

} // namespace

DraftService::DraftService(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.box.opened && _deps.box.open && _deps.doctorId && _deps.followUpPhraseToApply, "DraftService",
               "a dependency is missing");
}

// --- keys ----------------------------------------------------------------------------------

QString DraftService::keyFor(const std::optional<QString> &ownerKey)
{
    const auto owner = trimmedOrNone(ownerKey);
    return owner ? QLatin1String(kKeyPrefix) + *owner : QString::fromLatin1(kLegacyKey);
}

std::optional<QString> DraftService::ownerKeyFrom(const std::optional<QString> &displayId,
                                                  const std::optional<QString> &internalPatientId)
{
    if (auto internal = trimmedOrNone(internalPatientId))
        return internal;
    return trimmedOrNone(displayId);
}

QStringList DraftService::ownerKeyCandidates(const QString &displayId, const std::optional<QString> &internalPatientId)
{
    QStringList out;
    if (auto internal = trimmedOrNone(internalPatientId))
        out.append(*internal);
    if (auto display = trimmedOrNone(displayId); display && !out.contains(*display))
        out.append(*display);
    return out;
}

std::optional<QString> DraftService::ownerKeyOfDraft(const QJsonObject &draft)
{
    return ownerKeyFrom(lenient::textForm(draft.value(QLatin1String("patientId"))),
                        lenient::textForm(draft.value(QLatin1String("internalPatientId"))));
}

// --- meaningful content --------------------------------------------------------------------

bool DraftService::isStockFollowUpOnly(const std::optional<QString> &followUpDate,
                                       const std::optional<QString> &followUpDateString,
                                       const QJsonArray &followUpItems) const
{
    if (trimmedOrNone(followUpDate) || trimmedOrNone(followUpDateString))
        return false;
    QStringList items;
    for (const QJsonValue &v : followUpItems)
        if (auto text = trimmedOrNone(lenient::textForm(v)))
            items.append(*text);
    if (items.isEmpty())
        return true;
    const std::optional<QString> phrase = _deps.followUpPhraseToApply();
    return phrase && items.size() == 1 && items.first() == *phrase;
}

bool DraftService::_clinicalMapHasContent(const QJsonObject &clinical) const
{
    for (const char *k : kClinicalTextKeys)
        if (nonEmpty(clinical.value(QLatin1String(k))))
            return true;
    for (const char *k : kClinicalListKeys)
        if (listNonEmpty(clinical.value(QLatin1String(k))))
            return true;
    for (const char *k : kClinicalMapKeys) {
        const QJsonValue v = clinical.value(QLatin1String(k));
        if (v.isObject() && !v.toObject().isEmpty())
            return true;
    }
    return false;
}

bool DraftService::hasMeaningfulContent(const QJsonObject &d) const
{
    if (anyNonEmpty(d, {"patientName", "patientId", "internalPatientId", "patientPhone"}))
        return true;
    if (listNonEmpty(d.value(QLatin1String("medicines"))) || listNonEmpty(d.value(QLatin1String("adviceList"))))
        return true;
    if (nonEmpty(d.value(QLatin1String("referralText"))))
        return true;
    if (d.value(QLatin1String("discountEnabled")) == QJsonValue(true))
        return true;
    if (!isStockFollowUpOnly(lenient::textForm(d.value(QLatin1String("followUpDate"))),
                             lenient::textForm(d.value(QLatin1String("followUpDateString"))),
                             d.value(QLatin1String("followUpItems")).toArray()))
        return true;
    const QJsonValue clinical = d.value(QLatin1String("clinicalData"));
    if (clinical.isObject() && _clinicalMapHasContent(clinical.toObject()))
        return true;
    for (const char *k : kLegacySectionKeys)
        if (nonEmpty(d.value(QLatin1String(k))))
            return true;
    return false;
}

// --- storage -------------------------------------------------------------------------------

QCoro::Task<DraftService::BoxPtr> DraftService::_ensureBox(QString doctorId)
{
    if (doctorId.isEmpty())
        throw std::runtime_error("no signed-in doctor");
    if (auto box = _deps.box.opened(doctorId))
        co_return box;
    auto open = _deps.box.open(doctorId);
    co_return co_await open;
}

std::optional<QJsonObject> DraftService::_decode(const hoardex::Box<QString> &box, const QString &key)
{
    const std::optional<QString> text = box.get(hoardex::HoardexKey(key));
    if (!text)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (!doc.isObject()) {
        const QString why
            = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object");
        qWarning().noquote() << "DraftService: failed to load draft — " + why;
        return std::nullopt;
    }
    return doc.object();
}

QCoro::Task<void> DraftService::_put(BoxPtr box, QString key, QString text)
{
    auto put = box->put(hoardex::HoardexKey(key), text);
    co_await put;
}

QCoro::Task<void> DraftService::_remove(BoxPtr box, QString key)
{
    auto remove = box->remove(hoardex::HoardexKey(key));
    co_await remove;
}

QCoro::Task<void> DraftService::saveDraft(QJsonObject draft, std::optional<QString> ownerKey)
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensureBox(_deps.doctorId().value_or(QString()));
        const BoxPtr box = co_await ensure;
        auto put = _put(box, keyFor(ownerKey), encode(draft));
        co_await put;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "DraftService: failed to save draft — " + errorText(failure);
}

QCoro::Task<std::optional<QJsonObject>> DraftService::loadDraft(std::optional<QString> ownerKey)
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensureBox(_deps.doctorId().value_or(QString()));
        const BoxPtr box = co_await ensure;
        co_return _decode(*box, keyFor(ownerKey));
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "DraftService: failed to load draft — " + errorText(failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QJsonObject>> DraftService::loadDraftForPatient(QString displayId,
                                                                          std::optional<QString> internalPatientId)
{
    const QStringList candidates = ownerKeyCandidates(displayId, internalPatientId);
    std::exception_ptr failure;
    try {
        auto ensure = _ensureBox(_deps.doctorId().value_or(QString()));
        const BoxPtr box = co_await ensure;
        if (candidates.isEmpty())
            co_return _decode(*box, keyFor(std::nullopt));
        for (const QString &candidate : candidates) {
            std::optional<QJsonObject> draft = _decode(*box, keyFor(candidate));
            if (!draft)
                continue;
            if (candidate != candidates.first()) {
                // Saved before the patient had an internal id: moved under it, and the old
                // entry dropped only once the new one is there.
                auto put = _put(box, keyFor(candidates.first()), encode(*draft));
                co_await put;
                if (box->containsKey(hoardex::HoardexKey(keyFor(candidates.first())))) {
                    auto remove = _remove(box, keyFor(candidate));
                    co_await remove;
                }
            }
            co_return draft;
        }
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "DraftService: failed to load draft — " + errorText(failure);
    co_return std::nullopt;
}

QCoro::Task<bool> DraftService::hasDraft(std::optional<QString> ownerKey)
{
    bool found = false;
    try {
        auto ensure = _ensureBox(_deps.doctorId().value_or(QString()));
        const BoxPtr box = co_await ensure;
        found = box->containsKey(hoardex::HoardexKey(keyFor(ownerKey)));
    } catch (const std::exception &) {
        found = false;
    }
    co_return found;
}

QCoro::Task<void> DraftService::clearDraft(std::optional<QString> ownerKey)
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensureBox(_deps.doctorId().value_or(QString()));
        const BoxPtr box = co_await ensure;
        auto remove = _remove(box, keyFor(ownerKey));
        co_await remove;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "DraftService: failed to clear draft — " + errorText(failure);
}

// --- migration -----------------------------------------------------------------------------

QCoro::Task<int> DraftService::_movePreferenceDrafts(BoxPtr box)
{
    Preferences *prefs = _deps.legacyPreferences;
    int moved = 0;
    if (!prefs)
        co_return moved;
    for (const QString &key : prefs->getKeys()) {
        if (key != QLatin1String(kLegacyKey) && !key.startsWith(QLatin1String(kKeyPrefix)))
            continue;
        const std::optional<QString> text = prefs->getString(key);
        // A draft this version saved is newer than the preference's; the preference still goes.
        if (text && !box->containsKey(hoardex::HoardexKey(key))) {
            auto put = _put(box, key, *text);
            co_await put;
            if (box->get(hoardex::HoardexKey(key)) != text)
                throw std::runtime_error("a moved draft did not read back");
            ++moved;
        }
        if (!prefs->remove(key))
            throw std::runtime_error("a legacy draft preference could not be removed");
    }
    if (moved > 0)
        qInfo().noquote() << QStringLiteral("DraftService: moved %1 legacy drafts into the encrypted store").arg(moved);
    co_return moved;
}

QCoro::Task<std::optional<QString>> DraftService::_moveOwnerlessDraft(BoxPtr box)
{
    const QString legacyKey = QString::fromLatin1(kLegacyKey);
    const std::optional<QString> text = box->get(hoardex::HoardexKey(legacyKey));
    if (!text)
        co_return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        co_return std::nullopt;
    const std::optional<QString> owner = ownerKeyOfDraft(doc.object());
    if (!owner)
        co_return std::nullopt;
    const QString ownerEntry = keyFor(owner);
    // An existing per-patient draft is never overwritten.
    if (box->containsKey(hoardex::HoardexKey(ownerEntry)))
        co_return std::nullopt;
    auto put = _put(box, ownerEntry, *text);
    co_await put;
    if (box->get(hoardex::HoardexKey(ownerEntry)) != text)
        co_return std::nullopt;
    auto remove = _remove(box, legacyKey);
    co_await remove;
    qInfo().noquote() << "DraftService: migrated legacy draft → " + ownerEntry;
    co_return owner;
}

QCoro::Task<std::optional<QString>> DraftService::migrateLegacyDraft()
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensureBox(_deps.doctorId().value_or(QString()));
        const BoxPtr box = co_await ensure;
        auto moveFromPreferences = _movePreferenceDrafts(box);
        co_await moveFromPreferences;
        auto moveOwnerless = _moveOwnerlessDraft(box);
        co_return co_await moveOwnerless;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "DraftService: legacy draft migration failed — " + errorText(failure);
    co_return std::nullopt;
}

} // namespace orvanta
