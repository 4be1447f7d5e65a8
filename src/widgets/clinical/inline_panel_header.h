#pragma once
// The header of a picker docked in the workspace: back (optional), a pill with the section's
// short code, an optional selector, the search field and a status text, the picker's actions,
// "Show clinical sections" while docked in the expanded host, and close.

#include <QWidget>

#include <functional>

class QToolButton;

namespace orvanta {

class InlinePanelHeader : public QWidget
{
    Q_OBJECT
public:
    struct Parts
    {
        QString title; // "C/C", "Hx", "Dx", ...
        QWidget *searchField = nullptr;
        std::function<void()> onBack; // no back button when empty
        std::function<void()> onClose;
        QList<QWidget *> actions;
        QWidget *selector = nullptr;
        QString status;
    };

    explicit InlinePanelHeader(Parts parts, QWidget *parent = nullptr);

    // A 22 x 22 header button with a 16 px glyph; `active` tints it blue.
    static QToolButton *icon(const QString &glyph, std::function<void()> onTap, const QString &tooltip,
                             bool active = false, QWidget *parent = nullptr);

    QToolButton *showSectionsButton() const { return _showSections; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *_showSections = nullptr;
};

} // namespace orvanta
