#pragma once
// The one way a clinical picker opens as a floating popup beside its section.
//
// Contract with the picker (the builder):
// - the builder is called once with `onClose` (commit and close: the picker calls it from its
//   own close or done controls), `showPopupBorders` (pass it to the card chrome) and
//   `registerCommit` (the picker registers the action that saves its pending edits; a later
//   registration replaces an earlier one). It answers the picker widget, which the popup owns.
// - every close path that the doctor takes (the picker's own close, Escape, a press outside)
//   runs the registered commit action exactly once, then closes. close() skips the commit.
// - a press outside the popup commits and closes it and still reaches the widget under the
//   pointer: nothing is swallowed, so a button pressed beside the popup gets its click. A
//   press on the anchor itself is left to the anchor: its owner toggles the popup (a second
//   tap on a section header closes that section's editor and opens nothing).
// - `onDismissed` runs exactly once, when the popup has gone (after its 220 ms closing
//   transition), or at once when the anchor is not shown; no popup opens then.
//
// The popup is not modal: the workspace stays usable around it. It lives inside the anchor's
// window, placed by a ResizingOverlayHost that follows the anchor.

#include "widgets/clinical/popup/clinical_overlay_layout.h"
#include "widgets/clinical/popup/resizing_overlay_host.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QVariantAnimation;
class QStackedLayout;

namespace orvanta {

struct ClinicalPopupBuilderArgs
{
    std::function<void()> onClose;
    bool showPopupBorders = true;
    std::function<void(std::function<void()>)> registerCommit;
};
using ClinicalPopupBuilder = std::function<QWidget *(const ClinicalPopupBuilderArgs &)>;

struct ClinicalPopupOptions
{
    ResizingOverlayHost::ClampFn clampBounds;
    std::function<std::optional<ContentAreaBounds>()> contentAreaBounds;
    std::function<std::optional<double>()> contentAreaRightEdge;
    std::function<std::optional<double>()> leftColumnRightEdge;
    // Show the empty card until the opening transition completes (heavy pickers).
    bool deferChildMount = false;
    // Replaces the default placement beside the left column.
    ResizingOverlayHost::LayoutFn layoutBuilder;
    // Called on a press outside the popup, before it commits and closes.
    std::function<void()> onOutsidePress;
    // The popup-border setting as last cached by the screen settings.
    bool showPopupBorders = true;
};

class ClinicalPopup : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 220;

    // Opens the popup anchored at `anchor`; null (and `onDismissed` already called) when the
    // anchor is not shown or has no size.
    static QPointer<ClinicalPopup> show(QWidget *anchor, const ClinicalPopupBuilder &builder,
                                        std::function<void()> onDismissed, ClinicalPopupOptions options = {});

    // Where the popup grows from: the anchor centre as an alignment in -1..1 of the window;
    // top-centre (0, -1) for an empty window.
    static QPointF originAlignment(const QPointF &anchorCentre, const QSizeF &window);

    void commitAndClose();
    // Closes without running the commit action.
    void close();
    bool isClosing() const { return _closing; }
    bool isMounted() const { return _mounted; }
    ResizingOverlayHost *host() const { return _host; }
    QWidget *picker() const { return _picker; }

    ~ClinicalPopup() override;

Q_SIGNALS:
    void opened();
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClinicalPopup(QWidget *anchor, std::function<void()> onDismissed, ClinicalPopupOptions options);
    void build(const ClinicalPopupBuilder &builder);
    std::optional<ClinicalOverlayLayout> defaultLayout() const;
    void animateTo(double end);
    void mount();
    void finish();
    bool contains(const QWidget *w) const;

    QPointer<QWidget> _anchor;
    QPointer<QWidget> _window;
    std::function<void()> _onDismissed;
    ClinicalPopupOptions _options;
    std::function<void()> _commit;
    QPointer<ResizingOverlayHost> _host;
    QPointer<QWidget> _picker;
    QStackedLayout *_stack = nullptr;
    QVariantAnimation *_animation = nullptr;
    QPointF _alignment;
    bool _closing = false;
    bool _mounted = false;
    bool _finished = false;
};

} // namespace orvanta
