#include "screens/prescription/indoor_prescription_form.h"

#include "services/database/store_deps.h"
#include "widgets/prescription/layout/workspace_geometry.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const char *const kRed = "#FE3001";

QString placeholderStyle() { return QStringLiteral("color:#2563EB;font-size:11px;background:transparent;"); }
QString filledStyle() { return QStringLiteral("color:#1F2937;font-size:11px;background:transparent;"); }

// A dialog of labelled one-line fields; `save` receives the texts in order.
QDialog *fieldsDialog(QWidget *parent, const QString &title, const QStringList &labels, const QStringList &values,
                      std::function<void(QStringList)> save)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("indoorDialog"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *form = new QFormLayout(dialog);
    QList<QLineEdit *> edits;
    for (int i = 0; i < labels.size(); ++i) {
        auto *edit = new QLineEdit(values.value(i), dialog);
        edit->setObjectName(QStringLiteral("indoorField%1").arg(i));
        form->addRow(labels[i], edit);
        edits.append(edit);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Save, dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, edits, save] {
        QStringList texts;
        for (QLineEdit *e : edits)
            texts.append(e->text());
        save(texts);
        dialog->accept();
    });
    dialog->open();
    return dialog;
}

QString medicineHtml(int number, const Medicine &m)
{
    QString name = m.name.toHtmlEscaped();
    for (const Medicine &c : m.combinedMedicines)
        name += QStringLiteral(" + <span style='color:#10B981'>%1</span>")
                    .arg(QString(c.type + QLatin1Char(' ') + c.name).toHtmlEscaped());
    QString html = QStringLiteral("<b style='color:%1'>%2.</b> %3").arg(QLatin1String(kRed)).arg(number).arg(name);
    if (!m.genericName.isEmpty())
        html += QStringLiteral("<br><i style='color:#6B7280;font-size:9px'>%1</i>").arg(m.genericName.toHtmlEscaped());
    html += QStringLiteral("<br><span style='color:#374151;font-size:10px'>%1 - %2</span>")
                .arg(m.dosage.toHtmlEscaped(), m.duration.toHtmlEscaped());
    if (!m.advice.isEmpty())
        html += QStringLiteral("<br><span style='color:#6B7280;font-size:9px'>%1</span>").arg(m.advice.toHtmlEscaped());
    return html;
}

} // namespace

IndoorPrescriptionForm::IndoorPrescriptionForm(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.saveType && _deps.confirmDiscard, "IndoorPrescriptionForm", "the switch stores the type");
    setObjectName(QStringLiteral("indoorPrescriptionForm"));
    _content.admissionDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    build();
    redraw();
    if (!_deps.loadSettings) {
        _loading = false;
        _spinner->hide();
        _page->show();
        return;
    }
    database_detail::startLogged(
        [](QPointer<IndoorPrescriptionForm> self, std::function<QCoro::Task<IndoorPrescriptionSettings>()> load)
            -> QCoro::Task<void> {
            auto loading = load();
            IndoorPrescriptionSettings settings = co_await loading;
            if (!self)
                co_return;
            self->_settings = settings;
            self->_loading = false;
            self->_spinner->hide();
            self->_page->show();
            self->redraw();
            self->resize(self->size());
            QResizeEvent e(self->size(), self->size());
            self->resizeEvent(&e);
        }(QPointer(this), _deps.loadSettings),
        QStringLiteral("IndoorPrescriptionForm.loadSettings:"));
}

bool IndoorPrescriptionForm::hasContent() const
{
    const Content &c = _content;
    for (const QString *s : {&c.name, &c.age, &c.gender, &c.phone, &c.patientId, &c.registrationNumber,
                             &c.department, &c.bedNumber, &c.wardNumber, &c.examination, &c.diagnosis,
                             &c.investigation})
        if (!s->trimmed().isEmpty())
            return true;
    return !c.medicines.isEmpty();
}

QPair<int, int> IndoorPrescriptionForm::columnShares() const
{
    const auto s = workspace_geometry::indoorShares(_settings.centerLinePosition());
    return {s.left, s.right};
}

void IndoorPrescriptionForm::build()
{
    setStyleSheet(QStringLiteral("#indoorPrescriptionForm{background:#F5F5F7;}"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    _spinner = new QLabel(QStringLiteral("Loading…"), this);
    _spinner->setAlignment(Qt::AlignCenter);
    _spinner->setStyleSheet(QStringLiteral("color:%1;").arg(QLatin1String(kRed)));
    outer->addWidget(_spinner);

    _page = new QWidget(this);
    _page->setObjectName(QStringLiteral("indoorPage"));
    _page->setAttribute(Qt::WA_StyledBackground);
    _page->setStyleSheet(QStringLiteral("#indoorPage, #indoorLeft, #indoorRight{background:white;}"
                                        "#indoorPage{border-radius:8px;} #indoorPage QLabel{color:#1F2937;}"));
    _page->hide();
    outer->addWidget(_page, 1, Qt::AlignHCenter);
    auto *pageColumn = new QVBoxLayout(_page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);

    auto *header = new QWidget(_page);
    header->setObjectName(QStringLiteral("indoorHeader"));
    header->setStyleSheet(QStringLiteral("#indoorHeader{border-bottom:1px solid #E5E7EB;}"));
    auto *h = new QHBoxLayout(header);
    h->addStretch(1);
    auto *outdoor = new QLabel(QStringLiteral("Outdoor"), header);
    _switch = new QCheckBox(header);
    _switch->setObjectName(QStringLiteral("indoorTypeSwitch"));
    _switch->setChecked(true);
    auto *indoor = new QLabel(QStringLiteral("Indoor"), header);
    outdoor->setStyleSheet(QStringLiteral("color:#9CA3AF;"));
    indoor->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(QLatin1String(kRed)));
    h->addWidget(outdoor);
    h->addWidget(_switch);
    h->addWidget(indoor);
    connect(_switch, &QCheckBox::toggled, this, [this](bool on) {
        database_detail::startLogged(switchType(on), QStringLiteral("IndoorPrescriptionForm.switch:"));
    });
    pageColumn->addWidget(header);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    pageColumn->addLayout(row, 1);
    for (QWidget **column : {&_leftColumn, &_rightColumn}) {
        auto *scroll = new QScrollArea(_page);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Each column scrolls down only; its content wraps to the column's width.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setStyleSheet(QStringLiteral("background:white;"));
        *column = new QWidget(scroll);
        (*column)->setObjectName(column == &_leftColumn ? QStringLiteral("indoorLeft") : QStringLiteral("indoorRight"));
        scroll->setWidget(*column);
        row->addWidget(scroll);
        if (column == &_leftColumn) {
            auto *line = new QWidget(_page);
            line->setObjectName(QStringLiteral("indoorCentreLine"));
            line->setAttribute(Qt::WA_StyledBackground);
            line->setStyleSheet(QStringLiteral("background:#1E293B;"));
            line->setFixedWidth(2);
            row->addWidget(line);
        }
    }

    auto *left = new QVBoxLayout(_leftColumn);
    left->setSpacing(20);
    auto *institution = new QLabel(_leftColumn);
    institution->setObjectName(QStringLiteral("indoorInstitution"));
    institution->setWordWrap(true);
    _values.insert(QStringLiteral("institution"), institution);
    left->addWidget(institution);
    left->addWidget(block(QStringLiteral("On Examination"), QStringLiteral("examination"),
                          [this] { editText("examination", "On Examination", "Enter examination findings..."); },
                          _leftColumn));
    left->addWidget(block(QStringLiteral("Diagnosis"), QStringLiteral("diagnosis"),
                          [this] { editText("diagnosis", "Diagnosis", "Enter diagnosis..."); }, _leftColumn));
    left->addStretch(1);

    auto *right = new QVBoxLayout(_rightColumn);
    right->setSpacing(20);
    right->addWidget(block(QStringLiteral("Patient Information"), QStringLiteral("patient"), [this] { editPatient(); },
                           _rightColumn));
    auto *admission = new QWidget(_rightColumn);
    admission->setObjectName(QStringLiteral("indoorAdmission"));
    admission->setStyleSheet(QStringLiteral("#indoorAdmission{background:#F8F9FA;border-radius:6px;}"));
    auto *grid = new QGridLayout(admission);
    const QList<QPair<QString, QString>> fields{{"registrationNumber", "Reg. No"},
                                                {"department", "Department"},
                                                {"bedNumber", "Bed No"},
                                                {"wardNumber", "Ward No"}};
    for (int i = 0; i < fields.size(); ++i) {
        auto *cell = new QWidget(admission);
        auto *v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        auto *label = new QLabel(fields[i].second, cell);
        label->setStyleSheet(QStringLiteral("color:#6B7280;font-size:9px;"));
        auto *edit = new QLineEdit(cell);
        edit->setObjectName(QStringLiteral("indoor_") + fields[i].first);
        edit->setMinimumWidth(40);
        v->addWidget(label);
        v->addWidget(edit);
        grid->addWidget(cell, i / 2, i % 2);
        _admission.insert(fields[i].first, edit);
        connect(edit, &QLineEdit::textEdited, this, [this, key = fields[i].first](const QString &t) { setText(key, t); });
    }
    right->addWidget(admission);
    right->addWidget(block(QStringLiteral("Rx"), QStringLiteral("medicines"),
                           [this] {
                               if (_deps.pickMedicines) {
                                   _deps.pickMedicines(this, [self = QPointer(this)](QList<Medicine> m) {
                                       if (self)
                                           self->addMedicines(m);
                                   });
                                   return;
                               }
                               fieldsDialog(this, QStringLiteral("Rx"), {"Medicine", "Dosage", "Duration"}, {},
                                            [self = QPointer(this)](QStringList t) {
                                                if (!self || t.value(0).trimmed().isEmpty())
                                                    return;
                                                Medicine m;
                                                m.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                                                m.name = t.value(0).trimmed();
                                                m.dosage = t.value(1).trimmed();
                                                m.duration = t.value(2).trimmed();
                                                self->addMedicines({m});
                                            });
                           },
                           _rightColumn, true));
    right->addWidget(block(QStringLiteral("Investigation"), QStringLiteral("investigation"),
                           [this] { editText("investigation", "Investigation", "Enter investigation details..."); },
                           _rightColumn));
    right->addStretch(1);
}

QWidget *IndoorPrescriptionForm::block(const QString &title, const QString &objectName, std::function<void()> edit,
                                       QWidget *parent, bool rx)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("indoorBlock_") + objectName);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    auto *titleButton = new QPushButton(title + QStringLiteral("  ✎"), box);
    titleButton->setObjectName(QStringLiteral("indoorEdit_") + objectName);
    titleButton->setFlat(true);
    titleButton->setCursor(Qt::PointingHandCursor);
    titleButton->setStyleSheet(rx ? QStringLiteral("text-align:left;font-size:16px;font-weight:700;font-style:italic;"
                                                   "border:none;color:#111827;")
                                  : QStringLiteral("text-align:left;font-size:12px;font-weight:600;border:none;"
                                                   "color:#111827;"));
    connect(titleButton, &QPushButton::clicked, this, edit);
    auto *value = new QLabel(box);
    value->setObjectName(QStringLiteral("indoorValue_") + objectName);
    value->setWordWrap(true);
    value->setTextFormat(Qt::RichText);
    value->setCursor(Qt::PointingHandCursor);
    value->installEventFilter(this);
    _taps.insert(value, edit);
    v->addWidget(titleButton, 0, Qt::AlignLeft);
    v->addWidget(value);
    _values.insert(objectName, value);
    return box;
}

void IndoorPrescriptionForm::setText(const QString &field, const QString &text)
{
    Content &c = _content;
    const QHash<QString, QString *> fields{
        {"name", &c.name},           {"age", &c.age},
        {"gender", &c.gender},       {"phone", &c.phone},
        {"patientId", &c.patientId}, {"registrationNumber", &c.registrationNumber},
        {"department", &c.department}, {"bedNumber", &c.bedNumber},
        {"wardNumber", &c.wardNumber}, {"examination", &c.examination},
        {"diagnosis", &c.diagnosis}, {"investigation", &c.investigation}};
    if (QString *target = fields.value(field)) {
        *target = text;
        redraw();
        Q_EMIT contentChanged(hasContent());
    }
}

void IndoorPrescriptionForm::addMedicines(const QList<Medicine> &medicines)
{
    _content.medicines.append(medicines);
    redraw();
    Q_EMIT contentChanged(hasContent());
}

void IndoorPrescriptionForm::editText(const QString &field, const QString &title, const QString &hint)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("indoorDialog"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(dialog);
    auto *edit = new QPlainTextEdit(dialog);
    edit->setObjectName(QStringLiteral("indoorText"));
    edit->setPlaceholderText(hint);
    edit->setFixedWidth(400);
    edit->setFixedHeight(6 * edit->fontMetrics().lineSpacing() + 12);
    const QHash<QString, QString> current{{"examination", _content.examination},
                                          {"diagnosis", _content.diagnosis},
                                          {"investigation", _content.investigation}};
    edit->setPlainText(current.value(field));
    v->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Save, dialog);
    buttons->button(QDialogButtonBox::Save)->setStyleSheet(QStringLiteral("color:%1;").arg(QLatin1String(kRed)));
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, edit, field] {
        setText(field, edit->toPlainText());
        dialog->accept();
    });
    dialog->open();
}

void IndoorPrescriptionForm::editPatient()
{
    fieldsDialog(this, QStringLiteral("Patient"), {"Name", "Age", "Gender", "Phone", "Patient ID"},
                 {_content.name, _content.age, _content.gender, _content.phone, _content.patientId},
                 [self = QPointer(this)](QStringList t) {
                     if (!self)
                         return;
                     const QStringList keys{"name", "age", "gender", "phone", "patientId"};
                     for (int i = 0; i < keys.size(); ++i)
                         self->setText(keys[i], t.value(i));
                 });
}

QCoro::Task<void> IndoorPrescriptionForm::switchType(bool indoor)
{
    QPointer<IndoorPrescriptionForm> self(this);
    if (!indoor && hasContent()) {
        auto asking = _deps.confirmDiscard();
        const bool discard = co_await asking;
        if (!self)
            co_return;
        if (!discard) {
            const QSignalBlocker quiet(_switch);
            _switch->setChecked(true);
            co_return;
        }
    }
    auto saving = _deps.saveType(indoor);
    co_await saving;
    if (self && self->_deps.onTypeChanged)
        self->_deps.onTypeChanged();
}

void IndoorPrescriptionForm::redraw()
{
    const Content &c = _content;
    auto show = [this](const QString &key, const QString &text, const QString &placeholder) {
        QLabel *l = _values.value(key);
        const bool empty = text.trimmed().isEmpty();
        l->setText(empty ? placeholder : text);
        l->setStyleSheet(empty ? placeholderStyle() : filledStyle());
    };
    show(QStringLiteral("examination"), c.examination.toHtmlEscaped().replace('\n', "<br>"),
         QStringLiteral("+ Add examination findings"));
    show(QStringLiteral("diagnosis"), c.diagnosis.toHtmlEscaped().replace('\n', "<br>"), QStringLiteral("+ Add diagnosis"));
    show(QStringLiteral("investigation"), c.investigation.toHtmlEscaped().replace('\n', "<br>"),
         QStringLiteral("+ Add investigation"));
    QStringList rows;
    if (!c.name.trimmed().isEmpty()) {
        const auto row = [](const QString &label, const QString &value) {
            return QStringLiteral("<span style='color:#6B7280;font-size:10px'>%1:</span> %2")
                .arg(label, value.toHtmlEscaped());
        };
        rows << row(QStringLiteral("Name"), c.name);
        if (!c.age.isEmpty())
            rows << row(QStringLiteral("Age"), c.age);
        if (!c.gender.isEmpty())
            rows << row(QStringLiteral("Gender"), c.gender);
        if (!c.patientId.isEmpty())
            rows << row(QStringLiteral("Patient ID"), c.patientId);
        rows << row(QStringLiteral("Admission"), c.admissionDate);
    }
    show(QStringLiteral("patient"), rows.join(QStringLiteral("<br>")), QStringLiteral("+ Add Patient"));
    QStringList meds;
    for (int i = 0; i < c.medicines.size(); ++i)
        meds << medicineHtml(i + 1, c.medicines[i]);
    show(QStringLiteral("medicines"), meds.join(QStringLiteral("<br><br>")), QStringLiteral("+ Add medicines"));

    QLabel *inst = _values.value(QStringLiteral("institution"));
    inst->setVisible(!_settings.institutionName().isEmpty());
    QString head = QStringLiteral("<b style='font-size:13px'>%1</b>").arg(_settings.institutionName().toHtmlEscaped());
    if (!_settings.institutionAddress().isEmpty())
        head += QStringLiteral("<br><span style='color:#6B7280;font-size:10px'>%1</span>")
                    .arg(_settings.institutionAddress().toHtmlEscaped());
    inst->setText(head);
    const auto [l, r] = columnShares();
    if (auto *row = qobject_cast<QBoxLayout *>(_page->layout()->itemAt(1)->layout())) {
        row->setStretch(0, l);
        row->setStretch(2, r);
    }
    _leftColumn->layout()->setContentsMargins(int(_settings.paddingLeft()), int(_settings.paddingLeft()),
                                              int(_settings.paddingLeft()), int(_settings.paddingLeft()));
    _rightColumn->layout()->setContentsMargins(int(_settings.paddingRight()), int(_settings.paddingRight()),
                                               int(_settings.paddingRight()), int(_settings.paddingRight()));
}

bool IndoorPrescriptionForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && _taps.contains(watched)) {
        _taps.value(watched)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void IndoorPrescriptionForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An A-series page: 85 % of the height, 1 : √2, never wider than the room.
    const int h = int(0.85 * event->size().height());
    const int w = std::min(int(0.707 * h), std::max(0, event->size().width() - 48));
    _page->setFixedSize(std::max(0, w), std::max(0, h));
}

} // namespace orvanta
