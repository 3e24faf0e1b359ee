#include "app/gui/tree_images.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

#include "runtime/document/display_records.h"

namespace gui {

const std::uint8_t kGroupColors[kGroupColorCount][4] = {
    {0x00, 0x00, 0xFF, 0}, {0x00, 0xFF, 0x00, 0}, {0xFF, 0x00, 0x00, 0}, {0x00, 0xFF, 0xFF, 0},
    {0xFF, 0x00, 0xFF, 0}, {0xFF, 0xFF, 0x00, 0}, {0x00, 0x80, 0xFF, 0}, {0x80, 0x00, 0xFF, 0},
    {0xFF, 0x80, 0x00, 0}, {0x00, 0xFF, 0x80, 0}, {0x80, 0xFF, 0x00, 0}, {0xFF, 0x00, 0x80, 0},
    {0x40, 0x40, 0xC0, 0}, {0x40, 0xC0, 0x40, 0}, {0xC0, 0x40, 0x40, 0}, {0x40, 0xC0, 0xC0, 0},
    {0xC0, 0x40, 0xC0, 0}, {0xC0, 0xC0, 0x40, 0}, {0x80, 0x80, 0xFF, 0}, {0x80, 0xFF, 0x80, 0},
    {0xFF, 0x80, 0x80, 0}, {0x80, 0xFF, 0xFF, 0}, {0xFF, 0x80, 0xFF, 0}, {0xFF, 0xFF, 0x80, 0},
    {0x00, 0x00, 0x80, 0}, {0x00, 0x80, 0x00, 0}, {0x80, 0x00, 0x00, 0}, {0x00, 0x80, 0x80, 0},
    {0x80, 0x00, 0x80, 0}, {0x80, 0x80, 0x00, 0}, {0x20, 0x60, 0xA0, 0}, {0xA0, 0x60, 0x20, 0},
    {0x60, 0xA0, 0x20, 0}, {0x20, 0xA0, 0x60, 0}, {0x60, 0x20, 0xA0, 0}, {0xA0, 0x20, 0x60, 0},
    {0xC0, 0xC0, 0xC0, 0}, {0x60, 0x60, 0x60, 0}, {0x30, 0x90, 0xD0, 0}, {0xD0, 0x90, 0x30, 0},
};

namespace {

QColor FromColorRef(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// One icon: a coloured tile with a mark, distinct per position in the strip.
QPixmap PaintIcon(int index) {
    static const std::uint32_t kTiles[kTreeIconCount] = {
        0x00C08040, 0x0000A0E0, 0x0040A040, 0x00C06060, 0x00C06060, 0x00C06060, 0x00A040A0, 0x00A040A0,
        0x00808080, 0x00404040, 0x002060C0, 0x0000A0A0, 0x00C0A000, 0x00408000, 0x00E06000, 0x00E0A060,
        0x00606060, 0x00606060, 0x00606060, 0x00FF8000, 0x0080FF00, 0x000080FF, 0x00808000, 0x00606060,
        0x00606060, 0x000060C0, 0x00C06000, 0x00A0A0A0, 0x00008080};
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(FromColorRef(kTiles[index]));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(QPen(Qt::white, 1.5));
    switch (index % 4) {
        case 0:
            p.drawLine(QPointF(4, 8), QPointF(12, 8));
            break;
        case 1:
            p.drawEllipse(QPointF(8, 8), 3, 3);
            break;
        case 2:
            p.drawRect(QRectF(5, 5, 6, 6));
            break;
        default:
            p.drawLine(QPointF(4, 12), QPointF(12, 4));
            break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap ComposeSwatch(std::uint32_t colour) {
    // (colour AND mask) OR frame; magenta is the transparent colour.
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool outside = x == 0 || y == 0 || x == 15 || y == 15;
            const bool ring = !outside && (x == 1 || y == 1 || x == 14 || y == 14);
            const std::uint32_t mask = (outside || ring) ? 0x000000 : 0xFFFFFF;
            const std::uint32_t frame = outside ? 0xFF00FF : ring ? 0x404040 : 0x000000;
            const std::uint32_t c = (colour & mask) | frame;
            image.setPixel(x, y,
                           qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                static_cast<int>((c >> 16) & 0xFF)));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));
    return pixmap;
}

std::vector<QPixmap> CreateNormalImages() {
    std::vector<QPixmap> images;
    for (int i = 0; i < kTreeIconCount; ++i) images.push_back(PaintIcon(i));
    images.push_back(ComposeSwatch(0x000000));
    images.push_back(ComposeSwatch(0xFFFFFF));
    // The groups' own colours: the swatch of group i is that of the model's group colour table.
    for (const auto& c : st_aColors)
        images.push_back(ComposeSwatch(static_cast<std::uint32_t>(c[2]) |
                                       static_cast<std::uint32_t>(c[1]) << 8 |
                                       static_cast<std::uint32_t>(c[0]) << 16));
    return images;
}

QPixmap StateImage(int state) {
    QImage image(14, 13, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (state <= 0 || state > 7) return QPixmap::fromImage(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, state >= 5);
    const bool disabled = state == 4 || state == 7;
    const QColor edge = disabled ? QColor(160, 160, 160) : QColor(40, 40, 40);
    const QColor tick = state == 3 ? QColor(128, 128, 128) : QColor(0, 0, 0);
    p.setPen(edge);
    p.setBrush(disabled ? QColor(224, 224, 224) : Qt::white);
    if (state <= 4) {
        p.drawRect(1, 0, 11, 11);
        if (state == 2 || state == 3) {
            p.setPen(QPen(tick, 2));
            p.drawLine(3, 6, 5, 9);
            p.drawLine(5, 9, 10, 3);
        }
    } else {
        p.drawEllipse(QRectF(1.5, 0.5, 11, 11));
        if (state == 6) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(4.5, 3.5, 5, 5));
        }
    }
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace gui
