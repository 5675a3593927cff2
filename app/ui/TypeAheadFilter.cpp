#include "app/ui/TypeAheadFilter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

namespace {

// The display server marks the events a client sent with this bit.
constexpr uint8_t kSentEvent = 0x80;

// The dialog that takes the keys while it is modal; null when none is.
QWindow* ModalDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible() ? modal->windowHandle() : nullptr;
}

bool IsWithin(QWindow* window, const QWindow* dialog)
{
    for (QWindow* at = window; at != nullptr; at = at->parent(QWindow::IncludeTransients)) {
        if (at == dialog) {
            return true;
        }
    }
    return false;
}

// The window of this program the display addressed; else the one with the
// keyboard. The display sends keys to the window that has its keyboard: a
// window behind a dialog that is still being given the keyboard, or the
// one under the pointer while a closed list gives it back.
QWindow* KeyTarget(xcb_window_t addressed)
{
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() != nullptr && window->winId() == addressed) {
            return window;
        }
    }
    return QGuiApplication::focusWindow();
}

bool IsBlocked(QWindow* target)
{
    // A popup Qt opened (a completer's list, a combo box's, a menu) has
    // the keyboard by its grab, and need not hang from the dialog's window:
    // the keys addressed to it are its own. Held, they would reach the
    // dialog only once it closed. Keys the display still sends to a window
    // behind the dialog stay blocked, even while a popup is open.
    if (target != nullptr && target->type() == Qt::Popup) {
        return false;
    }
    const QWindow* dialog = ModalDialog();
    return dialog != nullptr && target != nullptr && !IsWithin(target, dialog);
}

} // namespace

CTypeAheadFilter::CTypeAheadFilter(QObject* parent) : QObject(parent) {}

bool CTypeAheadFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~kSentEvent;
    if (type == XCB_FOCUS_IN) {
        // The keyboard came to a window: the keys held for it go there.
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        QWindow* window = KeyTarget(focus->event);
        if (m_keys.HasHeld() && window != nullptr && !IsBlocked(window)) {
            SendHeldTo(window);
        }
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    QWindow* target = KeyTarget(key->event);
    const bool blocked = IsBlocked(target);
    CTypeAhead::RawKey raw{};
    static_assert(sizeof(xcb_key_press_event_t) == std::tuple_size_v<CTypeAhead::RawKey>);
    std::memcpy(raw.data(), key, raw.size());
    if (!m_keys.Hold(raw, (event->response_type & kSentEvent) != 0, blocked)) {
        return false;
    }
    if (!blocked) {
        SendHeldTo(target);
    }
    return true;
}

void CTypeAheadFilter::SendHeldTo(QWindow* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    for (const CTypeAhead::RawKey& raw : m_keys.TakeHeld()) {
        xcb_key_press_event_t key{};
        std::memcpy(&key, raw.data(), raw.size());
        key.response_type &= ~kSentEvent;
        key.event = id;
        // To the window's own client, that is back to this program.
        xcb_send_event(connection, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    }
    xcb_flush(connection);
}
