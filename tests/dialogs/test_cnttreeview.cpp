#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include "dialogs/cnttreeview.h"
#include "support/qtapp.h"

namespace qmtest {
namespace {

using namespace qm;

// A row's text drawn into a strip of `width` (and a few pixels around it,
// where nothing may land), in `font` and `colour`.
QImage DrawRow(const QString& text, int width, const QFont& font, const QColor& colour, bool reference) {
    QImage image(width + 8, 26, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(painter.font(), &image);
    const QRect rect(4, 3, width, 20);
    if (reference)
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, rect.width()));
    else
        DrawCntRowText(painter, rect, text, metrics);
    return image;
}

// Whatever way a text is drawn, the pixels are those of drawText with the
// text elided at the right: texts that fit, just fit, just miss and are far
// too wide, and those that take the long way (blanks at the end, "&", tabs,
// characters outside Latin-1, one character, none).
TEST(CntRowText, DrawsAsElidedDrawTextDoes) {
    EnsureQtApp();
    const QString texts[] = {
        QStringLiteral("Topic number 1234 of the bench help"),
        QStringLiteral(" a note on entry 77"),
        QStringLiteral("Setup; Install"),
        QStringLiteral("Trailing blank "),
        QStringLiteral("Fish & Chips"),
        QStringLiteral("Tab\there"),
        QString::fromUtf8("Price in \xE2\x82\xAC, \xE2\x80\x9Cquoted\xE2\x80\x9D"),
        QString::fromUtf8("Caf\xC3\xA9 na\xC3\xAFve \xC5\x92uvre"),
        QStringLiteral("AVAWAVAToTa kerned pairs"),
        QStringLiteral("W"),
        QString(),
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont large = QApplication::font();
    large.setPointSize(large.pointSize() * 2);  // taller than the row: clipped
    for (const QFont& font : {QApplication::font(), bold, large}) {
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            const int full = qCeil(metrics.horizontalAdvance(text));
            for (const int width : {0, 6, 40, full - 2, full - 1, full, full + 1, full + 30}) {
                if (width < 0) continue;
                for (const QColor& colour : {QColor(Qt::black), QColor(Qt::white)}) {
                    EXPECT_EQ(DrawRow(text, width, font, colour, false), DrawRow(text, width, font, colour, true))
                        << text.toStdString() << " in " << width << " pixels, " << font.toString().toStdString();
                }
            }
        }
    }
}

}  // namespace
}  // namespace qmtest
