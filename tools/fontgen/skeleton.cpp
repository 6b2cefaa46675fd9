// SPDX-License-Identifier: GPL-3.0-or-later
#include "skeleton.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace {

// Clockwise from north, the order Zhang and Suen number the neighbours in.
constexpr int dx8[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Even indices are straight steps and odd ones diagonals. route() prices its steps by this, and
// thin() reads north, east, south and west at 0, 2, 4 and 6.
constexpr int dy8[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

} // namespace

// Rasterises the outline at resolution pixels per board unit, keeps that filled shape, then
// reduces a second copy to its centre line. The order matters: fill_ must be copied before thin()
// erases pixels, pruneSpurs() follows lines that are already thin, and count_ is taken last so
// that it matches the final centre line.
Skeleton::Skeleton(const QPainterPath &outline, int resolution) : resolution_(resolution)
{
    const QRectF box = outline.boundingRect().adjusted(-1, -1, 1, 1);
    // The origin is a whole board unit. With the outline from x = 3.4 to 10.2 and a resolution of
    // 4, the box runs from 2.4 to 11.2, the origin is 2 and the width is ceil(36.8) + 2 = 39. The
    // margin keeps the shape off the raster's border.
    origin_ = QPointF(std::floor(box.left()), std::floor(box.top()));
    width_ = int(std::ceil((box.right() - origin_.x()) * resolution)) + 2;
    height_ = int(std::ceil((box.bottom() - origin_.y()) * resolution)) + 2;

    QImage image(width_, height_, QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter painter(&image);
        // Without antialiasing a pixel is either in or out, so the threshold below does not
        // thicken or thin the shape.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.scale(resolution, resolution);
        painter.translate(-origin_);
        painter.fillPath(outline, Qt::white);
    }
    pixels_.assign(std::size_t(width_ * height_), 0);
    for (int y = 0; y < height_; ++y) {
        // Rows are fetched one by one because QImage pads its scan lines, while pixels_ is packed
        // at exactly width_ per row.
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < width_; ++x)
            pixels_[std::size_t(y * width_ + x)] = row[x] > 127 ? 1 : 0;
    }
    fill_ = pixels_;
    thin();
    pruneSpurs(2 * resolution);
    count_ = int(std::count(pixels_.begin(), pixels_.end(), 1));
}

// Coordinates outside the raster count as off, and the bounds are tested before the index is
// formed. The neighbour loops here rely on this at the borders.
bool Skeleton::on(int x, int y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_ && pixels_[std::size_t(y * width_ + x)];
}

bool Skeleton::filled(int x, int y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_ && fill_[std::size_t(y * width_ + x)];
}

QPointF Skeleton::toBoard(QPoint pixel) const
{
    // The half pixel gives the pixel's centre. With origin 2 and resolution 4, pixel 5 is at 2 +
    // 5.5 / 4 = 3.375.
    return origin_ + QPointF((pixel.x() + 0.5) / resolution_, (pixel.y() + 0.5) / resolution_);
}

QPoint Skeleton::toPixel(QPointF board) const
{
    // Floor, not truncation, so that points left of or above the origin get negative pixels and do
    // not fall into pixel 0. The result may lie outside the raster. Board x 3.375 in the example
    // above gives 5.5 and so pixel 5 again.
    const QPointF p = (board - origin_) * resolution_;
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

int Skeleton::neighbourCount(int x, int y) const
{
    int n = 0;
    for (int k = 0; k < 8; ++k)
        n += on(x + dx8[k], y + dy8[k]) ? 1 : 0;
    return n;
}

// Zhang-Suen thinning: peels boundary pixels in two alternating passes until a full round removes
// nothing, then clears leftover corners. Alternating the sides keeps the line near the middle of
// the stroke.
void Skeleton::thin()
{
    std::vector<int> marked;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            marked.clear();
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    if (!on(x, y))
                        continue;
                    bool p[8];
                    int b = 0;
                    for (int k = 0; k < 8; ++k) {
                        p[k] = on(x + dx8[k], y + dy8[k]);
                        b += p[k] ? 1 : 0;
                    }
                    // Fewer than two neighbours means a line end or a lone pixel, which must stay
                    // or lines would shrink away. More than six means the inside of the shape,
                    // where removal would open a hole.
                    if (b < 2 || b > 6)
                        continue;
                    // Counts changes from off to on around the ring. Exactly one means that the
                    // neighbours form a single run, so removing the pixel does not cut the line
                    // there.
                    int a = 0;
                    for (int k = 0; k < 8; ++k)
                        a += (!p[k] && p[(k + 1) % 8]) ? 1 : 0;
                    if (a != 1)
                        continue;
                    // p[0] north, p[2] east, p[4] south, p[6] west.
                    if (pass == 0) {
                        // This pass takes pixels open to the east or south, or to both north and
                        // west. The other pass takes the opposite sides, so a line two pixels
                        // thick is not erased from both sides at once.
                        if (p[0] && p[2] && p[4])
                            continue;
                        if (p[2] && p[4] && p[6])
                            continue;
                    } else {
                        if (p[0] && p[2] && p[6])
                            continue;
                        if (p[0] && p[4] && p[6])
                            continue;
                    }
                    marked.push_back(y * width_ + x);
                }
            }
            // Pixels are cleared only after the scan, so each decision in a pass sees the same
            // picture. Clearing at once would make the result depend on scan order.
            for (int i : marked)
                pixels_[std::size_t(i)] = 0;
            changed = changed || !marked.empty();
        }
    }
    // Staircase corners: a pixel whose two 4-neighbours already join each other
    // only makes the line two pixels thick there.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!on(x, y))
                continue;
            const bool n = on(x, y - 1), e = on(x + 1, y), s = on(x, y + 1), w = on(x - 1, y);
            const bool corner = (n && e && !on(x - 1, y + 1)) || (e && s && !on(x - 1, y - 1)) ||
                                (s && w && !on(x + 1, y - 1)) || (w && n && !on(x + 1, y + 1));
            // A count of 2 means that the two straight neighbours are the only ones. They touch
            // diagonally, so the line stays joined without this pixel. Clearing in place lets the
            // next pixel be judged on the updated line.
            if (corner && neighbourCount(x, y) == 2)
                pixels_[std::size_t(y * width_ + x)] = 0;
        }
    }
}

// Follows the line from each free end and drops it when it meets a junction within maxLength
// pixels. With resolution 4 the limit is 8: a branch of 8 pixels goes and one of 9 stays.
void Skeleton::pruneSpurs(int maxLength)
{
    // A short branch from a junction to a free end is an artefact of thinning
    // a thick stroke's end, not a stroke of its own.
    for (int round = 0; round < 2; ++round) {
        std::vector<int> remove;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (!on(x, y) || neighbourCount(x, y) != 1)
                    continue;
                std::vector<int> branch{y * width_ + x};
                int cx = x, cy = y, px = -1, py = -1;
                bool reachedJunction = false;
                while (int(branch.size()) <= maxLength) {
                    int nx = -1, ny = -1, n = 0;
                    for (int k = 0; k < 8; ++k) {
                        const int qx = cx + dx8[k], qy = cy + dy8[k];
                        // Skipping the pixel just left keeps the walk moving forward. The start
                        // has no previous pixel, so it uses (-1, -1), which matches nothing on the
                        // raster.
                        if (on(qx, qy) && !(qx == px && qy == py)) {
                            ++n;
                            nx = qx;
                            ny = qy;
                        }
                    }
                    // With no way onward the walk has reached the other free end. The piece is
                    // then a separate short line, such as a dot, and is kept.
                    if (n != 1) {
                        reachedJunction = n > 1;
                        break;
                    }
                    // More than two neighbours makes the next pixel a junction. It is not added to
                    // the branch, so the main line keeps it.
                    if (neighbourCount(nx, ny) > 2) {
                        reachedJunction = true;
                        break;
                    }
                    px = cx;
                    py = cy;
                    cx = nx;
                    cy = ny;
                    branch.push_back(cy * width_ + cx);
                }
                if (reachedJunction && int(branch.size()) <= maxLength)
                    remove.insert(remove.end(), branch.begin(), branch.end());
            }
        }
        if (remove.empty())
            break;
        // Removal waits until the scan is done, so branches meeting at one junction are measured
        // on the same picture.
        for (int i : remove)
            pixels_[std::size_t(i)] = 0;
    }
}

// Scans the raster for the centre-line pixel closest to a board point. Returns (-1, -1) when no
// pixel is on, so callers must test for that before using it as an index.
QPoint Skeleton::nearest(QPointF board) const
{
    // Shifted by half a pixel so that whole pixel indices stand for pixel centres in the distance.
    const QPointF target = (board - origin_) * resolution_ - QPointF(0.5, 0.5);
    double best = std::numeric_limits<double>::max();
    QPoint found(-1, -1);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!on(x, y))
                continue;
            const double d =
                (x - target.x()) * (x - target.x()) + (y - target.y()) * (y - target.y());
            // Strictly less keeps the first pixel in row order on a tie. Squared distances order
            // the same way as true ones, so no root is needed.
            if (d < best) {
                best = d;
                found = QPoint(x, y);
            }
        }
    }
    return found;
}

std::vector<QPoint> Skeleton::route(QPoint from, QPoint to) const
{
    // Integer costs 5 and 7 for straight and diagonal steps keep the search, and
    // so the chosen route, the same on every machine.
    const int n = width_ * height_;
    std::vector<int> cost(std::size_t(n), std::numeric_limits<int>::max());
    std::vector<int> previous(std::size_t(n), -1);
    using Item = std::pair<int, int>;
    // A min-heap on (cost, index): equal costs are settled by the lower pixel index, which makes
    // the choice between equal routes repeatable.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[std::size_t(index(from))] = 0;
    open.push({0, index(from)});
    const int goal = index(to);
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        // A pixel is pushed again when a cheaper way to it is found, and the older entry stays in
        // the heap. This skips it.
        if (c > cost[std::size_t(i)])
            continue;
        if (i == goal)
            break;
        const int x = i % width_, y = i / width_;
        for (int k = 0; k < 8; ++k) {
            const int qx = x + dx8[k], qy = y + dy8[k];
            if (!on(qx, qy))
                continue;
            const int j = qy * width_ + qx;
            // 7 / 5 = 1.4 stands in for the diagonal's length of about 1.414. Three straight steps
            // and one diagonal cost 22.
            const int step = (k % 2 == 0) ? 5 : 7;
            if (c + step < cost[std::size_t(j)]) {
                cost[std::size_t(j)] = c + step;
                previous[std::size_t(j)] = i;
                open.push({c + step, j});
            }
        }
    }
    // The goal was never reached, so the two pixels lie on separate pieces, or the goal is off the
    // line. An empty path reports this.
    if (cost[std::size_t(goal)] == std::numeric_limits<int>::max())
        return {};
    std::vector<QPoint> path;
    // Follows the links back from the goal; the start keeps -1 and ends the loop. The path
    // includes both ends.
    for (int i = goal; i != -1; i = previous[std::size_t(i)])
        path.emplace_back(i % width_, i / width_);
    std::reverse(path.begin(), path.end());
    return path;
}

// Breadth-first search along the line, counting a diagonal as one step like a straight one. The
// vector serves as the queue with head as its front, and -1 marks pixels not reached yet. On a tie
// the pixel met first wins.
int Skeleton::farthestFrom(int start) const
{
    std::vector<int> distance(pixels_.size(), -1);
    std::vector<int> queue{start};
    distance[std::size_t(start)] = 0;
    int farthest = start;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int j = queue[head];
        if (distance[std::size_t(j)] > distance[std::size_t(farthest)])
            farthest = j;
        const int x = j % width_, y = j / width_;
        for (int k = 0; k < 8; ++k) {
            const int qx = x + dx8[k], qy = y + dy8[k];
            if (on(qx, qy) && distance[std::size_t(qy * width_ + qx)] < 0) {
                distance[std::size_t(qy * width_ + qx)] = distance[std::size_t(j)] + 1;
                queue.push_back(qy * width_ + qx);
            }
        }
    }
    return farthest;
}

// Returns one continuous walk for each connected piece of the centre line. A walk covers all
// pixels of its piece and moves between neighbours, going back over pixels to leave a finished
// branch. A lone pixel gives a walk of one point.
std::vector<std::vector<QPoint>> Skeleton::walkAll() const
{
    const int n = width_ * height_;
    std::vector<int> component(std::size_t(n), -1);
    std::vector<std::vector<QPoint>> walks;
    struct Piece
    {
        int order; // top left first, as a hand goes
        int start;
    };
    std::vector<Piece> pieces;
    int components = 0;
    for (int i = 0; i < n; ++i) {
        if (!pixels_[std::size_t(i)] || component[std::size_t(i)] >= 0)
            continue;
        // Flood the piece. A hand starts a figure at one end of its longest
        // line, the end nearer the top left.
        std::vector<int> stack{i};
        // Marked when pushed, not when popped, so that no pixel enters the stack twice.
        component[std::size_t(i)] = components;
        int top = i, left = i % width_;
        while (!stack.empty()) {
            const int j = stack.back();
            stack.pop_back();
            const int x = j % width_, y = j / width_;
            left = std::min(left, x);
            if (y < top / width_)
                top = j;
            for (int k = 0; k < 8; ++k) {
                const int qx = x + dx8[k], qy = y + dy8[k];
                if (on(qx, qy) && component[std::size_t(qy * width_ + qx)] < 0) {
                    component[std::size_t(qy * width_ + qx)] = components;
                    stack.push_back(qy * width_ + qx);
                }
            }
        }
        // Going to the farthest pixel and then to the farthest from there finds both ends of the
        // longest line when the piece has no loops. On a closed loop it just gives two distant
        // pixels.
        const int a = farthestFrom(top), b = farthestFrom(a);
        // Rows weigh double, so height decides more than side. An end at (12, 3) ranks 18 and
        // beats one at (4, 10), which ranks 24.
        const auto rank = [&](int j) { return j % width_ + 2 * (j / width_); };
        pieces.push_back({left + 2 * (top / width_), rank(a) <= rank(b) ? a : b});
        ++components;
    }
    // Stable, so pieces with equal order keep the row order in which the scan found them.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece &a, const Piece &b) { return a.order < b.order; });

    for (const Piece &piece : pieces) {
        // Depth-first tree with subtree sizes, so that short branches go first.
        std::vector<int> parent(std::size_t(n), -2);
        std::vector<int> order;
        std::vector<int> stack{piece.start};
        parent[std::size_t(piece.start)] = -1;
        while (!stack.empty()) {
            const int j = stack.back();
            stack.pop_back();
            order.push_back(j);
            const int x = j % width_, y = j / width_;
            for (int k = 0; k < 8; ++k) {
                const int qx = x + dx8[k], qy = y + dy8[k];
                const int q = qy * width_ + qx;
                if (on(qx, qy) && parent[std::size_t(q)] == -2) {
                    parent[std::size_t(q)] = j;
                    stack.push_back(q);
                }
            }
        }
        std::vector<int> size(std::size_t(n), 0);
        // A parent always enters order before its children, so going backwards each subtree is
        // complete before it is added to its parent.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            size[std::size_t(*it)] += 1;
            if (parent[std::size_t(*it)] >= 0)
                size[std::size_t(parent[std::size_t(*it)])] += size[std::size_t(*it)];
        }
        std::vector<std::vector<int>> children(static_cast<std::size_t>(n));
        for (int j : order)
            if (parent[std::size_t(j)] >= 0)
                children[std::size_t(parent[std::size_t(j)])].push_back(j);
        std::vector<QPoint> walk;
        // Records a pixel on arrival and again after each child returns, which keeps the walk
        // unbroken. It recurses once per tree level, so the depth grows with the length of the
        // line.
        std::function<void(int)> visit = [&](int j) {
            walk.emplace_back(j % width_, j / width_);
            auto &kids = children[std::size_t(j)];
            // The largest subtree comes last, so the long way back from it is what the trimming
            // below can cut off.
            std::stable_sort(kids.begin(), kids.end(), [&](int a, int b) {
                return size[std::size_t(a)] < size[std::size_t(b)];
            });
            for (int c : kids) {
                visit(c);
                walk.emplace_back(j % width_, j / width_);
            }
        };
        visit(piece.start);
        // The walk back from the last branch is never needed.
        std::size_t keep = walk.size();
        std::vector<unsigned char> seen(std::size_t(n), 0);
        // Finds the last point that visits a pixel for the first time; what follows is only
        // retracing. A fork J with single-pixel branches A and B gives J A J B J, which is cut to
        // J A J B.
        for (std::size_t k = 0; k < walk.size(); ++k) {
            const int j = index(walk[k]);
            if (!seen[std::size_t(j)]) {
                seen[std::size_t(j)] = 1;
                keep = k + 1;
            }
        }
        walk.resize(keep);
        walks.push_back(std::move(walk));
    }
    return walks;
}
