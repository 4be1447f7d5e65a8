#pragma once
// One dose slot of a schedule row: a small box showing the slot's dose ("১", "১/২", a custom
// text) with a grid of ready doses while it has focus. Typing a ready label takes its code;
// any other text is kept as the slot's custom text. Every change is reported at once.

#include "models/medicine/dose_code.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace orvanta {

class DosePickerPopup;

class DoseBox : public QLineEdit
{
    Q_OBJECT
public:
    DoseBox(int code, const QString &customText, bool bangla, QWidget *parent = nullptr);
    ~DoseBox() override;

    int code() const { return _code; }
    QString customText() const { return _customText; }
    // The owner's value changed (another control wrote the slot).
    void setValue(int code, const QString &customText);
    DosePickerPopup *popup() const;
    int tier() const { return _tier; }

    // (code, custom text; empty unless the code is the custom one)
    std::function<void(int, const QString &)> onChanged;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString displayText() const;
    void take(int code, const QString &customText, bool report);
    void onTyped(const QString &text);
    void commitTyped(bool force);
    void openPopup();
    void refreshPopup();
    void closePopup();

    int _code = 0;
    QString _customText;
    bool _bangla = true;
    int _tier = 1;
    QStringList _customTexts; // texts met in this box, offered again as cells
    QPointer<DosePickerPopup> _popup;
};

} // namespace orvanta
