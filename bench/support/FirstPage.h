#pragma once

#include "platform/reportengine/ReportDocument.h"

#include <QImage>
#include <QPainter>

// The first preview page drawn as the viewer draws it: a letter page at screen resolution.
inline void paintFirstPage(const reportengine::ReportDocument &doc)
{
    QImage page(QSize(816, 1056), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter p(&page);
    p.scale(96.0 / 72.0, 96.0 / 72.0);
    doc.paintPage(p, 0);
}
