// SPDX-License-Identifier: GPL-3.0-or-later
// A pointer moved and pressed through the X server's test extension, on a
// connection of its own, so that it can be driven from a thread of its own.
// Needs xcb and xcb-xtest.
#pragma once

#include <QPoint>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

class XPointer
{
public:
    XPointer()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_query_extension_reply_t *test = xcb_get_extension_data(connection_, &xcb_test_id);
        ok_ = test && test->present;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~XPointer() { xcb_disconnect(connection_); }
    XPointer(const XPointer &) = delete;
    XPointer &operator=(const XPointer &) = delete;

    bool isReady() const { return ok_; }
    void moveTo(QPoint at)
    {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            qint16(at.x()), qint16(at.y()), 0);
        xcb_flush(connection_);
    }
    void button(bool down)
    {
        xcb_test_fake_input(connection_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1,
                            XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(connection_);
    }
    // The top-level window under the pointer (a window manager's frame).
    xcb_window_t under()
    {
        xcb_query_pointer_reply_t *reply =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        const xcb_window_t child = reply ? reply->child : 0;
        std::free(reply);
        return child;
    }
    // Returns once the server has handled every request sent before.
    void sync()
    {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
};
