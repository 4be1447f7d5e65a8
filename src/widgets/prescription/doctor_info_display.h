#pragma once
// The doctor's name and a detail line (phone, specialisation, qualification, years of
// experience) centred above the prescription card. A sample doctor stands in when nobody is
// signed in, so the header's place is visible while the layout is arranged.

#include <QWidget>

#include <memory>

class QLabel;

namespace orvanta {

class UserModel;

class DoctorInfoDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit DoctorInfoDisplay(QWidget *parent = nullptr);

    void setUser(const std::shared_ptr<const UserModel> &user);
    // "phone • specialisation • qualification • N yrs exp", each part only when set.
    static QString detailLine(const UserModel *user);

    QString nameText() const;
    QString detailText() const;

private:
    QLabel *_name;
    QLabel *_detail;
};

} // namespace orvanta
