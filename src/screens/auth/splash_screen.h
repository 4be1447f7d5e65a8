#pragma once
// The first screen: the brand colour, the logo, a spinner and the boot status line. After its
// first frame it waits for the boot sequence to finish (however it ended), restores the
// signed-in doctor (AuthProvider::initialize) while the last update-check time loads, and then
// says whether a doctor was restored (finished); whoever listens replaces it with the
// dashboard or the login screen. A splash screen closed meanwhile does nothing more.
//
// Object names: "splashScreen", "splashLogo", "splashStatus" (opacity 0 while the boot status
// is empty).

#include <QCoro/QCoroTask>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace orvanta {

class AuthProvider;
class BootService;

class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    // The services outlive the screen.
    struct Deps
    {
        AuthProvider &auth;
        // The boot sequence whose status the screen shows and whose end it waits for.
        BootService &boot;
        // Loads the time of the last update check while the doctor is restored; may be null.
        std::function<QCoro::Task<void>()> loadLastUpdateCheck;
        // The assets folder the background and the logo are read from.
        QString assets;
    };

    explicit SplashScreen(Deps deps, QWidget *parent = nullptr);
    ~SplashScreen() override;

    // "Loading " + status + "…", or empty for an empty status.
    static QString statusLine(const QString &bootStatus);
    // The status line's target opacity (1 while it has text, 0 otherwise).
    double statusOpacity() const;

Q_SIGNALS:
    // The restore has ended: `signedIn` when a doctor was restored.
    void finished(bool signedIn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _initSplash();
    QCoro::Task<void> _initializeApp();
    void setStatus(const QString &bootStatus);
    void layoutLogo();

    Deps _deps;
    bool _started = false;
    QPixmap _texture;
    QPixmap _logo;
    QLabel *_logoLabel = nullptr;
    QWidget *_spinner = nullptr;
    QLabel *_status = nullptr;
    QGraphicsOpacityEffect *_statusOpacity = nullptr;
    QPropertyAnimation *_fade = nullptr;
};

} // namespace orvanta
