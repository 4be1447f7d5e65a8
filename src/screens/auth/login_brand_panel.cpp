#include "screens/auth/login_brand_panel.h"

#include "screens/auth/auth_widgets.h"
#include "utils/asset_bundle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kPictureBox = 450;
constexpr int kLogoHeight = 70;
constexpr int kLogoGap = 40;

// Stand-in for a missing "doctor.png": a soft white disc with a clinical glyph.
QPixmap defaultPictureFallback(int side)
{
    const qreal dpr = 2.0;
    QPixmap pm(QSize(side, side) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 38));
    p.drawEllipse(QRectF(0, 0, side, side));
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawEllipse(QRectF(side * 0.12, side * 0.12, side * 0.76, side * 0.76));
    QFont glyphs(QStringLiteral("Material Icons"));
    glyphs.setPixelSize(int(side * 0.42));
    p.setFont(glyphs);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("medical_services"));
    return pm;
}

} // namespace

LoginBrandPanel::LoginBrandPanel(QString assets, QWidget *parent)
    : QWidget(parent), _assets(std::move(assets)), _picture(new QLabel(this))
{
    setObjectName(QStringLiteral("loginBrandPanel"));
    _texture.load(AssetBundle::fileIn(_assets, QStringLiteral("background-effect.png")));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch();
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setAlignment(Qt::AlignCenter);
    QPixmap logoFile(AssetBundle::fileIn(_assets, QStringLiteral("horizental-logo-white.png")));
    if (!logoFile.isNull()) {
        logo->setPixmap(logoFile.scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    } else {
        logo->setText(QStringLiteral("Orvanta RX"));
        logo->setStyleSheet(QStringLiteral("QLabel { color: #FFFFFF; font-size: 44px; font-weight: 800; "
                                           "background: transparent; }"));
    }
    logo->setFixedHeight(kLogoHeight);
    column->addWidget(logo);
    column->addSpacing(kLogoGap);
    _picture->setObjectName(QStringLiteral("loginPicture"));
    _picture->setAlignment(Qt::AlignCenter);
    _picture->setMinimumSize(120, 120);
    _picture->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    column->addWidget(_picture, 0, Qt::AlignHCenter);
    column->addStretch();
}

void LoginBrandPanel::showPicture(const std::optional<QString> &path, int screenHeight)
{
    const int room = std::min(
        {kPictureBox, std::max(120, width() - 48), std::max(120, screenHeight - kLogoHeight - kLogoGap - 48)});
    QPixmap picture;
    if (path)
        picture.load(*path);
    if (picture.isNull())
        picture.load(AssetBundle::fileIn(_assets, QStringLiteral("doctor.png")));
    if (picture.isNull()) {
        _picture->setPixmap(defaultPictureFallback(std::min(room, 300)));
        return;
    }
    _picture->setPixmap(picture.scaled(QSize(room, room), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void LoginBrandPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), authui::kBrand);
    if (!_texture.isNull()) {
        p.drawPixmap(rect(), _texture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        return;
    }
    QRadialGradient glow(QPointF(width() * 0.25, height() * 0.2), std::max(width(), height()) * 0.9);
    glow.setColorAt(0, QColor(255, 255, 255, 45));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(rect(), glow);
}

} // namespace orvanta
