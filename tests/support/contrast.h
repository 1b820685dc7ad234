#pragma once
// How readable a widget's text is as drawn: the contrast ratio between the
// colour of its glyphs and the background they stand on, counted as the
// accessibility guidelines count it (1, none, to 21, black on white; 4.5
// is their least for text).
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

namespace qmtest {

inline double RelativeLuminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The widget drawn as it stands: within `area` (widget coordinates; the
// whole widget less a 3-pixel frame when empty), the background is the most
// common colour and the text the pixel farthest from it in luminance.
inline double DrawnTextContrast(QWidget& widget, QRect area = {}) {
    const QImage image = widget.grab().toImage();
    if (area.isEmpty()) area = widget.rect().adjusted(3, 3, -3, -3);
    area &= QRect(QPoint(0, 0), image.size() / widget.devicePixelRatioF());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    if (counts.empty()) return 1.0;
    const QColor background(
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
    double best = 1.0;
    for (const auto& [rgb, n] : counts) best = std::max(best, ContrastRatio(QColor(rgb), background));
    return best;
}

}  // namespace qmtest
