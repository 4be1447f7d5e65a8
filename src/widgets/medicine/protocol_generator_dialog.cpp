#include "widgets/medicine/protocol_generator_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

ProtocolGeneratorDialog::ProtocolGeneratorDialog(Kind kind, bool english, Generate generate, QWidget *parent)
    : QDialog(parent), _generate(std::move(generate))
{
    const bool taper = kind == Kind::taper;
    setObjectName(taper ? QStringLiteral("steroidTaperDialog") : QStringLiteral("weeklyTitrationDialog"));
    setWindowTitle(taper ? (english ? QStringLiteral("Steroid Taper") : QStringLiteral("স্টেরয়েড টেপার"))
                         : (english ? QStringLiteral("Weekly Titration") : QStringLiteral("সাপ্তাহিক আপটাইট্রেশন")));
    struct Field
    {
        const char *en;
        const char16_t *bn;
        const char *initial;
    };
    const QList<Field> fields = taper ? QList<Field>{{"Start dose", u"শুরুর ডোজ", "40"},
                                                     {"Step down", u"কমানো", "10"},
                                                     {"Interval (days)", u"ব্যবধান (দিন)", "7"}}
                                      : QList<Field>{{"Starting dose", u"শুরুর ডোজ", "25"},
                                                     {"Target dose", u"লক্ষ্যমাত্রা", "100"},
                                                     {"Weeks/step", u"সপ্তাহ/ধাপ", "2"}};
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (const Field &f : fields) {
        auto *edit = new QLineEdit(QString::fromLatin1(f.initial), this);
        edit->setObjectName(QStringLiteral("generatorField"));
        form->addRow(english ? QString::fromLatin1(f.en) : QString::fromUtf16(f.bn), edit);
        _fields.append(edit);
    }
    _unit = new QComboBox(this);
    _unit->addItems(taper ? QStringList{"mg", "tablet", QStringLiteral("টি")} : QStringList{"mg", "mcg", "tablet"});
    form->addRow(english ? QStringLiteral("Unit") : QStringLiteral("একক"), _unit);
    column->addLayout(form);
    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("generatorMessage"));
    _message->setStyleSheet(QStringLiteral("color:#DC2626;"));
    _message->setWordWrap(true);
    _message->hide();
    column->addWidget(_message);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(english ? QStringLiteral("Cancel") : QStringLiteral("বাতিল"), QDialogButtonBox::RejectRole);
    auto *go = buttons->addButton(english ? QStringLiteral("Generate") : QStringLiteral("তৈরি করুন"),
                                  QDialogButtonBox::AcceptRole);
    go->setObjectName(QStringLiteral("generateButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(go, &QPushButton::clicked, this, &ProtocolGeneratorDialog::generate);
    column->addWidget(buttons);
}

QString ProtocolGeneratorDialog::message() const
{
    return _message->isVisible() ? _message->text() : QString();
}

void ProtocolGeneratorDialog::generate()
{
    QStringList numbers;
    for (QLineEdit *f : _fields)
        numbers.append(f->text());
    const QString message = _generate ? _generate(numbers, _unit->currentText()) : QString();
    if (message.isEmpty()) {
        accept();
        return;
    }
    _message->setText(message);
    _message->show();
}

} // namespace orvanta
