#pragma once
// What the main window hands the pages it swaps in, and how it builds them.
//
// Pages reach one another only through the callbacks given here. Each page is made by the
// factory set for its DashboardPage; a subsystem whose page is not built yet gets
// DashboardPlaceholderPage, so that its route and callbacks are already in place and only the
// factory changes later.

#include "models/appointment/appointment.h"
#include "models/medicine/medicine.h"
#include "screens/dashboard/dashboard_page.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvanta {

class SavedPrescription;

// The loose patient record passed between pages: "patient_id", "display_id", "id", "name",
// "age", "gender", "phone", "blood_group", "address"; for a follow-up also "savedPrescription"
// (a std::shared_ptr<SavedPrescription>) and "sourcePrescriptionId".
using PatientMap = QVariantMap;

// The named fields of a new prescription.
struct CreateRxRequest
{
    QString patientId;
    QString patientName;
    QString patientAge;
    QString patientGender;
    std::optional<QString> patientPhone;
    std::optional<QString> patientAddress;
    std::optional<Appointment> sourceAppointment;
};

using CreateRxCallback = std::function<void(const CreateRxRequest &)>;
using PatientMapCallback = std::function<void(const PatientMap &)>;

// The inputs of the prescription workspace page. A new workspaceKey asks for a fresh workspace.
struct PrescriptionPageInputs
{
    QString patientId;
    QString patientName;
    QString patientAge;
    QString patientGender;
    std::optional<QString> patientPhone;
    std::optional<QString> patientBloodGroup;
    std::optional<QString> patientAddress;
    std::shared_ptr<SavedPrescription> savedPrescription;
    std::optional<QString> sourcePrescriptionId;
    std::optional<Appointment> sourceAppointment;
    int workspaceKey = 0;

    std::function<void(bool)> onUnsavedWorkChanged;
    CreateRxCallback onCreatePrescription;
    PatientMapCallback onOpenFollowUp;
};

// What the main window asks of the open workspace page; the workspace's widget implements it.
class PrescriptionWorkspaceAccess
{
public:
    virtual ~PrescriptionWorkspaceAccess() = default;
    // True when the prescription holds work worth saving.
    virtual bool hasMeaningfulWork() const = 0;
    // True when the save succeeded.
    virtual QCoro::Task<bool> savePrescription() = 0;
    // Adds one medicine line.
    virtual void addMedicine(const Medicine &medicine) = 0;
};

struct PatientsPageInputs
{
    PatientMapCallback onViewPatient;
    CreateRxCallback onCreatePrescription;
    PatientMapCallback onOpenPrescription;
    // False: the list drives the app bar's page header and syncing chip.
    bool embedded = false;
};

struct PatientDetailPageInputs
{
    PatientMap patient;
    std::function<void()> onBack;
    PatientMapCallback onOpenPrescription;
};

struct AppointmentsPageInputs
{
    std::function<void(const Appointment &)> onViewAppointment;
};

struct AppointmentDetailPageInputs
{
    Appointment appointment;
    std::function<void()> onBack;
    CreateRxCallback onCreatePrescription;
    PatientMapCallback onOpenPrescription;
    PatientMapCallback onViewPatient;
};

struct FormularyPageInputs
{
    std::function<void(const Medicine &)> onAddToPrescription;
};

// What each page's factory is given besides its parent. Pages not listed take nothing.
struct NoPageInputs
{};
template<DashboardPage P> struct DashboardPageTraits
{
    using Inputs = NoPageInputs;
    using Factory = std::function<QWidget *(QWidget *parent)>;
};
template<typename In> struct DashboardPageTakes
{
    using Inputs = In;
    using Factory = std::function<QWidget *(const In &, QWidget *parent)>;
};
template<> struct DashboardPageTraits<DashboardPage::prescription> : DashboardPageTakes<PrescriptionPageInputs>
{};
template<> struct DashboardPageTraits<DashboardPage::patients> : DashboardPageTakes<PatientsPageInputs>
{};
template<> struct DashboardPageTraits<DashboardPage::patientDetail> : DashboardPageTakes<PatientDetailPageInputs>
{};
template<> struct DashboardPageTraits<DashboardPage::appointment> : DashboardPageTakes<AppointmentsPageInputs>
{};
template<>
struct DashboardPageTraits<DashboardPage::appointmentDetail> : DashboardPageTakes<AppointmentDetailPageInputs>
{};
template<> struct DashboardPageTraits<DashboardPage::formulary> : DashboardPageTakes<FormularyPageInputs>
{};

template<DashboardPage P> using DashboardPageFactory = typename DashboardPageTraits<P>::Factory;

// The page makers, one per page at most. A page without one gets a placeholder for its name;
// "Research Lab", "Mail" and "Knowledge Hub" without one of their own show `home`.
class DashboardPageFactories
{
public:
    template<DashboardPage P> void set(DashboardPageFactory<P> make)
    {
        using Inputs = typename DashboardPageTraits<P>::Inputs;
        auto &slot = _makers[std::size_t(P)];
        if (!make)
            slot = {};
        else if constexpr (std::is_same_v<Inputs, NoPageInputs>)
            slot = [make](const void *, QWidget *parent) { return make(parent); };
        else
            slot = [make](const void *in, QWidget *parent) { return make(*static_cast<const Inputs *>(in), parent); };
    }

    // Page P made by its factory; null when it has none.
    template<DashboardPage P>
    QWidget *make(const typename DashboardPageTraits<P>::Inputs &inputs, QWidget *parent) const
    {
        const Maker &m = _makers[std::size_t(P)];
        return m ? m(&inputs, parent) : nullptr;
    }
    template<DashboardPage P> QWidget *make(QWidget *parent) const
    {
        static_assert(std::is_same_v<typename DashboardPageTraits<P>::Inputs, NoPageInputs>, "this page takes inputs");
        return make<P>(NoPageInputs{}, parent);
    }

    // The home content.
    std::function<QWidget *(QWidget *parent)> home;
    // The print configuration, opened over the shell from the user menu.
    std::function<QWidget *(QWidget *parent)> printSettings;

private:
    using Maker = std::function<QWidget *(const void *inputs, QWidget *parent)>;
    std::array<Maker, kDashboardPageCount> _makers;
};

// A page whose subsystem is not built yet: its title and "not available yet".
// Object names: "dashboardPlaceholderPage", "dashboardPlaceholderTitle".
class DashboardPlaceholderPage : public QWidget
{
public:
    explicit DashboardPlaceholderPage(const QString &title, QWidget *parent = nullptr);
    QString title() const { return _title; }

private:
    QString _title;
};

// The workspace page while the prescription workspace is not built: a placeholder that holds
// no work, takes formulary medicines into a list and saves nothing.
class PlaceholderPrescriptionPage : public DashboardPlaceholderPage, public PrescriptionWorkspaceAccess
{
public:
    PlaceholderPrescriptionPage(PrescriptionPageInputs inputs, QWidget *parent = nullptr);
    const PrescriptionPageInputs &inputs() const { return _inputs; }
    bool hasMeaningfulWork() const override { return false; }
    QCoro::Task<bool> savePrescription() override;
    void addMedicine(const Medicine &medicine) override { _medicines << medicine; }
    const QList<Medicine> &medicines() const { return _medicines; }

private:
    PrescriptionPageInputs _inputs;
    QList<Medicine> _medicines;
};

// Shown to staff on "Prescription": "Access Restricted". Object name "dashboardAccessDenied".
QWidget *buildAccessDeniedPage(QWidget *parent);

} // namespace orvanta

Q_DECLARE_METATYPE(std::shared_ptr<orvanta::SavedPrescription>)
