#include "widgets/prescription/scribe_background_chip.h"

#include "services/agent/scribe_background.h"
#include "widgets/common/material_glyph.h"

namespace orvanta {

ScribeBackgroundChip::ScribeBackgroundChip(ScribeBackground &source, QWidget *parent)
    : QPushButton(parent), _source(source)
{
    setObjectName(QStringLiteral("scribeBackgroundChip"));
    setIcon(MaterialGlyph::icon(QStringLiteral("mic"), 16, Qt::white));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &ScribeBackgroundChip::openScribeRequested);
    connect(&_source, &ScribeBackground::changed, this, &ScribeBackgroundChip::_sync);
    _sync();
}

QString ScribeBackgroundChip::textFor(int elapsedSeconds)
{
    return QStringLiteral("Scribe recording %1:%2")
        .arg(elapsedSeconds / 60, 2, 10, QLatin1Char('0'))
        .arg(elapsedSeconds % 60, 2, 10, QLatin1Char('0'));
}

void ScribeBackgroundChip::_sync()
{
    const auto seconds = _source.elapsedSeconds();
    setVisible(seconds.has_value());
    if (!seconds)
        return;
    setText(textFor(*seconds));
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;font-weight:700;border:none;"
                                 "border-radius:16px;padding:7px 14px;}")
                      .arg(palette().color(QPalette::PlaceholderText).name()));
}

} // namespace orvanta
