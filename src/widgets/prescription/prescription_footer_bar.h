#pragma once
// The sticky action footer of the medicine section: Save, Send SMS and Save & Print, equal
// widths. Save and Save & Print need a patient name, no severe interaction awaiting
// acknowledgement and no save running; Send SMS a name and no save running. A disabled Save
// or Save & Print says why in its tooltip. Follows the workspace state; the caller runs the
// actions (clicked signals) and calls refresh() when the interaction check changes.

#include "models/prescription/prescription_theme.h"
#include "theme/app_tokens.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace orvanta {

class PrescriptionWorkspaceState;

class PrescriptionFooterBar : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kAcknowledgeFirst = QStringLiteral("Acknowledge drug interaction first");
    static inline const QString kSaving = QStringLiteral("Saving…");

    struct Deps
    {
        const PrescriptionWorkspaceState &state;
        PrescriptionTheme theme;
        AppTokens tokens;
        bool premium = false;
        // The last interaction result holds a contraindicated or major pair not yet
        // acknowledged. May be empty (never).
        std::function<bool()> severeUnacknowledged;
    };

    explicit PrescriptionFooterBar(Deps deps, QWidget *parent = nullptr);

    void refresh();
    void setTheme(const PrescriptionTheme &theme, const AppTokens &tokens, bool premium);

    QPushButton *saveButton() const { return _save; }
    QPushButton *sendSmsButton() const { return _sms; }
    QPushButton *saveAndPrintButton() const { return _print; }

    // White: an outlined button; else filled, content in the fill's contrast colour.
    static QString buttonStyle(QRgb colour, const AppTokens &tokens, bool premium);

Q_SIGNALS:
    void saveClicked();
    void sendSmsClicked();
    void saveAndPrintClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *_button(const QString &name, const QString &glyph, const QString &label);
    void _restyle();

    Deps _deps;
    QPushButton *_save = nullptr;
    QPushButton *_sms = nullptr;
    QPushButton *_print = nullptr;
};

} // namespace orvanta
