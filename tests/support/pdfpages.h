// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests of printed pages share: the PDF tools of poppler-utils run on
// a file, and the page rasters they give read back as ruling, ink and dots.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace pdf {

inline QString tool(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Info
{
    int pages = 0;
    QSizeF pointSize;
};

inline Info info(const QString &path)
{
    const QString text = tool("pdfinfo", {path});
    Info result;
    const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(text);
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(text);
    if (pages.hasMatch())
        result.pages = pages.captured(1).toInt();
    if (size.hasMatch())
        result.pointSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return result;
}

// The images a PDF holds, one a line after the two header lines of `pdfimages -list`.
inline QStringList images(const QString &path)
{
    QStringList lines = tool("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
    return lines.mid(2);
}

// Every page at a resolution, white paper.
inline QList<QImage> render(const QString &path, double dotsPerInch)
{
    QTemporaryDir dir;
    tool("pdftoppm",
         {"-r", QString::number(dotsPerInch, 'f', 3), "-png", path, dir.filePath("page")});
    QStringList names = QDir(dir.path()).entryList({"page-*.png"}, QDir::Files);
    // pdftoppm pads the numbers to the same width, so names sort as pages do.
    std::sort(names.begin(), names.end());
    // A page at a fine resolution is larger than Qt reads by default.
    QImageReader::setAllocationLimit(0);
    QList<QImage> pages;
    for (const QString &name : names)
        pages.append(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// What a pixel of a printed page is.
inline bool isInk(QRgb p)
{
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}
inline bool isGrey(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 120 && r < 215;
}
inline bool isBlue(QRgb p)
{
    return qBlue(p) - qRed(p) > 20 && qBlue(p) > 150;
}
inline bool isOrange(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 90 && qGreen(p) < 190 && qBlue(p) < 90;
}
inline bool isWhite(QRgb p)
{
    return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245;
}

inline int count(const QImage &image, QRect area, const std::function<bool(QRgb)> &kind)
{
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += kind(image.pixel(x, y));
    return n;
}

// Separate spots of a kind of pixel (8-connected), as the dots of a dotted line.
inline int spots(const QImage &image, QRect area, const std::function<bool(QRgb)> &kind)
{
    area &= image.rect();
    QList<bool> seen(qsizetype(area.width()) * area.height(), false);
    const auto index = [&](int x, int y) {
        return qsizetype(y - area.top()) * area.width() + (x - area.left());
    };
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[index(x, y)] || !kind(image.pixel(x, y)))
                continue;
            ++n;
            QList<QPoint> todo{{x, y}};
            seen[index(x, y)] = true;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        if (area.contains(q) && !seen[index(q.x(), q.y())] &&
                            kind(image.pixel(q))) {
                            seen[index(q.x(), q.y())] = true;
                            todo.append(q);
                        }
                    }
            }
        }
    return n;
}

// The heights, in pixels from the top, of the horizontal ruling lines: rows
// blue across most of the width between two columns, each line's rows taken
// together at their weighted centre.
inline QList<double> horizontalLines(const QImage &image, int left, int right)
{
    QList<double> centres;
    double weighted = 0, weight = 0;
    for (int y = 0; y <= image.height(); ++y) {
        int blue = 0;
        if (y < image.height())
            for (int x = left; x <= right; ++x)
                blue += isBlue(image.pixel(x, y));
        const double share = double(blue) / (right - left + 1);
        if (share > 0.6) {
            // Paler rows are the line's anti-aliased edges: they count for less.
            double darkness = 0;
            for (int x = left; x <= right; x += 7)
                darkness += 255 - qRed(image.pixel(x, y));
            weighted += y * darkness;
            weight += darkness;
        } else if (weight > 0) {
            centres.append(weighted / weight);
            weighted = weight = 0;
        }
    }
    return centres;
}

// A pale blue slant guide, anti-aliased onto white: paler than the ruled
// lines, bluer than grey.
inline bool isGuide(QRgb p)
{
    return qRed(p) >= 200 && qRed(p) < 253 && qBlue(p) > qRed(p) + 1;
}

// The centres, in pixels from the left, of the slant guides crossing a row
// between two columns, each weighted by how dark its pixels are.
inline QList<double> guideCentres(const QImage &image, int y, int left, int right)
{
    QList<double> centres;
    double weighted = 0, weight = 0;
    for (int x = left; x <= right + 1; ++x) {
        const QRgb p = x <= right ? image.pixel(x, y) : qRgb(255, 255, 255);
        if (x <= right && isGuide(p)) {
            weighted += x * (255.0 - qRed(p));
            weight += 255.0 - qRed(p);
        } else if (weight > 0) {
            centres.append(weighted / weight);
            weighted = weight = 0;
        }
    }
    return centres;
}

} // namespace pdf
