/*
 * Asks the X server about the pointer and a window's state, and asks the window manager to move a
 * window, over the toolkit's own xcb connection. Each public function fetches that connection anew
 * and gives its "not on X" answer when there is none. The questions wait for the server's reply,
 * while the move request is sent without waiting for an answer. Positions pass through
 * ToolkitPosition on the way in and ServerPosition on the way out. Builds without X11 or xcb get
 * the stubs at the end, which answer as if no X server were there.
 */
#include "ui/x11_window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#if defined(DORVEXA_X11) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#endif

namespace dorvexa::x11 {

#if defined(DORVEXA_X11) && QT_CONFIG(xcb)

namespace {

// The direction "move" of _NET_WM_MOVERESIZE, as the extended window
// manager hints (EWMH) number it.
constexpr std::uint32_t kMoveResizeMove = 8;

// xcb allocates replies with malloc and leaves them to the caller, so they need free, not delete.
// A null reply never gets here, as unique_ptr skips it.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Null on any platform plugin other than X11, such as Wayland. The toolkit owns the connection, so
// it must not be closed here.
xcb_connection_t* Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The 1 asks only for an existing atom, so a lookup never creates the name. An unknown name and a
// failed request both end as XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the running window manager lists the move request among those it
// understands; without one running, nobody would answer it.
bool WindowManagerMoves(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t move) {
  const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
  if (supported == XCB_ATOM_NONE || move == XCB_ATOM_NONE) {
    return false;
  }
  // The length counts 32-bit units, so at most 4096 atoms are read.
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
      nullptr));
  // A property that isn't set comes back with format 0 and stops here.
  if (reply == nullptr || reply->format != 32) {
    return false;
  }
  // The length is in bytes: 40 bytes make 10 atoms. The span points into the reply, which must
  // outlive it.
  const std::span atoms(
      static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get())),
      static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t));
  return std::find(atoms.begin(), atoms.end(), move) != atoms.end();
}

// The toolkit's screen coordinates keep each screen's top left corner and
// divide the rest by the screen's scale; the server counts in its pixels.
QPointF ToolkitPosition(const QWindow& window, QPoint root) {
  // With the corner at (1920, 0) and scale 2, server position (2120, 100) becomes (2020, 50).
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    return root;
  }
  const QPointF origin = screen->geometry().topLeft();
  return origin + (QPointF(root) - origin) / screen->devicePixelRatio();
}

// The inverse of ToolkitPosition, rounded to whole pixels: (2020, 50) goes back to (2120, 100).
QPoint ServerPosition(const QWindow& window, QPointF global) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    return global.toPoint();
  }
  const QPointF origin = screen->geometry().topLeft();
  return (origin + (global - origin) * screen->devicePixelRatio()).toPoint();
}

}  // namespace

bool Available() { return Connection() != nullptr; }

std::optional<Pointer> QueryPointer(const QWindow& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) {
    return std::nullopt;
  }
  const ReplyPtr<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(
      connection, xcb_query_pointer(connection, static_cast<xcb_window_t>(window.winId())),
      nullptr));
  // A failed request also gives nothing, so an empty result doesn't prove that X is absent.
  if (reply == nullptr) {
    return std::nullopt;
  }
  // X numbers the buttons left, middle, right; others, the wheel included, are left out.
  Qt::MouseButtons buttons;
  buttons.setFlag(Qt::LeftButton, (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1) != 0);
  buttons.setFlag(Qt::MiddleButton, (reply->mask & XCB_KEY_BUT_MASK_BUTTON_2) != 0);
  buttons.setFlag(Qt::RightButton, (reply->mask & XCB_KEY_BUT_MASK_BUTTON_3) != 0);
  return Pointer{ToolkitPosition(window, QPoint(reply->root_x, reply->root_y)), buttons};
}

std::optional<bool> Iconic(const QWindow& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) {
    return std::nullopt;
  }
  // ICCCM: the first field of WM_STATE is the state, 3 for iconic.
  constexpr std::uint32_t kIconicState = 3;
  // The atom serves as both property and type. If it doesn't exist, the request fails and the null
  // reply below reads as not iconic.
  const xcb_atom_t wmState = Atom(connection, "WM_STATE");
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), wmState, wmState,
                       0, 2),
      nullptr));
  // The length check guards the read of one 32-bit field; a window without the property counts as
  // not iconic.
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
    return false;
  }
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == kIconicState;
}

// Every check comes before the pointer is released, so a false return leaves the grab untouched
// and the caller can move the window another way.
bool StartSystemMove(const QWindow& window, QPointF from) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) {
    return false;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t move = Atom(connection, "_NET_WM_MOVERESIZE");
  if (screen == nullptr || !WindowManagerMoves(connection, screen->root, move)) {
    return false;
  }
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  // Names the window to move; the event itself goes to the root window.
  request.window = static_cast<xcb_window_t>(window.winId());
  request.type = move;
  const QPoint root = ServerPosition(window, from);
  request.data.data32[0] = static_cast<std::uint32_t>(root.x());
  request.data.data32[1] = static_cast<std::uint32_t>(root.y());
  request.data.data32[2] = kMoveResizeMove;
  request.data.data32[3] = XCB_BUTTON_INDEX_1;
  request.data.data32[4] = 1;  // a request from a normal application
  // The press gave the program the pointer; the window manager must grab it.
  xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  // The window manager listens on the root window with these masks; sent to the window itself, the
  // message would miss it.
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  // xcb buffers requests, so without this the ungrab and the message could sit unsent.
  xcb_flush(connection);
  // True means the request went out, not that the move has begun.
  return true;
}

#else

bool Available() { return false; }

std::optional<bool> Iconic(const QWindow&) { return std::nullopt; }

std::optional<Pointer> QueryPointer(const QWindow&) { return std::nullopt; }

bool StartSystemMove(const QWindow&, QPointF) { return false; }

#endif

}  // namespace dorvexa::x11
