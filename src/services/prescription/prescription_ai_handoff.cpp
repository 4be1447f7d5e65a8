#include "services/prescription/prescription_ai_handoff.h"

#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/scribe_section_inserter.h"

#include <QDebug>

namespace orvanta {

struct PrescriptionAiHandoff::Binding
{
    PrescriptionAiHandoff *owner = nullptr;
    QPointer<PrescriptionWorkspaceState> state;
};

PrescriptionAiHandoff::PrescriptionAiHandoff(Deps deps)
    : _deps(std::move(deps)), _binding(std::make_shared<Binding>(Binding{this, &_deps.state}))
{}

PrescriptionAiHandoff::~PrescriptionAiHandoff()
{
    // Withdraws every callback handed out: they hold only a weak reference to the binding.
    _binding.reset();
}

QString PrescriptionAiHandoff::patientKey(const PrescriptionWorkspaceState &state)
{
    const auto &p = state.patientInfo();
    return p.patientId() + QLatin1Char('|') + p.internalPatientId().value_or(QString()) + QLatin1Char('|')
        + p.name().trimmed();
}

template<typename... Args>
std::function<void(Args...)> PrescriptionAiHandoff::_guarded(std::type_identity_t<std::function<void(Args...)>> insert)
{
    std::weak_ptr<Binding> weak = _binding;
    const QString key = patientKey(_deps.state);
    return [weak, key, insert](Args... args) {
        const auto binding = weak.lock();
        if (!binding || !binding->state) {
            qInfo().noquote() << "PrescriptionAiHandoff.insert: dropped, the workspace is closed";
            return;
        }
        if (patientKey(*binding->state) != key) {
            qInfo().noquote() << "PrescriptionAiHandoff.insert: dropped, the workspace holds another patient";
            return;
        }
        insert(args...);
    };
}

ChatRxInsertCallbacks PrescriptionAiHandoff::chatCallbacks()
{
    return {_guarded<QStringList>([this](QStringList lines) { insertChatAdvice(lines); }),
            _guarded<QStringList>([this](QStringList lines) { insertChatInvestigations(lines); })};
}

ScribeCallbacks PrescriptionAiHandoff::scribeCallbacks()
{
    return {_guarded<QString, QString>([this](QString section, QString text) { insertScribeSection(section, text); }),
            _guarded<QList<ScribeField>>([this](QList<ScribeField> fields) { insertScribeFields(fields); }),
            _guarded<QList<ScribeMedicationInsert>>(
                [this](QList<ScribeMedicationInsert> inserts) { insertScribeMedications(inserts); }),
            _guarded<Medicine>([this](Medicine m) { insertScribeMedicine(m); })};
}

std::function<bool(QVariantMap)> PrescriptionAiHandoff::aiToolsCallback()
{
    auto inserted = std::make_shared<bool>(false);
    auto insert = _guarded<QVariantMap>([this, inserted](QVariantMap r) { *inserted = insertAiToolsReport(r); });
    return [insert, inserted](QVariantMap result) {
        *inserted = false;
        insert(result);
        return *inserted;
    };
}

std::function<void(QString)> PrescriptionAiHandoff::clinicalToolCallback()
{
    return _guarded<QString>([this](QString text) { insertClinicalToolResult(text); });
}

std::optional<ScrivetLiveContext> PrescriptionAiHandoff::liveContext() const
{
    const auto &s = _deps.state;
    if (s.patientInfo().name().trimmed().isEmpty())
        return std::nullopt;
    return ScrivetLiveContext{s.patientInfo(), s.clinicalData(), s.medicines(),
                              s.adviceLines(), s.followUpDate(), s.referralText()};
}

QVariantMap PrescriptionAiHandoff::aiToolsPatientData() const
{
    const auto &p = _deps.state.patientInfo();
    return {{"name", p.name()},
            {"age", p.age()},
            {"gender", p.gender()},
            {"patient_id", p.patientId()},
            {"internal_patient_id", p.internalPatientId() ? QVariant(*p.internalPatientId()) : QVariant()},
            {"weight", QString()},
            {"height", QString()},
            {"blood_pressure", QString()},
            {"symptoms", _deps.state.clinicalData().chiefComplaint}};
}

QCoro::Task<void> PrescriptionAiHandoff::openChat(std::optional<QString> sessionId)
{
    if (!_deps.chat)
        co_return;
    const auto &s = _deps.state;
    std::weak_ptr<Binding> weak = _binding;
    ScrivetChatRequest request{s.savedPrescriptionUuid(),
                               [weak]() -> std::optional<ScrivetLiveContext> {
                                   const auto binding = weak.lock();
                                   return binding ? binding->owner->liveContext() : std::nullopt;
                               },
                               std::move(sessionId),
                               s.patientInfo().internalPatientId(),
                               s.patientInfo().patientId(),
                               chatCallbacks()};
    auto showing = _deps.chat->show(std::move(request));
    co_await showing;
}

QCoro::Task<void> PrescriptionAiHandoff::openAiTools()
{
    if (!_deps.aiTools)
        co_return;
    auto opening = _deps.aiTools->open(aiToolsPatientData(), aiToolsCallback());
    co_await opening;
}

QCoro::Task<void> PrescriptionAiHandoff::openScribe()
{
    if (!_deps.scribe)
        co_return;
    const auto &p = _deps.state.patientInfo();
    const QString id = p.internalPatientId().value_or(QString()).isEmpty() ? p.patientId() : *p.internalPatientId();
    auto opening = _deps.scribe->open({p.name(), p.age(), p.gender(), id, scribeCallbacks()});
    co_await opening;
}

void PrescriptionAiHandoff::insertChatAdvice(const QStringList &lines)
{
    QStringList advice = _deps.state.adviceLines();
    bool added = false;
    for (const auto &line : lines) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        const bool present = std::any_of(advice.cbegin(), advice.cend(), [&t](const QString &a) {
            return a.trimmed().compare(t, Qt::CaseInsensitive) == 0;
        });
        if (!present) {
            advice.append(t);
            added = true;
        }
    }
    if (added)
        _deps.state.setAdvice(advice);
}

void PrescriptionAiHandoff::insertChatInvestigations(const QStringList &lines)
{
    insertScribeSection(QStringLiteral("investigation"), lines.join(QLatin1Char('\n')));
}

void PrescriptionAiHandoff::insertScribeSection(const QString &section, const QString &text)
{
    ClinicalData data = _deps.state.clinicalData();
    if (_deps.inserter.insert(data, section, text))
        _write(data, section);
}

void PrescriptionAiHandoff::insertScribeFields(const QList<ScribeField> &fields)
{
    ClinicalData data = _deps.state.clinicalData();
    if (_deps.inserter.insertStructured(data, fields))
        _write(data, QString());
}

void PrescriptionAiHandoff::insertScribeMedications(const QList<ScribeMedicationInsert> &inserts)
{
    if (inserts.isEmpty() || !_deps.medicines)
        return;
    for (const auto &insert : inserts)
        _deps.state.addMedicine(_deps.medicines->build(insert));
    _say(QStringLiteral("Added %1 medicine%2 to prescription").arg(inserts.size()).arg(inserts.size() == 1 ? "" : "s"),
         QString(), 2000);
}

void PrescriptionAiHandoff::_write(const ClinicalData &data, const QString &sectionKey)
{
    const bool examinationChanged = data.examination != _deps.state.clinicalData().examination
        || data.examinationData != _deps.state.clinicalData().examinationData;
    _deps.state.editClinicalData(sectionKey, [&data](ClinicalData &c) {
        const QString examination = c.examination;
        c = data;
        c.examination = examination;
    });
    // The text through the examination rules, which keep the tool blocks.
    if (examinationChanged)
        _deps.state.updateClinicalText(QStringLiteral("examination"), data.examination);
}

void PrescriptionAiHandoff::insertScribeMedicine(const Medicine &medicine)
{
    _deps.state.addMedicine(medicine);
    _say(QStringLiteral("Added %1 to prescription").arg(medicine.name), QString(), 2000);
}

bool PrescriptionAiHandoff::insertAiToolsReport(const QVariantMap &result)
{
    const QVariant report = result.value(QStringLiteral("report"));
    const QString text = report.typeId() == QMetaType::QString ? report.toString() : QString();
    if (text.isEmpty())
        return false;
    _deps.state.addExaminationToolResult(QStringLiteral("• AI ANALYSIS: ") + text);
    _say(kAiInserted, QStringLiteral("#16A34A"), 2000);
    return true;
}

void PrescriptionAiHandoff::insertClinicalToolResult(const QString &text)
{
    _deps.state.addExaminationToolResult(text);
}

void PrescriptionAiHandoff::_say(const QString &text, const QString &colour, int ms) const
{
    if (_deps.notify)
        _deps.notify(text, colour, ms);
}

} // namespace orvanta
