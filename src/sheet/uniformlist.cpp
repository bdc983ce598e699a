#include "sheet/uniformlist.h"

#include <QFontMetricsF>
#include <QHash>
#include <QListView>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Kerning and ligatures make a shaped text narrower than the sum of its characters'
// advances, or wider by far less than this share.
constexpr double kShaping = 0.1;
// Below this many entries each is asked its size: it costs less than a millisecond.
constexpr int kAskAll = 200;

constexpr int kPerThread = 100000;
constexpr unsigned kMaxThreads = 4;

// The sums of the characters' own advances, those of Latin letters asked of the font
// beforehand, so that parts of a long list can be summed on other threads at once.
class Advances
{
public:
    explicit Advances(const QFont &font) : m_metrics(font)
    {
        for (char16_t u = 0; u < m_latin.size(); ++u)
            m_latin[u] = m_metrics.horizontalAdvance(QChar(u));
    }

    // Negative for a text with other characters.
    double ofLatin(const QString &text) const
    {
        double sum = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= m_latin.size())
                return -1;
            sum += m_latin[u];
        }
        return sum;
    }

    double of(const QString &text)
    {
        double sum = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u < m_latin.size()) {
                sum += m_latin[u];
            } else {
                auto it = m_other.find(u);
                if (it == m_other.end())
                    it = m_other.insert(u, m_metrics.horizontalAdvance(c));
                sum += *it;
            }
        }
        return sum;
    }

private:
    QFontMetricsF m_metrics;
    std::array<double, 0x180> m_latin;
    QHash<char16_t, double> m_other;
};

} // namespace

UniformListDelegate::UniformListDelegate(QListView *list) : QStyledItemDelegate(list), m_list(list)
{
}

// The view's model may be set or replaced at any time: the size found for the one before
// does not hold for it.
void UniformListDelegate::follow(const QAbstractItemModel *model) const
{
    for (const QMetaObject::Connection &connection : std::as_const(m_followed))
        disconnect(connection);
    m_followed.clear();
    m_model = model;
    m_size = QSize();
    const auto changed = [this] { m_size = QSize(); };
    m_followed = {
        connect(model, &QAbstractItemModel::rowsInserted, this, changed),
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed),
        connect(model, &QAbstractItemModel::rowsMoved, this, changed),
        connect(model, &QAbstractItemModel::dataChanged, this, changed),
        connect(model, &QAbstractItemModel::modelReset, this, changed),
        connect(model, &QAbstractItemModel::layoutChanged, this, changed),
        connect(model, &QObject::destroyed, this, [this] { m_model = nullptr; }),
    };
}

QListView *UniformListDelegate::newList(QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setFrameShape(QFrame::Box);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new UniformListDelegate(list));
    return list;
}

QSize UniformListDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QAbstractItemModel *model = m_list->model();
    if (model != m_model)
        follow(model);
    if (model->rowCount() == 0)
        return QStyledItemDelegate::sizeHint(option, index);
    const QStyle *style = option.widget ? option.widget->style() : nullptr;
    if (!m_size.isValid() || option.font != m_font || style != m_style) {
        m_size = widest(option);
        m_font = option.font;
        m_style = style;
    }
    return m_size;
}

// The size the entries asked one by one would have given the widest: the entries whose
// characters' advances come near the largest sum are asked, the widest first, until the
// rest cannot reach the widest found.
QSize UniformListDelegate::widest(const QStyleOptionViewItem &option) const
{
    const QAbstractItemModel *model = m_list->model();
    const int count = model->rowCount();
    const auto text = [model](int row) {
        return model->index(row, 0).data(Qt::DisplayRole).toString();
    };
    const auto asked = [&](int row) {
        return QStyledItemDelegate::sizeHint(option, model->index(row, 0));
    };
    QSize best;
    const auto take = [&best](QSize size) { best = best.expandedTo(size); };
    if (count <= kAskAll) {
        for (int row = 0; row < count; ++row)
            take(asked(row));
        return best;
    }
    Advances advances(option.font);
    std::vector<double> sums(static_cast<size_t>(count));
    // Reading the entries from other threads is safe while this one waits for them.
    const auto sumPart = [&](int from, int to) {
        for (int row = from; row < to; ++row)
            sums[size_t(row)] = advances.ofLatin(text(row));
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u,
                                        std::min(kMaxThreads, unsigned(count / kPerThread) + 1));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(sumPart, int(qint64(count) * t / threads),
                             int(qint64(count) * (t + 1) / threads));
    sumPart(0, int(count / threads));
    for (std::thread &worker : workers)
        worker.join();
    double largest = 0;
    for (int row = 0; row < count; ++row) {
        double &sum = sums[size_t(row)];
        if (sum < 0)
            sum = advances.of(text(row));
        largest = std::max(largest, sum);
    }
    std::vector<int> near;
    const double floor = largest * (1 - 2 * kShaping);
    for (int row = 0; row < count; ++row) {
        if (sums[size_t(row)] >= floor)
            near.push_back(row);
    }
    std::sort(near.begin(), near.end(),
              [&sums](int a, int b) { return sums[size_t(a)] > sums[size_t(b)]; });
    const int margins =
        asked(near.front()).width() -
        int(std::ceil(QFontMetricsF(option.font).horizontalAdvance(text(near.front()))));
    const auto beyondReach = [&](double sum) {
        return best.isValid() && sum * (1 + kShaping) + margins < best.width();
    };
    for (int row : near) {
        if (beyondReach(sums[size_t(row)]))
            return best;
        take(asked(row));
    }
    if (beyondReach(floor))
        return best;
    // Shaping narrowed the widest by more than was allowed for: every entry is asked.
    for (int row = 0; row < count; ++row)
        take(asked(row));
    return best;
}
