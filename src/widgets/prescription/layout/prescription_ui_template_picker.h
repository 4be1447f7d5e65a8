#pragma once
// The layout template picker of the settings: the three templates with their descriptions,
// the current one checked and marked " — Current" with the number of sections it owns. A tap
// on another stores it through the template holder, and the workspace switches its card.

#include "models/prescription/prescription_theme.h"

#include <QFrame>

namespace orvanta {

class PrescriptionUiTemplateProvider;

class PrescriptionUiTemplatePicker : public QFrame
{
    Q_OBJECT
public:
    explicit PrescriptionUiTemplatePicker(PrescriptionUiTemplateProvider &provider, QWidget *parent = nullptr);

    static QString label(PrescriptionUiTemplateId id, bool current);
    static QString description(PrescriptionUiTemplateId id);

private:
    void redraw();

    PrescriptionUiTemplateProvider &_provider;
    QWidget *_options;
};

} // namespace orvanta
