#include "app/placement/detectedboxes.h"

#include "app/windowstart.h"
#include "sheet/imagepanel.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

qint64 floorDiv(qint64 a, qint64 b) // b > 0
{
    return a / b - (a % b < 0 ? 1 : 0);
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

// Pixel rows and columns of the picture from `first` to `last`, of `count`, on the `length`
// widget pixels from `origin` that show them stretched: those it covers at least partly
// (`outer`), or wholly. In whole numbers: a ratio such as 481 / 120 has no exact binary
// fraction, and the picture's last pixel would end one past the widget.
QPair<int, int> span(int first, int last, int count, int length, int origin, bool outer)
{
    const qint64 from = qint64(first) * length, to = qint64(last + 1) * length;
    if (outer)
        return {origin + int(floorDiv(from, count)), origin + int(ceilDiv(to, count)) - 1};
    return {origin + int(ceilDiv(from, count)), origin + int(floorDiv(to, count)) - 1};
}

QRect mapped(const QRect &r, const QSize &picture, const QRect &shown, bool outer)
{
    const auto h = span(r.left(), r.right(), picture.width(), shown.width(), shown.x(), outer);
    const auto v = span(r.top(), r.bottom(), picture.height(), shown.height(), shown.y(), outer);
    return QRect(QPoint(h.first, v.first), QPoint(h.second, v.second));
}

} // namespace

DetectedBoxes::DetectedBoxes(FormImage *image, QObject *parent, WindowStart *start,
                             const FormBoxLimits &limits)
    : QObject(parent), m_image(image), m_start(start), m_limits(limits),
      m_watcher(new QFutureWatcher<FormBoxSearch>(this))
{
    setObjectName(QStringLiteral("DetectedBoxes"));
    connect(m_watcher, &QFutureWatcherBase::finished, this, &DetectedBoxes::searchFinished);
    // The thread pool waits for its tasks when the program ends.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &DetectedBoxes::callOff);
    connect(image, &FormImage::pictureChanged, this, &DetectedBoxes::pictureChanged);
    // The picture shown now; a layout load that gives another one before the event loop
    // comes back makes it one search.
    pictureChanged();
}

DetectedBoxes::~DetectedBoxes()
{
    callOff();
}

void DetectedBoxes::callOff()
{
    if (m_cancel)
        m_cancel->store(true);
}

void DetectedBoxes::pictureChanged()
{
    m_ready = false;
    m_tooBusy = false;
    m_boxes.clear();
    if (m_running) {
        m_stale = true;
        callOff();
    }
    Q_EMIT pictureReplaced();
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_scheduled)
            return;
        if (m_start && m_start->isPending())
            connect(
                m_start, &WindowStart::drawn, this,
                [this] {
                    if (m_scheduled)
                        start();
                },
                Qt::SingleShotConnection);
        else
            start();
    });
}

void DetectedBoxes::start()
{
    m_scheduled = false;
    if (m_running) {
        m_stale = true;
        callOff();
        return;
    }
    const QImage picture = m_image->picture();
    m_pictureSize = picture.size();
    m_stale = false;
    if (picture.isNull()) {
        m_ready = true;
        Q_EMIT found();
        return;
    }
    m_running = true;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // The flag lives as long as the task, which may outlive this object.
    m_watcher->setFuture(
        QtConcurrent::run([picture, limits = m_limits, cancel = m_cancel]() mutable {
            limits.cancelled = cancel.get();
            return searchFormBoxes(picture, limits);
        }));
}

void DetectedBoxes::searchFinished()
{
    if (!m_running || !m_watcher->isFinished())
        return;
    m_running = false;
    m_cancel.reset();
    const FormBoxSearch search = m_watcher->result();
    if (m_stale || search.end == FormBoxSearchEnd::Cancelled) {
        // Called off for another picture; none when the program ends.
        if (m_stale)
            start();
        return;
    }
    m_boxes = search.boxes;
    m_tooBusy = search.end == FormBoxSearchEnd::TooBusy;
    m_ready = true;
    Q_EMIT found();
}

QList<PanelBox> DetectedBoxes::panelBoxes() const
{
    QList<PanelBox> result;
    if (!m_ready || m_pictureSize.isEmpty())
        return result;
    const QRect shown = m_image->geometry();
    for (const FormBox &box : m_boxes) {
        const QRect inside = mapped(box.inside(), m_pictureSize, shown, false);
        if (inside.isEmpty())
            continue;
        QList<QRect> cells;
        for (const QRect &cell : box.cells())
            cells.append(mapped(cell, m_pictureSize, shown, true));
        result.append({mapped(box.rect, m_pictureSize, shown, true), inside, cells});
    }
    return result;
}
