/*
 * Asks an X11 window manager how wide a frame it will draw around a window not yet shown. The
 * request goes out as a client message to the root window, and the answer is then polled from a
 * property on the window itself. Each question to the X server blocks for its reply, and a failed
 * step ends in null margins. Builds without XCB get null margins at once.
 */
#include "app/windowframe.h"

#include <QWidget>

#ifdef SORELANE_HAVE_XCB
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB allocates replies with malloc and leaves them to the caller, so they go back through free(),
// not delete.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    // The atom is created when the server lacks it, so XCB_ATOM_NONE here means that the request
    // itself failed.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool supportedByWindowManager(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t wanted)
{
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    // A property that does not exist comes back as a reply of format 0, not as a null one.
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 40 bytes hold 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

// Left, right, top, bottom, as the window manager writes them.
bool readExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents,
                 QMargins *margins)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four 32-bit values make 16 bytes; an answer not yet written has length 0 and keeps the
    // caller polling.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    // QMargins takes left, top, right, bottom, hence the crossed indices: 1, 2, 30, 4 becomes left
    // 1, top 30, right 2, bottom 4.
    const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    *margins = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    return true;
}

} // namespace

QMargins Window_ExpectedFrameMargins(QWidget *window)
{
    // The offscreen platform answers for X11 too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() ||
        !window->isWindow())
        return {};
    xcb_connection_t *connection = x11->connection();
    // winId() creates the native window if there is none yet, which gives the request an id to
    // name before the first show.
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!id || !screen)
        return {};
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    // Without this check, a manager that ignores the request would cost the full wait below.
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !supportedByWindowManager(connection, screen->root, request))
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    // The answer is a property the window manager writes on the unmapped window; a manager
    // that says it answers but is busy must not hold the start for long.
    QElapsedTimer waited;
    waited.start();
    QMargins margins;
    // The property is read at least once before the time limit is looked at.
    while (!readExtents(connection, id, extents, &margins)) {
        if (waited.elapsed() > 150)
            return {};
        QThread::usleep(1000);
    }
    return margins;
}
#else
QMargins Window_ExpectedFrameMargins(QWidget *)
{
    return {};
}
#endif
