#pragma once
// The workspace's alert chips: one chip per safety section the medicine list handed to the
// state (title and count, in priority order), and under them the body of the chip that is
// open. Bodies are plain lists of the findings' headlines until the alert banners of the
// safety engines exist; the vaccine body offers "Mark given" per finding, which asks for the
// date and records the dose through the strip.
//
// Object names: "safetyStripBar", "safetyChip" (property "sectionId"), "safetyBody",
// "safetyFinding", "vaccineMarkGiven" (property "vaccine").

#include "models/safety/prescription_alert_section.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace orvanta {

class MedicineSafetyStrip;
class PrescriptionWorkspaceState;
struct SafetyResults;

class SafetyStripBar : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        MedicineSafetyStrip &strip;
        // Asks the doctor for the date a vaccine was given; nothing when cancelled. Null: a
        // small date dialog.
        std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QString vaccine)> pickDate;
    };

    SafetyStripBar(Deps deps, QWidget *parent = nullptr);

    void open(const QString &sectionId);
    const QString &openSection() const { return _open; }
    // The headlines a section's body lists.
    static QStringList headlines(const QString &sectionId, const SafetyResults &results);

private:
    void rebuild();
    QCoro::Task<void> markGiven(QString vaccine);

    Deps _deps;
    QString _open;
    QHBoxLayout *_chips = nullptr;
    QVBoxLayout *_body = nullptr;
};

} // namespace orvanta
