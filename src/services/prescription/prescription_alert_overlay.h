#pragma once
// The alert chips that float above the workspace footer: the patient's sex is not set, no
// follow-up was given at a save, and a chronic medicine on the prescription is due for
// laboratory monitoring. Each chip goes hidden -> shown -> fading -> hidden; a closed gender or
// follow-up chip stays away for this patient (until another patient is opened), the lab chip
// returns with the next qualifying save and fades by itself after a while.
//
// Follows the workspace state: the gender chip is raised and lowered as the patient's sex
// becomes unknown or known; opening another patient resets every chip. The save actions call
// afterSave(). A non-UI model: the overlay widget draws it and runs the chip actions.
// Event loop only.

#include "services/safety/chronic_med_monitoring_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

class PrescriptionAlertOverlay : public QObject
{
    Q_OBJECT
public:
    enum class Chip {
        gender,
        followUp,
        lab
    };

    struct Deps
    {
        PrescriptionWorkspaceState &state;
        // Null: no lab chip.
        const ChronicMedMonitoringService *monitoring = nullptr;
        // The patient's stored record for the rules; may be empty (judged without one).
        std::function<std::shared_ptr<const SavedPatient>()> storedPatient;
        std::chrono::milliseconds fade = std::chrono::milliseconds(400);
        std::chrono::milliseconds labShown = std::chrono::seconds(7);
    };

    static inline const QString kGenderText = QStringLiteral("লিঙ্গ / Gender not set — Male or Female required");
    static inline const QString kFollowUpText = QStringLiteral("ফলো-আপ তারিখ দেওয়া হয়নি / No follow-up date set");
    static inline const QString kLabPrefix = QStringLiteral("Lab monitoring due: ");

    explicit PrescriptionAlertOverlay(Deps deps, QObject *parent = nullptr);

    bool visible(Chip chip) const { return _chip(chip).visible; }
    bool fading(Chip chip) const { return _chip(chip).fading; }
    bool dismissed(Chip chip) const { return _chip(chip).dismissed; }
    // The chip's line of text; empty while it is hidden.
    QString text(Chip chip) const;
    // The chips to draw, top to bottom.
    QList<Chip> shownChips() const;

    // A save stored the prescription: the follow-up chip when none was given, the lab chip
    // when a drug is due for monitoring.
    void afterSave();
    // The chip's action ("Set Gender", "Set Follow Up"): hides it at once; the view then opens
    // the patient dialog or the follow-up editor.
    void takeAction(Chip chip);
    void close(Chip chip);
    // Raises or lowers the gender chip from the patient's sex.
    void refreshGender();

Q_SIGNALS:
    void changed();

private:
    struct ChipState
    {
        bool visible = false;
        bool fading = false;
        bool dismissed = false;
    };

    const ChipState &_chip(Chip chip) const;
    ChipState &_chip(Chip chip);
    void _onPatientChanged();
    void _reset();
    void _showLabReminder();
    void _fadeOut(Chip chip);

    Deps _deps;
    ChipState _gender;
    ChipState _followUp;
    ChipState _lab;
    std::optional<QString> _labText;
    QString _patientKey;
    QTimer _labTimer;
};

} // namespace orvanta
