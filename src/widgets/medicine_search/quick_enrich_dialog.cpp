#include "widgets/medicine_search/quick_enrich_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

QuickEnrichDialog::QuickEnrichDialog(const QString &initialName, std::function<void(const QString &)> onSubmit,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("quick_enrich_dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMaximumWidth(440);
    setWindowTitle(QStringLiteral("ওয়েব থেকে যোগ করুন"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("🌐 <b>ওয়েব থেকে যোগ করুন</b><br>Add Drug from Web Database"), this));
    column->addWidget(new QLabel(QStringLiteral("জেনেরিক নাম / Generic Name"), this));
    auto *field = new QLineEdit(initialName, this);
    field->setObjectName(QStringLiteral("quick_enrich_name"));
    field->setPlaceholderText(QStringLiteral("e.g. amoxicillin"));
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("বাতিল / Cancel"), this);
    auto *submit = new QPushButton(QStringLiteral("🔍 Search & Add"), this);
    submit->setObjectName(QStringLiteral("quick_enrich_submit"));
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    column->addLayout(buttons);
    const auto go = [this, field, onSubmit] {
        const QString name = field->text().trimmed();
        if (name.isEmpty())
            return;
        close();
        if (onSubmit)
            onSubmit(name);
    };
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(submit, &QPushButton::clicked, this, go);
    connect(field, &QLineEdit::returnPressed, this, go);
    field->setFocus();
}

} // namespace orvanta
