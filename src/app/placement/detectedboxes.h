// The boxes printed on the form image, found off the user-interface thread.
#pragma once

#include "sheet/formboxes.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <atomic>
#include <memory>

class FormImage;
class WindowStart;

// A box as it lies on the image panel, in the coordinates of the fields.
struct PanelBox
{
    QRect outer;        // its frame lines
    QRect inside;       // within them
    QList<QRect> cells; // a comb box's, left to right, each with its lines
};

// Searches the picture for its boxes whenever it changes (at start-up, "Charger l'image",
// a drop) on a worker thread, so the window never waits for it; the result comes back to
// the user-interface thread. A search is bounded in time (a picture too busy for it gives
// what was found by then), and called off when the picture changes or the program ends,
// so that quitting does not wait for it. The boxes are kept in image pixels and mapped to the panel
// when they are used, since the picture is stretched over the panel and the panel's size
// changes with the presentation window.
class DetectedBoxes : public QObject
{
    Q_OBJECT

public:
    // While the window is shown but not yet painted, the search waits for its first paint:
    // a search competes with the start for the processor and is not needed before a field
    // is moved.
    DetectedBoxes(FormImage *image, QObject *parent, WindowStart *start = nullptr,
                  const FormBoxLimits &limits = {});
    ~DetectedBoxes() override;

    // The boxes of the picture shown are known.
    bool isReady() const { return m_ready; }
    // The search gave up before the end: the picture is too busy for its boxes to be found.
    bool isTooBusy() const { return m_tooBusy; }
    // In image pixels, of a picture of pictureSize(); none until ready.
    const QList<FormBox> &boxes() const { return m_boxes; }
    QSize pictureSize() const { return m_pictureSize; }
    // Mapped through where the picture lies on the panel now.
    QList<PanelBox> panelBoxes() const;

Q_SIGNALS:
    // Another picture is shown: its boxes are being searched.
    void pictureReplaced();
    // The boxes of the picture shown are known.
    void found();

private:
    void pictureChanged();
    void start();
    void searchFinished();
    void callOff();

    FormImage *m_image;
    WindowStart *m_start;
    FormBoxLimits m_limits;
    QFutureWatcher<FormBoxSearch> *m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancel; // of the search running
    QList<FormBox> m_boxes;
    QSize m_pictureSize; // of the picture searched
    bool m_ready = false;
    bool m_tooBusy = false;
    bool m_scheduled = false; // a search will start when the event loop comes back
    bool m_running = false;
    bool m_stale = false; // the picture changed while the search ran
};
