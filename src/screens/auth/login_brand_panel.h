#pragma once
// The left half of the login screen: the brand colour under the background texture, the white
// logo, and the login picture (the doctor's own when set, else the default one). The same in
// both themes.
//
// Object names: "loginBrandPanel", "loginLogo", "loginPicture".

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace orvanta {

class LoginBrandPanel : public QWidget
{
    Q_OBJECT
public:
    // `assets` is the assets folder its pictures are read from.
    explicit LoginBrandPanel(QString assets, QWidget *parent = nullptr);

    // Shows the picture at `path` (the default one without a path or a readable file), fitted
    // into 450 x 450 or the room a screen `screenHeight` high leaves.
    void showPicture(const std::optional<QString> &path, int screenHeight);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _assets;
    QPixmap _texture;
    QLabel *_picture;
};

} // namespace orvanta
