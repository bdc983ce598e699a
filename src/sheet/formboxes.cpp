// Box detection: dark pixels against the local paper, long thin runs joined into straight
// lines, rectangles where four lines join at their corners, each side measured on the grey
// levels, then comb cells.
#include "sheet/formboxes.h"

#include <QImage>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sizes in pixels for the resolution of the image, taken from an A4 page: 794 x 1123 pixels at
// 96 dots per inch is scale 1.
struct Scale
{
    explicit Scale(int width, int height)
    {
        const double shortSide = std::min(width, height);
        const double longSide = std::max(width, height);
        s = std::max({1.0, shortSide / 794.0, longSide / 1123.0});
        maxThick = std::max(6, int(std::lround(7.6 * s - 1.6)));
        minLength = int(std::lround(9 * s));
        minPiece = int(std::lround(6 * s));
        gap = std::max(2, int(std::lround(2.2 * s)));
        slack = 0.5 + 0.5 * s;
        minSide = int(std::lround(8 * s));
        block = int(std::lround(8 * s));
        longLine = int(std::lround(100 * s));
        thickLine = 2.5 * s;
    }
    double s;
    int maxThick;     // thicker than this is a filled area, not a line: near 2 mm at 300 dpi
    int minLength;    // a shorter line is a stroke of text
    int minPiece;     // shortest run of one row that may belong to a line
    int gap;          // widest break bridged along a line (dashes, noise)
    double slack;     // how far a line may stop short of the one it meets
    int minSide;      // smallest box side
    int block;        // side of the squares over which the paper's brightness is measured
    int longLine;     // a line long enough for its own slope to be measured
    double thickLine; // thicker than the strokes of text
};

struct Plane
{
    int width = 0;
    int height = 0;
    Bytes pixels;
    int at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    const std::uint8_t *row(int y) const { return &pixels[std::size_t(y) * width]; }
    std::uint8_t *row(int y) { return &pixels[std::size_t(y) * width]; }
    bool inked(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[std::size_t(y) * width + x];
    }
};

// Brightness 0 to 255, transparent parts seen on white paper.
Plane greyOf(const QImage &image)
{
    Plane grey{image.width(), image.height(), Bytes(std::size_t(image.width()) * image.height())};
    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < grey.height; ++y)
            std::copy_n(image.constScanLine(y), grey.width, grey.row(y));
        return grey;
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage rgb =
        image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < grey.height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        std::uint8_t *out = grey.row(y);
        for (int x = 0; x < grey.width; ++x) {
            const QRgb p = line[x];
            int v = (77 * qRed(p) + 150 * qGreen(p) + 29 * qBlue(p)) >> 8;
            if (alpha)
                v = std::min(255, v + 255 - qAlpha(p));
            out[x] = std::uint8_t(v);
        }
    }
    return grey;
}

// The paper's brightness, block by block: the mean of the lighter half of each block, taken
// as the lightest of its neighbours, so that lines and filled bars do not darken it and grey
// or tinted paper is its own reference.
struct Paper
{
    int block = 1;
    int columns = 0;
    std::vector<int> level;
    int at(int x, int y) const { return level[std::size_t(y / block) * columns + x / block]; }
};

Paper paperOf(const Plane &grey, int block)
{
    const int w = grey.width, h = grey.height;
    const int bw = (w + block - 1) / block, bh = (h + block - 1) / block;
    std::vector<int> light(std::size_t(bw) * bh);
    for (int by = 0; by < bh; ++by) {
        const int y0 = by * block, y1 = std::min(h, y0 + block);
        for (int bx = 0; bx < bw; ++bx) {
            const int x0 = bx * block, x1 = std::min(w, x0 + block);
            std::int64_t sum = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t *row = grey.row(y);
                for (int x = x0; x < x1; ++x)
                    sum += row[x];
            }
            const std::int64_t count = std::int64_t(x1 - x0) * (y1 - y0);
            std::int64_t lightSum = 0, lightCount = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t *row = grey.row(y);
                for (int x = x0; x < x1; ++x) {
                    if (row[x] * count >= sum) {
                        lightSum += row[x];
                        ++lightCount;
                    }
                }
            }
            light[std::size_t(by) * bw + bx] =
                int(lightSum / std::max<std::int64_t>(1, lightCount));
        }
    }
    Paper paper{block, bw, std::vector<int>(light.size())};
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            int best = 0;
            for (int ny = std::max(0, by - 1); ny <= std::min(bh - 1, by + 1); ++ny)
                for (int nx = std::max(0, bx - 1); nx <= std::min(bw - 1, bx + 1); ++nx)
                    best = std::max(best, light[std::size_t(ny) * bw + nx]);
            paper.level[std::size_t(by) * bw + bx] = best;
        }
    }
    return paper;
}

// Ink fainter than this share of the form's is a mark on the paper, not print.
constexpr double kFaintInk = 0.33;

// Below which level a pixel is dark: clearly darker than the paper around it, and dark enough
// for the form's ink: a crease, a stain or a rim of light ink is darker than the paper but
// much fainter than the printed lines. The ink's depth is the median depth of the dark pixels,
// so that a blurred or faded scan keeps its lines. One row of levels per row of blocks.
struct DarkLimits
{
    int block = 1;
    Bytes limit;
    Bytes deep; // below which a dark pixel has half the ink's depth at least
    const std::uint8_t *row(int y, int width) const
    {
        return &limit[std::size_t(y / block) * width];
    }
    const std::uint8_t *deepRow(int y, int width) const
    {
        return &deep[std::size_t(y / block) * width];
    }
};

DarkLimits darkLimitsOf(const Plane &grey, const Paper &paper)
{
    const int w = grey.width, h = grey.height;
    const int rows = (h + paper.block - 1) / paper.block;
    // The paper's level and the darkness limit at each column, a row of blocks at a time.
    Bytes level(std::size_t(rows) * w), limit(level.size());
    for (int r = 0; r < rows; ++r) {
        for (int x = 0; x < w; ++x) {
            const int p = paper.at(x, r * paper.block);
            level[std::size_t(r) * w + x] = std::uint8_t(p);
            limit[std::size_t(r) * w + x] =
                std::uint8_t(std::max(0, p - std::max(12, p * 18 / 100)));
        }
    }
    // The depths of the dark pixels below the paper, one row in a block.
    std::vector<std::int64_t> depths(256, 0);
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t *in = grey.row(std::min(h - 1, r * paper.block + paper.block / 2));
        const std::uint8_t *p = &level[std::size_t(r) * w], *l = &limit[std::size_t(r) * w];
        for (int x = 0; x < w; ++x) {
            if (in[x] < l[x])
                ++depths[p[x] - in[x]];
        }
    }
    const std::int64_t count = std::accumulate(depths.begin(), depths.end(), std::int64_t(0));
    int ink = 0;
    for (std::int64_t seen = 0; ink < 255 && seen + depths[ink + 1] <= count / 2; ++ink)
        seen += depths[ink + 1];
    const int least = std::max(1, int(ink * kFaintInk));
    Bytes deep(limit.size());
    for (std::size_t i = 0; i < limit.size(); ++i) {
        limit[i] = std::uint8_t(std::max(0, std::min<int>(limit[i], level[i] - least + 1)));
        deep[i] = std::uint8_t(std::max(0, std::min<int>(limit[i], level[i] - ink / 2 + 1)));
    }
    return {paper.block, std::move(limit), std::move(deep)};
}

// While the lines are searched, a dark pixel of half the ink's depth has this bit too.
constexpr std::uint8_t kDeep = 4;

// 1 where the pixel is dark, 0 elsewhere, kDeep added where it is deep.
Plane darkOf(const Plane &grey, const DarkLimits &limits)
{
    const int w = grey.width, h = grey.height;
    Plane dark{w, h, Bytes(grey.pixels.size())};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *in = grey.row(y);
        const std::uint8_t *cut = limits.row(y, w);
        const std::uint8_t *deepCut = limits.deepRow(y, w);
        std::uint8_t *out = dark.row(y);
        for (int x = 0; x < w; ++x)
            out[x] = (in[x] < cut[x]) | (in[x] < deepCut[x] ? kDeep : 0);
    }
    return dark;
}

// The same, its columns as rows: the vertical lines are searched there as the horizontal
// ones, with no plane of the picture's own orientation beside it.
Plane transposedDarkOf(const Plane &grey, const DarkLimits &limits)
{
    const int w = grey.width, h = grey.height;
    Plane out{h, w, Bytes(grey.pixels.size())};
    constexpr int tile = 32;
    for (int y0 = 0; y0 < h; y0 += tile) {
        for (int x0 = 0; x0 < w; x0 += tile) {
            const int y1 = std::min(h, y0 + tile), x1 = std::min(w, x0 + tile);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t *in = grey.row(y);
                const std::uint8_t *cut = limits.row(y, w);
                const std::uint8_t *deepCut = limits.deepRow(y, w);
                for (int x = x0; x < x1; ++x)
                    out.pixels[std::size_t(x) * h + y] =
                        (in[x] < cut[x]) | (in[x] < deepCut[x] ? kDeep : 0);
            }
        }
    }
    return out;
}

// Where the search stands against its limits. The clock is read at the ends of steps that
// take well under a millisecond each, so that the search stops soon after its budget.
class Budget
{
public:
    explicit Budget(const FormBoxLimits &limits)
        : m_cancelled(limits.cancelled),
          m_deadline(std::chrono::steady_clock::now() + limits.budget)
    {
    }
    bool over()
    {
        if (m_end != FormBoxSearchEnd::Complete)
            return true;
        if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
            m_end = FormBoxSearchEnd::Cancelled;
        else if (std::chrono::steady_clock::now() >= m_deadline)
            m_end = FormBoxSearchEnd::TooBusy;
        return m_end != FormBoxSearchEnd::Complete;
    }
    void giveUp()
    {
        if (m_end == FormBoxSearchEnd::Complete)
            m_end = FormBoxSearchEnd::TooBusy;
    }
    FormBoxSearchEnd end() const { return m_end; }

private:
    const std::atomic<bool> *m_cancelled;
    std::chrono::steady_clock::time_point m_deadline;
    FormBoxSearchEnd m_end = FormBoxSearchEnd::Complete;
};

// A straight line running along the rows of a plane: across = a + b * along, in pixel
// coordinates (a pixel's centre is at + 0.5), from `from` to `to` along it.
struct Line
{
    double a = 0;
    double b = 0;
    double from = 0;
    double to = 0;
    double thick = 1;
    double cover = 1; // share of its length that is dark: under 1 for dashes
    double middleAlong = 0;
    double middleAcross = 0;
    double at(double along) const { return a + b * along; }
    double length() const { return to - from; }
};

struct Piece
{
    int y;
    int x0;
    int x1;
    int dark;
};

int findRoot(std::vector<int> &parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// The bit a dark pixel has in its plane while its lines are searched, when the dark run
// across it is thin.
constexpr std::uint8_t kThin = 2;

// Marks the dark pixels whose dark run down their column is no longer than `most`, and the
// deep ones whose deep run is: a line across a faint wide mark (the rim of a stain) is thin
// within it. Clears the marks, and the deep bits, again when it goes.
class ThinMarks
{
public:
    ThinMarks(Plane &dark, int most) : m_dark(dark)
    {
        const int w = dark.width, h = dark.height;
        std::vector<int> start(w, -1), deepStart(w, -1);
        auto close = [&](std::vector<int> &from, int x, int end) {
            if (end - from[x] <= most) {
                for (int y = from[x]; y < end; ++y)
                    dark.row(y)[x] |= kThin;
            }
            from[x] = -1;
        };
        for (int y = 0; y < h; ++y) {
            const std::uint8_t *d = dark.row(y);
            for (int x = 0; x < w; ++x) {
                if (d[x]) {
                    if (start[x] < 0)
                        start[x] = y;
                } else if (start[x] >= 0) {
                    close(start, x, y);
                }
                if (d[x] & kDeep) {
                    if (deepStart[x] < 0)
                        deepStart[x] = y;
                } else if (deepStart[x] >= 0) {
                    close(deepStart, x, y);
                }
            }
        }
        for (int x = 0; x < w; ++x) {
            if (start[x] >= 0)
                close(start, x, h);
            if (deepStart[x] >= 0)
                close(deepStart, x, h);
        }
    }
    ~ThinMarks()
    {
        for (std::uint8_t &pixel : m_dark.pixels)
            pixel &= std::uint8_t(~(kThin | kDeep));
    }
    ThinMarks(const ThinMarks &) = delete;
    ThinMarks &operator=(const ThinMarks &) = delete;

private:
    Plane &m_dark;
};

// The lines that run along the rows of a dark-pixel plane. A pixel may belong to one when the
// dark run across it is thin; thin pixels make runs along each row, bridging short breaks, and
// runs that overlap from one row to the next make one line, which may thus drift a little
// across the rows (a rotated scan). The thin pixels are marked in the plane itself for the
// search, which saves a plane the size of the picture.
std::vector<Line> findLines(Plane &dark, const Scale &scale, Budget &budget)
{
    const int w = dark.width, h = dark.height;
    const ThinMarks thin(dark, scale.maxThick);

    std::vector<Piece> pieces;
    std::vector<int> rowStart(h + 1, 0);
    for (int y = 0; y < h; ++y) {
        if (y % 64 == 0 && budget.over())
            return {};
        rowStart[y] = int(pieces.size());
        const std::uint8_t *d = dark.row(y);
        int x = 0;
        while (x < w) {
            if (!(d[x] & kThin)) {
                ++x;
                continue;
            }
            // A run goes on over short breaks, and over a line crossing it, which is dark
            // but not thin.
            const int x0 = x;
            int last = x, lastDark = x, count = 1;
            for (++x; x < w && x - lastDark <= scale.gap + 1 &&
                      x - last <= scale.maxThick + scale.gap + 1;
                 ++x) {
                if (d[x] & kThin) {
                    last = x;
                    ++count;
                }
                if (d[x])
                    lastDark = x;
            }
            if (last - x0 + 1 >= scale.minPiece)
                pieces.push_back({y, x0, last, count});
            x = last + 1;
        }
    }
    rowStart[h] = int(pieces.size());

    std::vector<int> parent(pieces.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Runs of solid lines must overlap to join: two lines that meet end to end a pixel apart
    // (a box on top of another, their sides one column apart) stay two lines. Dashes of a
    // rotated dashed line may join over a gap.
    auto dashed = [](const Piece &p) { return p.dark * 10 < (p.x1 - p.x0 + 1) * 9; };
    const int reach = scale.gap + 1;
    for (int y = 0; y + 1 < h; ++y) {
        if (y % 64 == 0 && budget.over())
            return {};
        int first = rowStart[y + 1];
        for (int i = rowStart[y]; i < rowStart[y + 1]; ++i) {
            const Piece &p = pieces[i];
            while (first < rowStart[y + 2] && pieces[first].x1 < p.x0 - reach)
                ++first;
            for (int j = first; j < rowStart[y + 2] && pieces[j].x0 <= p.x1 + reach; ++j) {
                const Piece &q = pieces[j];
                if (!(dashed(p) && dashed(q)) && (q.x0 > p.x1 || q.x1 < p.x0))
                    continue;
                const int a = findRoot(parent, i), b = findRoot(parent, j);
                if (a != b)
                    parent[std::max(a, b)] = std::min(a, b);
            }
        }
    }

    // Least squares over the runs of each group, every position of a run counted once.
    struct Sums
    {
        double n = 0, dark = 0, sx = 0, sxx = 0, sy = 0, sxy = 0, syy = 0;
        int minX = 0, maxX = 0;
    };
    std::vector<Sums> sums(pieces.size());
    auto squares = [](double k) { return k * (k + 1) * (2 * k + 1) / 6; }; // 1² + ... + k²
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        Sums &g = sums[findRoot(parent, int(i))];
        const double n = p.x1 - p.x0 + 1;
        const double sx = n * (p.x0 + p.x1 + 1) / 2;
        const double sxx = squares(p.x1) - squares(p.x0 - 1) + (sx - n / 2) + n / 4;
        const double y = p.y + 0.5;
        if (g.n == 0) {
            g.minX = p.x0;
            g.maxX = p.x1;
        }
        g.n += n;
        g.dark += p.dark;
        g.sx += sx;
        g.sxx += sxx;
        g.sy += n * y;
        g.sxy += y * sx;
        g.syy += n * y * y;
        g.minX = std::min(g.minX, p.x0);
        g.maxX = std::max(g.maxX, p.x1);
    }
    std::vector<Line> lines;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (findRoot(parent, int(i)) != int(i))
            continue;
        const Sums &g = sums[i];
        const int length = g.maxX - g.minX + 1;
        const double thick = g.n / length;
        // A thick line is short of the lines it meets by their widths, as thick as itself
        // in a frame: the small squares of thick lines.
        const double met = thick >= scale.thickLine ? 2 * thick : 0;
        if (length + met < scale.minLength)
            continue;
        if (thick > scale.maxThick)
            continue;
        const double spread = g.n * g.sxx - g.sx * g.sx;
        if (spread <= 0)
            continue;
        Line line;
        line.b = (g.n * g.sxy - g.sx * g.sy) / spread;
        line.a = (g.sy - line.b * g.sx) / g.n;
        if (length >= scale.longLine && std::abs(line.b) > 0.05)
            continue;
        const double residual =
            std::max(0.0, (g.syy - line.a * g.sy - line.b * g.sxy) / g.n); // mean square across
        if (std::sqrt(residual) > 0.4 * thick + 1.0)
            continue;
        line.from = g.minX;
        line.to = g.maxX + 1;
        line.thick = std::max(1.0, thick);
        line.cover = g.dark / g.n;
        line.middleAlong = g.sx / g.n;
        line.middleAcross = g.sy / g.n;
        lines.push_back(line);
    }
    return lines;
}

// The slope of a short line is no more than the step of a pixel here or there: such lines are
// given the rotation of the page, measured on its long lines (a horizontal line turned by a
// small angle slopes by its tangent, a vertical one by minus it).
// Gives that rotation, as the slope of the horizontal lines.
double straighten(std::vector<Line> &hs, std::vector<Line> &vs, const Scale &scale)
{
    std::vector<std::pair<double, double>> slopes; // slope, length
    for (const Line &h : hs) {
        if (h.length() >= scale.longLine)
            slopes.push_back({h.b, h.length()});
    }
    for (const Line &v : vs) {
        if (v.length() >= scale.longLine)
            slopes.push_back({-v.b, v.length()});
    }
    double skew = 0;
    if (!slopes.empty()) {
        std::sort(slopes.begin(), slopes.end());
        double total = 0;
        for (const auto &s : slopes)
            total += s.second;
        double sum = 0;
        for (const auto &s : slopes) {
            sum += s.second;
            if (sum >= total / 2) {
                skew = s.first;
                break;
            }
        }
    }
    auto refit = [&scale](std::vector<Line> &lines, double b) {
        for (Line &line : lines) {
            if (line.length() < scale.longLine) {
                line.b = b;
                line.a = line.middleAcross - b * line.middleAlong;
            }
        }
    };
    refit(hs, skew);
    refit(vs, -skew);
    return skew;
}

// A long line with gaps all along: printed dashed, as around a zone. Letters make runs with
// gaps too, but short ones.
bool dashed(const Line &line, const Scale &scale)
{
    return line.cover < 0.9 && line.length() >= scale.longLine;
}

// How far a line may stop short of the one it meets: by that line's half, since their shared
// pixels belong to neither, and by the side of a line joining there too (a box on top of
// another, one column apart); a dashed line may also end on a gap.
double reach(const Line &line, const Line &other, const Scale &scale)
{
    return other.thick / 2 + scale.slack + scale.maxThick / 2.0 +
           (dashed(line, scale) ? scale.gap : 0);
}

// Where a horizontal and a vertical line cross, when each comes near the other.
bool meet(const Line &h, const Line &v, const Scale &scale, double *x, double *y)
{
    const double cx = (v.a + v.b * h.a) / (1 - v.b * h.b);
    const double cy = h.at(cx);
    const double alongH = reach(h, v, scale);
    const double alongV = reach(v, h, scale);
    if (cx < h.from - alongH || cx > h.to + alongH || cy < v.from - alongV || cy > v.to + alongV)
        return false;
    *x = cx;
    *y = cy;
    return true;
}

// A plane seen along a line: along the rows for a horizontal line, the columns for a vertical
// one.
struct LineView
{
    const Plane &plane;
    bool horizontal;
    int alongSize() const { return horizontal ? plane.width : plane.height; }
    int acrossSize() const { return horizontal ? plane.height : plane.width; }
    int at(int along, int across) const
    {
        return horizontal ? plane.at(along, std::clamp(across, 0, plane.height - 1))
                          : plane.at(std::clamp(across, 0, plane.width - 1), along);
    }
};

// The dark run across a line at one place along it, and its darkest pixel: the run nearest to
// where the fitted line lies or, with `inward` (+1 or -1), the one nearest to the inside of
// the box, where two lines run side by side. False where there is none, or where it is too
// long to be the line (a line crossing).
struct Run
{
    int lo = 0;
    int hi = 0;
    int core = 0;
};

bool runAcross(const LineView &dark, const LineView &grey, const Line &line, int along,
               const Scale &scale, Run *run, int inward = 0)
{
    if (along < 0 || along >= dark.alongSize())
        return false;
    const int size = dark.acrossSize();
    auto inked = [&](int c) { return c >= 0 && c < size && dark.at(along, c); };
    const int expect = int(std::floor(line.at(along + 0.5)));
    const int window = int(std::ceil(line.thick / 2 + 2));
    int found = -1;
    if (inward != 0) {
        for (int c = expect + inward * window; found < 0 && c != expect - inward * (window + 1);
             c -= inward) {
            if (inked(c))
                found = c;
        }
    }
    for (int d = 0; d <= window && found < 0; ++d) {
        if (inked(expect - d))
            found = expect - d;
        else if (inked(expect + d))
            found = expect + d;
    }
    if (found < 0)
        return false;
    int lo = found, hi = found;
    while (hi - lo < scale.maxThick && inked(lo - 1))
        --lo;
    while (hi - lo < scale.maxThick && inked(hi + 1))
        ++hi;
    if (hi - lo >= scale.maxThick)
        return false;
    int core = lo;
    for (int c = lo + 1; c <= hi; ++c) {
        if (grey.at(along, c) < grey.at(along, core))
            core = c;
    }
    *run = {lo, hi, core};
    return true;
}

double median(std::vector<double> &values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// A line's dark band near a place along it, the medians over five places (a dashed line is
// looked along further, past a gap, in the direction `away` from the corner): its first and
// last row (or column) and its darkest one, with that one's grey level.
struct Band
{
    int lo = 0;
    int hi = 0;
    int core = 0;
    double level = 0;
};

bool bandNear(const LineView &dark, const LineView &grey, const Line &line, double along, int away,
              const Scale &scale, Band *band)
{
    std::vector<double> los, his, cores, levels;
    const int further = dashed(line, scale) ? 2 * scale.gap : 0;
    for (int k = -2; k <= 2 + further; ++k) {
        Run run;
        const int a = int(std::floor(along)) + k * away;
        if (runAcross(dark, grey, line, a, scale, &run)) {
            los.push_back(run.lo);
            his.push_back(run.hi);
            cores.push_back(run.core);
            levels.push_back(grey.at(a, run.core));
        }
    }
    if (cores.empty())
        return false;
    *band = {int(median(los)), int(median(his)), int(median(cores)), median(levels)};
    return true;
}

// Whether h and v join at the corner near (x, y), the frame lying towards (dx, dy), each ±1.
// The square where their bands cross must be a third as dark as the lines at least: the
// strokes of a letter O, rounded there, do not join. And each line must run up to that
// square: the pixels between, along its darkest row or column, all dark. Dashes may leave
// the corner blank.
bool joinAt(const Plane &dark, const Plane &grey, const Paper &paper, const Line &h, const Line &v,
            double x, double y, int dx, int dy, const Scale &scale)
{
    Band hb, vb;
    if (!bandNear({dark, true}, {grey, true}, h, x + dx * (v.thick / 2 + 1.5), dx, scale, &hb) ||
        !bandNear({dark, false}, {grey, false}, v, y + dy * (h.thick / 2 + 1.5), dy, scale, &vb))
        return false;
    if (dashed(h, scale) || dashed(v, scale))
        return true;
    double sum = 0;
    int all = 0;
    for (int py = hb.lo; py <= hb.hi; ++py) {
        for (int px = vb.lo; px <= vb.hi; ++px) {
            if (px >= 0 && py >= 0 && px < grey.width && py < grey.height) {
                sum += grey.at(px, py);
                ++all;
            }
        }
    }
    const int cx = std::clamp((vb.lo + vb.hi) / 2, 0, grey.width - 1);
    const int cy = std::clamp((hb.lo + hb.hi) / 2, 0, grey.height - 1);
    const double light = paper.at(cx, cy);
    const double line = (hb.level + vb.level) / 2;
    if (all == 0 || sum / all > light - (light - line) / 3)
        return false;
    const int hStart = int(std::floor(dx > 0 ? h.from : h.to - 1));
    for (int px = dx > 0 ? vb.hi + 1 : vb.lo - 1; dx > 0 ? px < hStart : px > hStart; px += dx) {
        if (!dark.inked(px, hb.core))
            return false;
    }
    const int vStart = int(std::floor(dy > 0 ? v.from : v.to - 1));
    for (int py = dy > 0 ? hb.hi + 1 : hb.lo - 1; dy > 0 ? py < vStart : py > vStart; py += dy) {
        if (!dark.inked(vb.core, py))
            return false;
    }
    return true;
}

struct Point
{
    double x = 0;
    double y = 0;
};

// A closed rectangle: the indexes of its four lines and where they cross.
struct Face
{
    int top, bottom, left, right;
    Point tl, tr, bl, br;
    double width() const { return (tr.x + br.x - tl.x - bl.x) / 2; }
    double height() const { return (bl.y + br.y - tl.y - tr.y) / 2; }
};

// Far more than any form has, even scanned at 600 dots per inch with its text: a picture
// past them is a pattern or noise, and every pair of lines would be tried.
constexpr std::size_t kMaxLines = 5000;      // of each direction
constexpr std::size_t kMaxCrossings = 50000; // of a horizontal and a vertical line

struct Crossing
{
    int line; // the index of the other line
    double x, y;
};

// The smallest rectangles: from each top line and each left side, the nearest right side and
// bottom line that close it.
std::vector<Face> findFaces(const Plane &dark, const Plane &grey, const Paper &paper,
                            const std::vector<Line> &hs, const std::vector<Line> &vs,
                            const Scale &scale, Budget &budget)
{
    std::vector<Face> faces;
    if (hs.size() > kMaxLines || vs.size() > kMaxLines) {
        budget.giveUp();
        return faces;
    }
    // Which lines cross, each list in the order of the other lines' indexes.
    std::vector<std::vector<Crossing>> alongH(hs.size()), alongV(vs.size());
    std::size_t crossings = 0;
    for (int t = 0; t < int(hs.size()); ++t) {
        if (budget.over())
            return faces;
        for (int v = 0; v < int(vs.size()); ++v) {
            double x, y;
            if (!meet(hs[t], vs[v], scale, &x, &y))
                continue;
            if (++crossings > kMaxCrossings) {
                budget.giveUp();
                return faces;
            }
            alongH[t].push_back({v, x, y});
            alongV[v].push_back({t, x, y});
        }
    }
    struct Meeting
    {
        int v;
        double x, y;
        bool asLeft, asRight;
    };
    std::vector<Meeting> down;
    for (int t = 0; t < int(hs.size()); ++t) {
        if (budget.over())
            return faces;
        down.clear();
        for (const Crossing &c : alongH[t]) {
            const int v = c.line;
            Meeting m{v, c.x, c.y, false, false};
            if (vs[v].to < m.y + scale.minSide)
                continue;
            m.asLeft = joinAt(dark, grey, paper, hs[t], vs[v], m.x, m.y, 1, 1, scale);
            m.asRight = joinAt(dark, grey, paper, hs[t], vs[v], m.x, m.y, -1, 1, scale);
            if (m.asLeft || m.asRight)
                down.push_back(m);
        }
        std::sort(down.begin(), down.end(),
                  [](const Meeting &a, const Meeting &b) { return a.x < b.x; });
        for (std::size_t l = 0; l < down.size(); ++l) {
            if (!down[l].asLeft)
                continue;
            for (std::size_t r = l + 1; r < down.size(); ++r) {
                if (!down[r].asRight || down[r].x - down[l].x < scale.minSide)
                    continue;
                if (budget.over())
                    return faces;
                const Line &left = vs[down[l].v], &right = vs[down[r].v];
                int best = -1;
                double bestY = 0;
                Point bl, br;
                // A bottom line crosses the left side.
                for (const Crossing &c : alongV[down[l].v]) {
                    const int b = c.line;
                    const double x1 = c.x, y1 = c.y;
                    double x2, y2;
                    if (b == t || !meet(hs[b], right, scale, &x2, &y2))
                        continue;
                    if (y1 < down[l].y + scale.minSide || y2 < down[r].y + scale.minSide ||
                        (best >= 0 && y1 + y2 >= bestY))
                        continue;
                    if (!joinAt(dark, grey, paper, hs[b], left, x1, y1, 1, -1, scale) ||
                        !joinAt(dark, grey, paper, hs[b], right, x2, y2, -1, -1, scale))
                        continue;
                    best = b;
                    bestY = y1 + y2;
                    bl = {x1, y1};
                    br = {x2, y2};
                }
                if (best < 0)
                    continue;
                faces.push_back({t,
                                 best,
                                 down[l].v,
                                 down[r].v,
                                 {down[l].x, down[l].y},
                                 {down[r].x, down[r].y},
                                 bl,
                                 br});
                break;
            }
        }
    }
    return faces;
}

// Where one side of a frame faces its inside, and how thick its line is: the medians over
// places spread along the side between its corners. At each, the grey levels across the dark
// run give the line's edges, each where the level passes halfway between the line's darkest
// pixel and the paper just beyond that edge (white inside a box, tinted around it), to a
// fraction of a pixel. The inner edge is taken from the inside: right even where the line
// runs into the line of the box beside it.
struct Side
{
    double inner = 0;
    double thick = 1;
};

Side sideOf(const Plane &darkPlane, const Plane &greyPlane, bool horizontal, const Line &line,
            double from, double to, int inward, const Scale &scale)
{
    const LineView dark{darkPlane, horizontal}, grey{greyPlane, horizontal};
    const int samples = std::clamp(int((to - from) / 3), 5, 41);
    std::vector<double> inners, thicks;
    for (int i = 0; i < samples; ++i) {
        Run run;
        const int along = int(std::floor(from + (to - from) * (i + 0.5) / samples));
        if (!runAcross(dark, grey, line, along, scale, &run, inward))
            continue;
        auto g = [&](int c) { return double(grey.at(along, c)); };
        const double core = g(run.core);
        auto beyond = [&](int edge, int step) {
            double v[] = {g(edge + 2 * step), g(edge + 3 * step), g(edge + 4 * step)};
            std::sort(std::begin(v), std::end(v));
            return v[1];
        };
        // Pixel c covers [c, c + 1); its level is taken at c + 0.5.
        auto crossing = [&](int darkSide, int lightSide, double half) {
            const double a = g(darkSide), b = g(lightSide);
            const double t = b > a ? std::clamp((half - a) / (b - a), 0.0, 1.0) : 0.5;
            return darkSide + 0.5 + t * (lightSide - darkSide);
        };
        const double halfHigh = (beyond(run.hi, 1) + core) / 2;
        int c = run.hi + 1;
        while (c > run.lo && g(c) >= halfHigh)
            --c;
        const double high = crossing(c, c + 1, halfHigh); // the edge towards higher coordinates
        const double halfLow = (beyond(run.lo, -1) + core) / 2;
        c = run.lo - 1;
        while (c < run.hi && g(c) >= halfLow)
            ++c;
        const double low = crossing(c, c - 1, halfLow);
        if (high <= low)
            continue;
        inners.push_back(inward > 0 ? high : low);
        thicks.push_back(high - low);
    }
    if (inners.empty())
        return {line.at((from + to) / 2) + inward * line.thick / 2, line.thick};
    return {median(inners), median(thicks)};
}

struct Inside
{
    double left, top, right, bottom;
    double frame; // as thick as most of its lines
    bool even;    // all its lines alike
};

Inside insideOf(const Plane &dark, const Plane &grey, const Face &f, const std::vector<Line> &hs,
                const std::vector<Line> &vs, const Scale &scale)
{
    const Line &top = hs[f.top], &bottom = hs[f.bottom], &left = vs[f.left], &right = vs[f.right];
    const double hClear = std::max(left.thick, right.thick) / 2 + 2;
    const double vClear = std::max(top.thick, bottom.thick) / 2 + 2;
    const Side t = sideOf(dark, grey, true, top, f.tl.x + hClear, f.tr.x - hClear, 1, scale);
    const Side b = sideOf(dark, grey, true, bottom, f.bl.x + hClear, f.br.x - hClear, -1, scale);
    const Side l = sideOf(dark, grey, false, left, f.tl.y + vClear, f.bl.y - vClear, 1, scale);
    const Side r = sideOf(dark, grey, false, right, f.tr.y + vClear, f.br.y - vClear, -1, scale);
    double thick[] = {t.thick, b.thick, l.thick, r.thick};
    std::sort(std::begin(thick), std::end(thick));
    const bool even = thick[3] - thick[0] <= std::max(1.0, thick[3] / 5);
    return {l.inner, t.inner, r.inner, b.inner, thick[1], even};
}

// The dividers of a comb drawn as ticks rising from its bottom line or hanging from its top
// line: thin dark columns touching that line over a fifth of the inside height at least.
QList<int> tickDividers(const Plane &dark, const Face &f, const Inside &in,
                        const std::vector<Line> &hs, const Scale &scale)
{
    const double height = in.bottom - in.top;
    const int minTick = std::max(3, int(std::lround(height / 5)));
    const int x0 = int(std::ceil(in.left + 1)), x1 = int(std::floor(in.right - 1));
    if (x1 < x0 || height < 2)
        return {};
    // Inner edges of the top and bottom lines, which may be slightly rotated.
    const double middle = (in.left + in.right) / 2;
    auto edge = [middle](const Line &line, double inner, double x) {
        return inner + line.b * (x - middle);
    };
    auto runFrom = [&](int x, double from, int step) {
        int y = int(std::floor(from)) + (step < 0 ? -1 : 0);
        int run = 0;
        bool missed = false;
        for (int n = 0; n < int(height); ++n, y += step) {
            if (dark.inked(x, y)) {
                ++run;
            } else if (run == 0 && !missed) {
                missed = true; // the line's edge may be a pixel off
            } else {
                break;
            }
        }
        return run;
    };
    std::vector<char> tick(x1 - x0 + 1, 0);
    for (int x = x0; x <= x1; ++x) {
        const double bottomEdge = edge(hs[f.bottom], in.bottom, x + 0.5);
        const double topEdge = edge(hs[f.top], in.top, x + 0.5);
        tick[x - x0] = runFrom(x, bottomEdge, -1) >= minTick || runFrom(x, topEdge, 1) >= minTick;
    }
    QList<int> dividers;
    const double apart = std::max(3.0, 3 * scale.s);
    for (int x = x0; x <= x1;) {
        if (!tick[x - x0]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x <= x1 && tick[x - x0])
            ++x;
        if (x - start > scale.maxThick)
            continue; // text or a blot, not a divider
        const int centre = (start + x - 1) / 2;
        if (centre - in.left < apart || in.right - centre < apart)
            continue;
        if (!dividers.isEmpty() && centre - dividers.last() < apart)
            continue;
        dividers.append(centre);
    }
    return dividers;
}

// Whether a rectangle of lines is a box of the form: one of letters has strokes thick for
// its size (a bold O), one within a filled bar or tag (white letters on a dark ground) is
// mostly dark inside.
bool looksLikeBox(const Plane &dark, const Inside &in, const Scale &scale)
{
    const double width = in.right - in.left, height = in.bottom - in.top;
    // Blots of text joined by short thick strokes make tiny frames.
    if (width + 2 * in.frame < scale.minSide || height + 2 * in.frame < scale.minSide)
        return false;
    // A small square of thick lines has them all alike; a bold letter's strokes are thicker
    // up and down than across, its inside taller than wide and round at the corners.
    const double inset = std::max(1.0, in.frame / 4);
    auto light = [&](double x, double y) {
        return !dark.inked(int(std::floor(x)), int(std::floor(y)));
    };
    const bool square =
        std::abs(width - height) <= in.frame && light(in.left + inset, in.top + inset) &&
        light(in.right - inset, in.top + inset) && light(in.left + inset, in.bottom - inset) &&
        light(in.right - inset, in.bottom - inset);
    const double least = in.even && square ? 2 : 3;
    if (width < least * in.frame || height < least * in.frame)
        return false;
    // Thick strokes that are not alike are a bold letter's, however its inside measures.
    if (in.frame >= scale.thickLine && !in.even)
        return false;
    const int x0 = std::max(0, int(std::ceil(in.left)) + 1);
    const int x1 = std::min(dark.width - 1, int(std::floor(in.right)) - 2);
    const int y0 = std::max(0, int(std::ceil(in.top)) + 1);
    const int y1 = std::min(dark.height - 1, int(std::floor(in.bottom)) - 2);
    std::int64_t inked = 0, all = 0;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t *row = dark.row(y);
        for (int x = x0; x <= x1; ++x)
            inked += row[x];
        all += std::max(0, x1 - x0 + 1);
    }
    return all > 0 && inked * 10 <= all * 4;
}

FormBox boxOf(const Inside &in)
{
    FormBox box;
    box.rect =
        QRect(QPoint(int(std::lround(in.left - in.frame)), int(std::lround(in.top - in.frame))),
              QPoint(int(std::lround(in.right + in.frame)) - 1,
                     int(std::lround(in.bottom + in.frame)) - 1));
    box.lineWidth = std::max(1, int(std::lround(in.frame)));
    return box;
}

// The dividers that lie within the box's frame, each cell two pixels wide at least: where
// two lines run side by side, a side of the box is measured on the one nearer its inside,
// which may be a divider, and a cell there is the line itself.
QList<int> dividersWithin(const QRect &rect, const QList<int> &dividers)
{
    QList<int> kept;
    int previous = rect.left();
    for (int x : dividers) {
        if (x - previous >= 2 && rect.right() - x >= 2) {
            kept.append(x);
            previous = x;
        }
    }
    return kept;
}

// The same box found twice, through a line that was split in two.
bool sameBox(const FormBox &a, const FormBox &b, int tolerance)
{
    return std::abs(a.rect.left() - b.rect.left()) <= tolerance &&
           std::abs(a.rect.right() - b.rect.right()) <= tolerance &&
           std::abs(a.rect.top() - b.rect.top()) <= tolerance &&
           std::abs(a.rect.bottom() - b.rect.bottom()) <= tolerance;
}

} // namespace

QRect FormBox::inside() const
{
    return rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
}

QList<QRect> FormBox::cells() const
{
    QList<QRect> result;
    if (dividers.isEmpty())
        return result;
    int left = rect.left();
    for (int x : dividers) {
        result.append(QRect(QPoint(left, rect.top()), QPoint(x, rect.bottom())));
        left = x;
    }
    result.append(QRect(QPoint(left, rect.top()), rect.bottomRight()));
    return result;
}

namespace {

// Past this turn, in degrees, the steps of a line no longer join all along it and boxes are
// lost: the picture is turned straight and searched again.
constexpr double kStraightenAbove = 1.5;

void sortBoxes(QList<FormBox> &boxes)
{
    std::sort(boxes.begin(), boxes.end(), [](const FormBox &a, const FormBox &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top()
                                            : a.rect.left() < b.rect.left();
    });
}

// One search of the picture as it lies; `skew` is the slope of its horizontal lines.
FormBoxSearch searchOnce(const QImage &image, Budget &budget, double *skew)
{
    FormBoxSearch result;
    const Scale scale(image.width(), image.height());
    // Each step over the pixels takes a fraction of a second on the largest pages.
    const Plane grey = greyOf(image);
    if (budget.over())
        return {{}, budget.end()};
    const Paper paper = paperOf(grey, scale.block);
    if (budget.over())
        return {{}, budget.end()};
    // One plane of dark pixels at a time, beside the grey levels.
    const DarkLimits limits = darkLimitsOf(grey, paper);
    std::vector<Line> vs;
    {
        Plane across = transposedDarkOf(grey, limits);
        vs = findLines(across, scale, budget);
    }
    std::vector<Line> hs;
    Plane dark = darkOf(grey, limits);
    if (!budget.over())
        hs = findLines(dark, scale, budget);
    *skew = straighten(hs, vs, scale);
    const std::vector<Face> faces =
        budget.over() ? std::vector<Face>() : findFaces(dark, grey, paper, hs, vs, scale, budget);

    // Small adjacent frames on the same two lines make one comb box: the cells of a number.
    std::vector<int> next(faces.size(), -1);
    std::vector<bool> hasPrevious(faces.size(), false);
    auto isCell = [](const Face &f) { return f.width() <= 1.5 * f.height(); };
    // The cells by their left side and their two lines, each list in the order of the faces.
    auto key = [](int left, int top, int bottom) {
        return (std::int64_t(left) * std::int64_t(kMaxLines + 1) + top) *
                   std::int64_t(kMaxLines + 1) +
               bottom;
    };
    std::unordered_map<std::int64_t, std::vector<int>> cellsAt;
    for (std::size_t j = 0; j < faces.size(); ++j) {
        if (isCell(faces[j]))
            cellsAt[key(faces[j].left, faces[j].top, faces[j].bottom)].push_back(int(j));
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (!isCell(faces[i]))
            continue;
        const auto found = cellsAt.find(key(faces[i].right, faces[i].top, faces[i].bottom));
        if (found == cellsAt.end())
            continue;
        for (int j : found->second) {
            if (j != int(i) && !hasPrevious[j]) {
                next[i] = j;
                hasPrevious[j] = true;
                break;
            }
        }
    }

    QList<FormBox> &boxes = result.boxes;
    const int tolerance = std::max(2, int(std::lround(scale.s)));
    auto add = [&](const FormBox &box) {
        for (const FormBox &other : std::as_const(boxes)) {
            if (sameBox(box, other, tolerance))
                return;
        }
        boxes.append(box);
    };
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (hasPrevious[i])
            continue;
        if (budget.over())
            break;
        Face whole = faces[i];
        QList<int> dividers;
        for (int j = next[i]; j >= 0; j = next[j]) {
            dividers.append(int(std::floor((faces[j].tl.x + faces[j].bl.x) / 2)));
            whole.right = faces[j].right;
            whole.tr = faces[j].tr;
            whole.br = faces[j].br;
        }
        const Inside in = insideOf(dark, grey, whole, hs, vs, scale);
        if (!looksLikeBox(dark, in, scale))
            continue;
        FormBox box = boxOf(in);
        // Measured out from its inside by its thickest lines, a thinner side along the
        // picture's edge would reach past it.
        box.rect &= image.rect();
        box.dividers = dividersWithin(
            box.rect, dividers.isEmpty() ? tickDividers(dark, whole, in, hs, scale) : dividers);
        add(box);
    }
    sortBoxes(boxes);
    result.end = budget.end();
    return result;
}

// The boxes found on a copy of the picture (turned, enlarged), each moved back by `back`: those
// that lie within the picture with an inside, their cells two pixels wide at least, each once.
template <typename Back>
QList<FormBox> carriedBack(const QList<FormBox> &found, const QRect &picture, Back back)
{
    QList<FormBox> boxes;
    for (FormBox box : found) {
        back(box);
        if (!picture.contains(box.rect) || box.inside().isEmpty())
            continue;
        box.dividers = dividersWithin(box.rect, box.dividers);
        const bool twice = std::any_of(boxes.cbegin(), boxes.cend(), [&box](const FormBox &other) {
            return sameBox(box, other, 2);
        });
        if (!twice)
            boxes.append(box);
    }
    sortBoxes(boxes);
    return boxes;
}

// The search, and once more on the picture turned straight when it lies turned.
FormBoxSearch straightenedSearch(const QImage &image, Budget &budget)
{
    double skew = 0;
    FormBoxSearch asItLies = searchOnce(image, budget, &skew);
    const double degrees = qRadiansToDegrees(std::atan(skew));
    if (asItLies.end != FormBoxSearchEnd::Complete || std::abs(degrees) <= kStraightenAbove)
        return asItLies;
    QTransform turn;
    turn.rotate(-degrees);
    // Turned, it has transparent corners, which are read as paper.
    const QImage straight = image.transformed(turn, Qt::SmoothTransformation);
    const QTransform back = QImage::trueMatrix(turn, image.width(), image.height()).inverted();
    double again = 0;
    FormBoxSearch search = searchOnce(straight, budget, &again);
    if (search.end == FormBoxSearchEnd::Cancelled)
        return search;
    if (search.boxes.size() <= asItLies.boxes.size())
        return asItLies;
    // Each box back where it lies on the picture, straight about its centre as measured there.
    search.boxes = carriedBack(search.boxes, image.rect(), [&back](FormBox &box) {
        const QRectF r(box.rect);
        const QPointF centre = back.map(QPointF(r.x() + r.width() / 2, r.y() + r.height() / 2));
        const QPoint by = QPoint(int(std::lround(centre.x() - r.width() / 2)),
                                 int(std::lround(centre.y() - r.height() / 2))) -
                          box.rect.topLeft();
        box.rect.translate(by);
        for (int &divider : box.dividers)
            divider += by.x();
    });
    return search;
}

// A picture smaller than this share of an A4 page at 96 dots per inch may be a page scanned
// at a low resolution, its lines thinner than a pixel and its tick squares smaller than a
// box: it is searched enlarged to that size too. One much smaller is no page.
constexpr double kEnlargeBelow = 0.8;
constexpr double kNoPageBelow = 0.4;

int shrunk(double edge, double factor)
{
    return int(std::lround(edge / factor));
}

// The search as it lies and, for a small picture, enlarged.
FormBoxSearch searchAtScales(const QImage &image, const FormBoxLimits &limits)
{
    Budget budget(limits);
    const double share = std::max(double(std::min(image.width(), image.height())) / 794,
                                  double(std::max(image.width(), image.height())) / 1123);
    FormBoxSearch asItIs = straightenedSearch(image, budget);
    if (share >= kEnlargeBelow || share < kNoPageBelow || asItIs.end != FormBoxSearchEnd::Complete)
        return asItIs;
    const double factor = 1 / share;
    FormBoxSearch search =
        straightenedSearch(image.scaled(QSize(int(std::lround(image.width() * factor)),
                                              int(std::lround(image.height() * factor))),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                           budget);
    if (search.end == FormBoxSearchEnd::Cancelled)
        return search;
    // A small drawing is no page scanned at a low resolution: enlarged, it gives no more.
    if (search.boxes.size() <= asItIs.boxes.size())
        return asItIs;
    search.boxes = carriedBack(search.boxes, image.rect(), [factor](FormBox &box) {
        const QRect r = box.rect;
        box.rect =
            QRect(QPoint(shrunk(r.left(), factor), shrunk(r.top(), factor)),
                  QPoint(shrunk(r.right() + 1, factor) - 1, shrunk(r.bottom() + 1, factor) - 1));
        box.lineWidth = std::max(1, shrunk(box.lineWidth, factor));
        for (int &divider : box.dividers)
            divider = shrunk(divider + 0.5, factor);
    });
    return search;
}

} // namespace

FormBoxSearch searchFormBoxes(const QImage &image, const FormBoxLimits &limits)
{
    if (image.isNull() || image.width() < 8 || image.height() < 8)
        return {};
    FormBoxSearch search = searchAtScales(image, limits);
    // Turned back or shrunk back from where it was found, a box may reach past the picture,
    // or be too small for an inside or for its cells.
    for (FormBox &box : search.boxes) {
        box.rect &= image.rect();
        box.dividers = dividersWithin(box.rect, box.dividers);
    }
    search.boxes.removeIf([](const FormBox &box) { return box.inside().isEmpty(); });
    sortBoxes(search.boxes);
    return search;
}

QList<FormBox> findFormBoxes(const QImage &image)
{
    return searchFormBoxes(image).boxes;
}
