#include "widgets/prescription/layout/prescription_ui_template_picker.h"

#include "providers/prescription_ui_template_provider.h"
#include "widgets/common/material_glyph.h"
#include "widgets/prescription/layout/workspace_catalog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QList<PrescriptionUiTemplateId> kAll{PrescriptionUiTemplateId::template1, PrescriptionUiTemplateId::template2,
                                           PrescriptionUiTemplateId::template3};

} // namespace

PrescriptionUiTemplatePicker::PrescriptionUiTemplatePicker(PrescriptionUiTemplateProvider &provider, QWidget *parent)
    : QFrame(parent), _provider(provider)
{
    setObjectName(QStringLiteral("templatePicker"));
    setStyleSheet(QStringLiteral("#templatePicker{background:white;border-radius:12px;}"));
    auto *v = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(MaterialGlyph::label(QStringLiteral("grid_view"), 20, QColor(0xFF6366F1), this));
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("Template"), this);
    title->setStyleSheet(QStringLiteral("font-size:15px;font-weight:700;color:#1E293B;"));
    auto *sub = new QLabel(QStringLiteral("Choose the prescription screen layout family. Form, popups, and popup "
                                          "content switch together."),
                           this);
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("color:#64748B;"));
    texts->addWidget(title);
    texts->addWidget(sub);
    head->addLayout(texts, 1);
    v->addLayout(head);
    _options = new QWidget(this);
    new QVBoxLayout(_options);
    _options->layout()->setContentsMargins(0, 0, 0, 0);
    _options->layout()->setSpacing(10);
    v->addWidget(_options);
    connect(&_provider, &PrescriptionUiTemplateProvider::changed, this, &PrescriptionUiTemplatePicker::redraw);
    redraw();
}

QString PrescriptionUiTemplatePicker::label(PrescriptionUiTemplateId id, bool current)
{
    const QString base = QStringLiteral("Template %1").arg(int(id) + 1);
    return current ? base + QStringLiteral(" — Current") : base;
}

QString PrescriptionUiTemplatePicker::description(PrescriptionUiTemplateId id)
{
    switch (id) {
    case PrescriptionUiTemplateId::template1:
        return QStringLiteral("Classic three-column prescription screen with clinical popups and medicine/advice "
                              "panels.");
    case PrescriptionUiTemplateId::template2:
        return QStringLiteral("Minimal two-column prescription layout.");
    case PrescriptionUiTemplateId::template3:
        return QStringLiteral("Tablet layout with centred clinical popups.");
    }
    return {};
}

void PrescriptionUiTemplatePicker::redraw()
{
    while (QLayoutItem *item = _options->layout()->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (PrescriptionUiTemplateId id : kAll) {
        const bool current = _provider.templateId() == id;
        auto *option = new QPushButton(_options);
        option->setObjectName(QStringLiteral("templateOption_") + toName(id));
        option->setCursor(Qt::PointingHandCursor);
        QString text = label(id, current) + QLatin1Char('\n') + description(id);
        if (current)
            text += QStringLiteral("\nOwns: %1 sections (clinical + medicines + advice)")
                        .arg(workspace_catalog::ownedSectionKeys().size());
        option->setText(text);
        option->setIcon(MaterialGlyph::icon(current ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"),
                                            20, current ? QColor(0xFF6366F1) : QColor(0xFF94A3B8)));
        option->setStyleSheet(current ? QStringLiteral("QPushButton{text-align:left;padding:10px;border-radius:12px;"
                                                       "background:rgba(99,102,241,15);border:1.5px solid #6366F1;"
                                                       "color:#1E293B;}")
                                      : QStringLiteral("QPushButton{text-align:left;padding:10px;border-radius:12px;"
                                                       "background:#F8FAFC;border:1px solid #E2E8F0;color:#1E293B;}"));
        connect(option, &QPushButton::clicked, this, [this, id] { _provider.setTemplate(id); });
        _options->layout()->addWidget(option);
    }
}

} // namespace orvanta
