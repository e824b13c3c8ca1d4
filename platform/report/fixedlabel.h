#pragma once

#include "platform/report/report.h"

#include <QFont>
#include <QRectF>
#include <QString>

namespace platform::report {

// A label of fixed size on the band: its text placed in rect by align, never widened to it.
Label *fixedLabel(Band &band, const QString &name, const QString &text, const QRectF &rect,
    const QFont &font, Align align = Align::Left);

} // namespace platform::report
