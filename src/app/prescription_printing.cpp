#include "app/prescription_printing.h"

#include "models/auth/user_model.h"
#include "models/examination/custom_exam_item_block.h"
#include "services/auth/auth_provider.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/prescription/prescription_workspace_settings.h"
#include "services/session/doctor_session_holder.h"

#include <QDate>

namespace orvanta {

// The examination record's custom items as the record keeps them.
class PrescriptionPrinting::StoredCustomItems : public CustomExamItemsCodec
{
public:
    QList<CustomExamItem> loadFromExamination(const QVariantMap &examination) const override
    {
        return CustomExamItemBlock::loadFromExamination(examination);
    }
};

// Until the follow-up picker's own wording lands: the stored text and the phrases as written.
class PrescriptionPrinting::FollowUpText : public FollowUpDisplay
{
public:
    QString formatDisplay(const QString &storedValue, const QStringList &phrases) const override
    {
        QStringList parts;
        if (!storedValue.trimmed().isEmpty())
            parts.append(storedValue.trimmed());
        parts.append(phrases);
        return parts.join(QStringLiteral(", "));
    }
};

namespace {

std::function<QString(const QString &)> scoped(Preferences &prefs, const DoctorSessionHolder &doctor)
{
    return [&prefs, &doctor](const QString &bareKey) { return DoctorScopedPrefs(prefs, doctor).key(bareKey); };
}

QCoro::Task<std::pair<QString, QString>> asPair(QCoro::Task<SignatureLines> resolving)
{
    const SignatureLines lines = co_await resolving;
    co_return std::pair{lines.name, lines.subtitle};
}

} // namespace

PrescriptionPrinting::PrescriptionPrinting(Deps deps)
    : _deps(deps), _signature({deps.prefs, scoped(deps.prefs, deps.doctor), _signatureBus}),
      _settings({deps.prefs, deps.doctor, _signature}),
      _header({deps.api, deps.prefs, scoped(deps.prefs, deps.doctor)}),
      _customItems(std::make_unique<StoredCustomItems>()), _followUp(std::make_unique<FollowUpText>()),
      _print(std::make_unique<PrescriptionPrintService>(
          PrescriptionPrintService::Deps{_settings, _header, *_followUp, *_customItems}))
{}

PrescriptionPrinting::~PrescriptionPrinting() = default;

QCoro::Task<QByteArray> PrescriptionPrinting::makePdf(PrescriptionPrintContent content)
{
    return _print->generatePdfBytes(std::move(content));
}

PrintValueInputs PrescriptionPrinting::doctorInputs() const
{
    PrintValueInputs inputs;
    inputs.today = QDate::currentDate();
    inputs.history = &_history;
    if (_deps.doctor.current()) {
        const auto settings = PrescriptionWorkspaceSettings::load(DoctorScopedPrefs(_deps.prefs, _deps.doctor));
        inputs.historyGroupSubheadings = settings.historyGroupSubheadings;
        inputs.comorbiditiesStandalone = settings.comorbiditiesStandalone;
    }
    if (const auto user = _deps.auth.user()) {
        inputs.doctorName = user->name;
        inputs.doctorRegistration = user->registrationNumber;
        inputs.doctorSubtitle = SignatureContentSettingsService::profileSubtitleFromUser(*user);
    }
    return inputs;
}

PrintPreviewModal::Deps PrescriptionPrinting::previewDeps(PdfPageRenderingFacility &renderer,
                                                          PrintingFacility &printing,
                                                          std::function<bool(QWidget *, const QString &)> confirm)
{
    PrintPreviewModal::Deps d{.makePdf = [this](PrescriptionPrintContent c) { return makePdf(std::move(c)); },
                              .resolveSignature = {},
                              .customDesignEnabled = [this] { return _header.isCustomDesignEnabled(); },
                              .setCustomDesignEnabled = [this](bool on) { return _header.setCustomDesignEnabled(on); },
                              .localPrint = nullptr,
                              .renderer = renderer,
                              .printing = printing,
                              .confirm = std::move(confirm)};
    d.resolveSignature = [this](std::optional<QString> name, std::optional<QString> subtitle) {
        const auto user = _deps.auth.user();
        return asPair(_signature.resolve(user ? std::optional<UserModel>(*user) : std::nullopt, std::move(name),
                                         std::move(subtitle)));
    };
    return d;
}

} // namespace orvanta
