#include "services/database/box_catalogue.h"

#include "services/database/store_cipher.h"

#include "hoardex/crypto/hoardex_aes_cipher.h"

#include <QCryptographicHash>
#include <QHash>

#include <stdexcept>

namespace orvanta {

namespace {

using namespace box_names;

constexpr char kUserInfix[] = "_user_";
// The engine refuses longer box names.
constexpr int kMaxBoxNameLength = 200;

struct Row
{
    const char *name;
    bool encrypted;
    bool perUser;
};

// Encrypted: patient records and anything derived from them. Per user: a doctor's own
// data, his patients' data and everything synchronised with his account.
constexpr Row kRows[] = {
    {kPatients, true, true},
    {kPrescriptions, true, true},
    {kAppointments, true, true},
    {kAppointmentStats, true, true},
    {kSyncMetadata, true, true},
    {kSyncSettings, true, true},
    {kEnrichedMedicineDb, false, false},
    {kPatientListView, true, true},
    {kAppStats, false, true},
    {kPatientFieldMemory, true, true},
    {kCachedCredentials, true, false},
    {kSessionAuditLog, true, false},
    {kAccessAuditLog, true, true},
    {kReferenceManufacturer, false, false},
    {kEncryptionKeys, false, false},
    {kMedicineUsage, true, true},
    {kMedicineHistory, true, true},
    {kMedicineGroups, true, true},
    {kDoseMemory, true, true},
    {kMultiMedicineMemory, true, true},
    {kDerivedDoseDefaults, true, true},
    {kGenericDoseOverrides, true, true},
    {kCustomMedicines, true, true},
    {kCustomMedicineAdvice, true, true},
    {kMedicineAdviceMappingV2, true, true},
    {kCustomAdviceGroups, true, true},
    {kAdviceSyncMeta, true, true},
    {kPrescriptionTemplates, true, true},
    {kPrescriptionVersions, true, true},
    {kPrescriptionDrafts, true, true},
    {kChiefComplaintGroups, false, true},
    {kDiagnosisGroups, false, true},
    {kInvestigationGroups, false, true},
    {kChiefComplaintsMaster, false, true},
    {kDiagnosesMaster, false, true},
    {kInvestigationsMaster, false, true},
    {kComorbiditiesMaster, false, true},
    {kRiskFactorsMaster, false, true},
    {kSurgicalPlansMaster, false, true},
    {kTreatmentPlansMaster, false, true},
    {kOtNoteProceduresMaster, false, true},
    {kMedicalAdviceMaster, false, true},
    {kMedicalAdviceGroups, false, true},
    {kClinicalFieldMemory, true, true},
    {kCustomExamLayouts, true, true},
    {kFollowUpItems, false, true},
    {kFollowUpUsage, false, true},
    {kFollowUpGroups, false, true},
    {kOtNoteLibrary, false, false},
    {kClinicalSummaryDocs, true, true},
    {kIssuedDocuments, true, true},
    {kInvestigationResults, true, true},
    {kInvestigationResultRevisions, true, true},
    {kInvestigationFileAttachments, true, true},
    {kDrugInfoCache, false, false},
    {kDrugEnrichmentLog, true, false},
    {kDdiEnrichmentCache, false, false},
    {kEnrichedCdssRecommendations, false, false},
    {kCachedInteractions, false, false},
    {kInteractionEngineMeta, false, false},
    {kDikbUserAdded, false, true},
    {kDuplicateOverrides, true, true},
    {kDuplicateClassMutes, false, true},
    {kSymptomAssociations, false, true},
    {kVaccineHistory, true, true},
    {kSuggestionFeedback, true, true},
    {kReferralDoctors, false, true},
    {kReferToSpecialties, false, true},
    {kReferToSpecialtyUsage, false, true},
    {kClinicalAnalytics, true, true},
    {kResearchPatientData, true, true},
    {kResearchContextCache, true, true},
    {kResearchCache, true, true},
    {kAiProviderKeys, true, true},
    {kAiUsageEvents, false, true},
    {kAiCallLog, true, true},
    {kAiPromptCache, true, true},
    {kAiModeSettings, true, true},
    {kClinicalContextCache, true, true},
    {kOpenrouterPriceCache, false, false},
    {kRagCustomKnowledge, true, true},
    {kScrivetSemanticCache, true, true},
    {kScrivetSessions, true, true},
    {kScribeSessions, true, true},
    {kScribeFeedback, true, true},
    {kAgentResultCache, true, true},
    {kMealPlanProfilesV2, true, true},
    // Former unencrypted box, read once to move its profiles into the encrypted one.
    {kMealPlanProfiles, false, false},
    {kMealPlanTemplatesV1, false, true},
    {kCustomFoods, true, true},
};

const QHash<QString, BoxCatalogueEntry> &byName()
{
    static const QHash<QString, BoxCatalogueEntry> table = [] {
        QHash<QString, BoxCatalogueEntry> t;
        for (const BoxCatalogueEntry &e : BoxCatalogue::entries())
            t.insert(e.name, e);
        return t;
    }();
    return table;
}

bool isPlainIdChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('-');
}

// The user id as it may stand in a box name. Ids of letters, digits and "-" stay as they
// are (lower-cased, as the engine folds names); every other character, "_" included,
// becomes "_" + its UTF-16 code in four hex digits, so that no id can pass for another
// and none can leave the store folder ("../x").
QString userIdPart(const QString &userId, int room)
{
    const QString lower = userId.toLower();
    QString out;
    out.reserve(lower.size());
    for (QChar c : lower) {
        if (isPlainIdChar(c))
            out += c;
        else
            out += QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (out.size() > room) {
        // "_h" never starts an escape ("h" is no hex digit), so hashed ids stay distinct.
        const QByteArray digest = QCryptographicHash::hash(lower.toUtf8(), QCryptographicHash::Sha256).toHex();
        out = QStringLiteral("_h") + QString::fromLatin1(digest.left(32));
    }
    return out;
}

bool hasUser(const std::optional<QString> &userId)
{
    return userId && !userId->isEmpty();
}

} // namespace

const QList<BoxCatalogueEntry> &BoxCatalogue::entries()
{
    static const QList<BoxCatalogueEntry> list = [] {
        QList<BoxCatalogueEntry> l;
        for (const Row &r : kRows)
            l.append(BoxCatalogueEntry{QString::fromLatin1(r.name), r.encrypted, r.perUser});
        return l;
    }();
    return list;
}

QString BoxCatalogue::baseNameOf(const QString &boxName)
{
    const QString lower = boxName.toLower();
    const int at = lower.indexOf(QLatin1String(kUserInfix));
    if (at > 0 && byName().contains(lower.left(at)))
        return lower.left(at);
    return lower;
}

std::optional<BoxCatalogueEntry> BoxCatalogue::find(const QString &boxName)
{
    const auto it = byName().constFind(baseNameOf(boxName));
    if (it == byName().constEnd())
        return std::nullopt;
    return *it;
}

bool BoxCatalogue::isEncrypted(const QString &boxName)
{
    const auto e = find(boxName);
    return e && e->encrypted;
}

bool BoxCatalogue::isPerUser(const QString &baseName)
{
    const auto e = find(baseName);
    return e && e->perUser;
}

QString BoxCatalogue::perUserBoxName(const QString &baseName, const std::optional<QString> &userId)
{
    const QString base = baseName.toLower();
    if (!hasUser(userId))
        return base;
    const int room = kMaxBoxNameLength - int(base.size()) - int(qstrlen(kUserInfix));
    return base + QLatin1String(kUserInfix) + userIdPart(*userId, room);
}

QString BoxCatalogue::nameFor(const QString &baseName, const std::optional<QString> &userId)
{
    return isPerUser(baseName) ? perUserBoxName(baseName, userId) : baseName.toLower();
}

static std::optional<QString> pinName(const char *prefix, const std::optional<QString> &userId)
{
    if (!hasUser(userId))
        return std::nullopt;
    const int room = kMaxBoxNameLength - int(qstrlen(prefix));
    return QLatin1String(prefix) + userIdPart(*userId, room);
}

std::optional<QString> BoxCatalogue::pinnedInvestigationsBoxName(const std::optional<QString> &userId)
{
    return pinName(kPinnedInvestigationsPrefix, userId);
}

std::optional<QString> BoxCatalogue::hiddenDefaultInvestigationsBoxName(const std::optional<QString> &userId)
{
    return pinName(kHiddenDefaultInvestigationsPrefix, userId);
}

std::shared_ptr<hoardex::HoardexCipher> BoxCatalogue::cipherFor(const QString &baseName, const QByteArray &masterKey)
{
    const auto entry = find(baseName);
    if (!entry)
        throw std::invalid_argument("BoxCatalogue: the box \"" + baseName.toStdString() + "\" is not catalogued");
    if (!entry->encrypted)
        return nullptr;
    if (masterKey.size() != 32)
        throw MissingMasterKeyError("BoxCatalogue: the box \"" + entry->name.toStdString() +
                                    "\" is encrypted and no 32-byte master key was given");
    return std::make_shared<StoreCipher>(masterKey);
}

} // namespace orvanta
