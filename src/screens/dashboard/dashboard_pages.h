#pragma once
// What the main window hands the pages it swaps in, and how it builds them.
//
// Pages reach one another only through the callbacks given here. Each page is made by a
// factory; a subsystem whose page is not built yet gets DashboardPlaceholderPage, so that
// its route and callbacks are already in place and only the factory changes later.

#include "models/appointment/appointment.h"
#include "models/medicine/medicine.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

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

// The page makers. An empty one makes a placeholder page for its title.
struct DashboardPageFactories
{
    std::function<QWidget *(const PrescriptionPageInputs &, QWidget *parent)> prescription;
    std::function<QWidget *(const PatientsPageInputs &, QWidget *parent)> patients;
    std::function<QWidget *(const PatientDetailPageInputs &, QWidget *parent)> patientDetail;
    std::function<QWidget *(const AppointmentsPageInputs &, QWidget *parent)> appointments;
    std::function<QWidget *(const AppointmentDetailPageInputs &, QWidget *parent)> appointmentDetail;
    std::function<QWidget *(const FormularyPageInputs &, QWidget *parent)> formulary;
    std::function<QWidget *(QWidget *parent)> mealPlanner;
    std::function<QWidget *(QWidget *parent)> settings;
    std::function<QWidget *(QWidget *parent)> printSettings;
    // The home content, shown for "Research Lab", "Mail" and "Knowledge Hub".
    std::function<QWidget *(QWidget *parent)> home;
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
