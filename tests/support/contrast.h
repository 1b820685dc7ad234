#pragma once
// How readable a widget's text is as drawn: the contrast ratio between the
// colour of its glyphs and the background they stand on, counted as the
// accessibility guidelines count it (1, none, to 21, black on white; 4.5
// is their least for text).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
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

// A field (shown, enabled, holding text) that `switchOff` disables, as the
// user's click does: it turns silver and its text stays readable as drawn
// (within `area`, as DrawnTextContrast). Measured while on as well, so the
// measure is known to see the text.
inline void ExpectReadableSwitchedOff(QWidget& field, const std::function<void()>& switchOff, QRect area = {}) {
    ASSERT_TRUE(field.isEnabled());
    ASSERT_GE(DrawnTextContrast(field, area), 4.5) << "the text is drawn and measured";
    switchOff();
    ASSERT_FALSE(field.isEnabled());
    EXPECT_EQ(field.palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
    EXPECT_GE(DrawnTextContrast(field, area), 4.5);
}

}  // namespace qmtest
