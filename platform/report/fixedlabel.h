#pragma once
// The label that hand-built listings place on a band: fixed to its rectangle, not sized to its
// text.

#include "platform/report/elements.h"
#include "platform/report/report.h"

#include <QFont>
#include <QRectF>
#include <QString>

namespace platform::report {

// Adds to the band a label of that name, text and font, placed in rect by align.
Label *addFixedLabel(Band &band, const QString &name, const QString &text, const QRectF &rect,
    const QFont &font, Align align = Align::Left);

} // namespace platform::report
