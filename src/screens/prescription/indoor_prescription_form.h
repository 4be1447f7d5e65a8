#pragma once
// The indoor prescription of an admitted patient, one page in two columns split by a centre
// line: institution, examination findings and diagnosis on the left; patient, admission
// details, medicines and investigations on the right. Every block is edited in place through
// a small dialog. A switch in the header goes back to the outdoor prescription.
//
// The form keeps what is entered in memory only: nothing is saved, synchronised or printed.
// So that nothing is lost by surprise, switching to outdoor asks first while the form holds
// content, and the owner asks before closing (hasContent()).

#include "models/medicine/medicine.h"
#include "models/settings/indoor_prescription_settings.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace orvanta {

class IndoorPrescriptionForm : public QWidget
{
    Q_OBJECT
public:
    struct Content
    {
        QString name, age, gender, phone, patientId;
        QString registrationNumber, admissionDate, department, bedNumber, wardNumber;
        QString examination, diagnosis, investigation;
        QList<Medicine> medicines;
    };

    struct Deps
    {
        std::function<QCoro::Task<IndoorPrescriptionSettings>()> loadSettings;
        // Stores the prescription type (true indoor); required.
        std::function<QCoro::Task<void>(bool indoor)> saveType;
        // Asks whether the entered content may be discarded; true to go on. Required.
        std::function<QCoro::Task<bool>()> confirmDiscard;
        // Picks medicines to add (the medicine search); a small form when empty.
        std::function<void(QWidget *context, std::function<void(QList<Medicine>)> add)> pickMedicines;
        // After the type was switched and stored.
        std::function<void()> onTypeChanged;
    };

    explicit IndoorPrescriptionForm(Deps deps, QWidget *parent = nullptr);

    const Content &content() const { return _content; }
    bool hasContent() const;
    bool isLoading() const { return _loading; }
    // The shares of 100 the two columns take.
    QPair<int, int> columnShares() const;

    // The editors' write-back (also what their dialogs call).
    void setText(const QString &field, const QString &text);
    void addMedicines(const QList<Medicine> &medicines);
    // The header switch turned to outdoor (false) or indoor.
    QCoro::Task<void> switchType(bool indoor);

Q_SIGNALS:
    void contentChanged(bool hasContent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void redraw();
    QWidget *block(const QString &title, const QString &objectName, std::function<void()> edit, QWidget *parent,
                   bool rx = false);
    void editText(const QString &field, const QString &title, const QString &hint);
    void editPatient();

    Deps _deps;
    Content _content;
    IndoorPrescriptionSettings _settings;
    bool _loading = true;
    QWidget *_page = nullptr;
    QLabel *_spinner = nullptr;
    QCheckBox *_switch = nullptr;
    QWidget *_leftColumn = nullptr;
    QWidget *_rightColumn = nullptr;
    QHash<QString, QLabel *> _values;
    QHash<QString, QLineEdit *> _admission;
    // A tap on a block's content edits it like its title.
    QHash<QObject *, std::function<void()>> _taps;
};

} // namespace orvanta
