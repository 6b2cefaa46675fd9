// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing.h"
#include "pictures.h"

#include <QPainter>

namespace {

const QColor windowBrown(129, 75, 3);
const QColor labelColour(0xF3, 0xE2, 0xC0);

// The enlargements start a row at each group: discs, marks, speed pictures
// and stop, ovals, labels.
bool startsGroup(const QString &name)
{
    return name == "fermer.png" || name == "escargot.png" || name == "femme.png" ||
           name == "info.png";
}

// Places the pictures left to right, starting a new row when one is full.
class Flow
{
public:
    Flow(int left, int top, int width) : left_(left), x_(left), y_(top), width_(width) {}

    QPoint place(QSize size)
    {
        if (x_ > left_ && x_ + size.width() > left_ + width_) {
            x_ = left_;
            y_ += rowHeight_ + gap;
            rowHeight_ = 0;
        }
        const QPoint at(x_, y_);
        x_ += size.width() + gap;
        rowHeight_ = std::max(rowHeight_, size.height());
        return at;
    }

    void newRow()
    {
        if (x_ == left_)
            return;
        x_ = left_;
        y_ += rowHeight_ + gap;
        rowHeight_ = 0;
    }

    int bottom() const { return y_ + rowHeight_; }

    static constexpr int gap = 14;

private:
    int left_;
    int x_;
    int y_;
    int width_;
    int rowHeight_ = 0;
};

} // namespace

QImage contactSheet(const QList<Picture> &pictures, const Sources &sources)
{
    constexpr int width = 1500;
    constexpr int margin = 16;
    constexpr int labelHeight = 14;
    const QRawFont font = fontFromFile(sources.fontDirectory + "/LiberationSans-Regular.ttf", 11);

    // Laid out twice: once to learn the height, once to draw.
    auto draw = [&](QPainter *painter) {
        int top = margin;
        Flow actual(margin, top + labelHeight, width - 2 * margin);
        if (painter)
            drawHintedText(*painter, font, "1\u00d7", QPointF(margin, top + 10), labelColour);
        for (const Picture &picture : pictures) {
            const QPoint at = actual.place(picture.image.size());
            if (painter)
                painter->drawImage(at, picture.image);
        }
        top = actual.bottom() + 2 * margin;
        if (painter)
            drawHintedText(*painter, font, "4\u00d7", QPointF(margin, top + 10), labelColour);
        Flow enlarged(margin, top + labelHeight, width - 2 * margin);
        for (const Picture &picture : pictures) {
            const QSize size = picture.image.size() * 4;
            if (startsGroup(picture.name))
                enlarged.newRow();
            const QPoint at = enlarged.place(size + QSize(0, labelHeight));
            if (painter) {
                painter->drawImage(QRect(at, size), picture.image);
                drawHintedText(*painter, font, picture.name,
                               QPointF(at.x(), at.y() + size.height() + 11), labelColour);
            }
        }
        return enlarged.bottom() + margin;
    };

    QImage sheet(width, draw(nullptr), QImage::Format_RGB32);
    sheet.fill(windowBrown);
    QPainter painter(&sheet);
    // Enlargements show the pixels as they are, without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    draw(&painter);
    return sheet;
}
