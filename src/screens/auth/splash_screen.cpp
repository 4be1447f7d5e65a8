#include "screens/auth/splash_screen.h"

#include "screens/auth/auth_widgets.h"
#include "services/auth/auth_provider.h"
#include "services/startup/boot_service.h"
#include "utils/asset_bundle.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

namespace orvanta {

namespace {
constexpr int kStatusBottomGap = 28;
constexpr int kFadeMs = 180;
} // namespace

QString SplashScreen::statusLine(const QString &bootStatus)
{
    if (bootStatus.isEmpty())
        return {};
    return QStringLiteral("Loading ") + bootStatus + QStringLiteral("…");
}

SplashScreen::SplashScreen(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("splashScreen"));
    _texture.load(AssetBundle::fileIn(_deps.assets, QStringLiteral("background-effect.png")));
    _logo.load(AssetBundle::fileIn(_deps.assets, QStringLiteral("logo-without-bg.png")));

    _logoLabel = new QLabel(this);
    _logoLabel->setObjectName(QStringLiteral("splashLogo"));
    _logoLabel->setAlignment(Qt::AlignCenter);
    _logoLabel->setStyleSheet(QStringLiteral("QLabel { color: #FFFFFF; background: transparent; font-weight: 800; }"));
    _spinner = new authui::BusySpinner(28, Qt::white, this);

    _status = new QLabel(this);
    _status->setObjectName(QStringLiteral("splashStatus"));
    _status->setAlignment(Qt::AlignCenter);
    _status->setStyleSheet(QStringLiteral("QLabel { color: rgba(255,255,255,0.85); font-size: 12px; background: transparent; }"));
    _statusOpacity = new QGraphicsOpacityEffect(_status);
    _statusOpacity->setOpacity(0.0);
    _status->setGraphicsEffect(_statusOpacity);
    _fade = new QPropertyAnimation(_statusOpacity, "opacity", this);
    _fade->setDuration(kFadeMs);

    BootService &boot = _deps.boot;
    connect(&boot, &BootService::statusChanged, this, [this](const QString &s) { setStatus(s); });
    setStatus(boot.status());
}

SplashScreen::~SplashScreen() = default;

double SplashScreen::statusOpacity() const
{
    return _status->text().isEmpty() ? 0.0 : 1.0;
}

void SplashScreen::setStatus(const QString &bootStatus)
{
    const QString line = statusLine(bootStatus);
    if (line == _status->text() && _fade->state() != QAbstractAnimation::Running)
        return;
    _status->setText(line);
    _fade->stop();
    _fade->setStartValue(_statusOpacity->opacity());
    _fade->setEndValue(line.isEmpty() ? 0.0 : 1.0);
    _fade->start();
}

void SplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!_started) {
        _started = true;
        // After the first frame has been drawn.
        QTimer::singleShot(0, this, [this] { _initSplash(); });
    }
}

void SplashScreen::_initSplash()
{
    _initializeApp();
}

QCoro::Task<void> SplashScreen::_initializeApp()
{
    QPointer<SplashScreen> self(this);
    const hoardex::Completion bootDone = _deps.boot.done();
    co_await bootDone.done();
    if (!self)
        co_return;

    AuthProvider *auth = &_deps.auth;
    auto restore = auth->initialize();
    if (_deps.loadLastUpdateCheck) {
        try {
            auto lastCheck = _deps.loadLastUpdateCheck();
            co_await lastCheck;
        } catch (const std::exception &e) {
            qWarning() << "SplashScreen._initializeApp: loading the last update check failed:" << e.what();
        }
    }
    co_await restore;
    if (!self)
        co_return;
    Q_EMIT finished(auth->user() != nullptr);
}

void SplashScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLogo();
}

void SplashScreen::layoutLogo()
{
    // The logo fits inside 60 % of the width and 70 % of the height.
    const QSize box(int(width() * 0.6), int(height() * 0.7));
    const int spinnerGap = 24;
    QSize logoSize;
    if (!_logo.isNull()) {
        const QPixmap scaled = _logo.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        _logoLabel->setPixmap(scaled);
        logoSize = scaled.size();
    } else {
        // No logo file: the name in white, sized to the same box.
        QFont f = font();
        f.setWeight(QFont::ExtraBold);
        f.setPixelSize(std::max(18, std::min(box.height() / 3, box.width() / 7)));
        _logoLabel->setFont(f);
        _logoLabel->setText(QStringLiteral("Orvanta RX"));
        logoSize = QSize(std::min(box.width(), QFontMetrics(f).horizontalAdvance(_logoLabel->text()) + 8),
                         QFontMetrics(f).height());
    }
    _logoLabel->setGeometry((width() - logoSize.width()) / 2, (height() - logoSize.height()) / 2 - spinnerGap,
                            logoSize.width(), logoSize.height());
    _spinner->move((width() - _spinner->width()) / 2, _logoLabel->geometry().bottom() + spinnerGap);
    const int statusHeight = _status->sizeHint().height();
    _status->setGeometry(0, height() - kStatusBottomGap - statusHeight, width(), statusHeight);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), authui::kBrand);
    if (!_texture.isNull()) {
        p.drawPixmap(rect(), _texture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    } else {
        // No texture file: a soft light from the top-left keeps the plain colour from looking flat.
        QRadialGradient glow(QPointF(width() * 0.2, height() * 0.15), std::max(width(), height()) * 0.9);
        glow.setColorAt(0, QColor(255, 255, 255, 40));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(rect(), glow);
    }
}

} // namespace orvanta
