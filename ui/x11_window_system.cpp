#include "ui/x11_window_system.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#if defined(DORVEXA_X11) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#endif

namespace ui::x11 {

#if defined(DORVEXA_X11) && QT_CONFIG(xcb)

namespace {

// The directions "move" and "cancel" of _NET_WM_MOVERESIZE, as the extended
// window manager hints (EWMH) number them.
constexpr std::uint32_t kMoveResizeMove = 8;
constexpr std::uint32_t kMoveResizeCancel = 11;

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

void SendMoveResize(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t moveResize,
                    xcb_window_t window, QPoint rootPosition, std::uint32_t direction) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = moveResize;
  request.data.data32[0] = static_cast<std::uint32_t>(rootPosition.x());
  request.data.data32[1] = static_cast<std::uint32_t>(rootPosition.y());
  request.data.data32[2] = direction;
  request.data.data32[3] = XCB_BUTTON_INDEX_1;
  request.data.data32[4] = 1;  // a request from a normal application
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
}

// X numbers the buttons from 1: left, middle, right, the wheel's four, back,
// forward. Zero, which no button has, for the others.
std::uint8_t ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    case Qt::RightButton:
      return 3;
    case Qt::BackButton:
      return 8;
    case Qt::ForwardButton:
      return 9;
    default:
      return 0;
  }
}

// Server times are milliseconds that wrap around after 49 days.
bool AtOrAfter(xcb_timestamp_t time, xcb_timestamp_t since) {
  return static_cast<std::int32_t>(time - since) >= 0;
}

// The pointer's events as the server sent them, before the toolkit makes its
// mouse events of them: the master pointer's, which the toolkit turns into
// its own, and the releases of the devices attached to it. Each of those
// reaches the program as the device's own copy too (the toolkit asks for
// them and drops them), sooner than the master's when a window manager holds
// a click back, and at the point where the button went up.
class PointerWatch : public QAbstractNativeEventFilter {
 public:
  explicit PointerWatch(xcb_connection_t* connection) : connection_(connection) {
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    inputOpcode_ = input != nullptr && input->present ? input->major_opcode : 0;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
      case XCB_MOTION_NOTIFY: {
        const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        // The core state keeps buttons 1 to 5 from bit 8 on.
        Moved(motion->time, static_cast<std::uint32_t>(motion->state >> 7) & ~1U);
        break;
      }
      case XCB_BUTTON_RELEASE: {
        const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event);
        Released(release->time, release->detail);
        break;
      }
      case XCB_GE_GENERIC:
        InputEvent(*reinterpret_cast<const xcb_ge_generic_event_t*>(event));
        break;
      default:
        break;
    }
    return false;
  }

  bool HeldMotion(xcb_timestamp_t time, std::uint8_t button) const {
    return std::any_of(motions_.begin(), motions_.end(), [&](const Motion& motion) {
      return motion.time == time && (motion.buttons & (1U << button)) != 0;
    });
  }

  std::optional<QPoint> ReleasePoint(xcb_timestamp_t time, std::uint8_t button) const {
    const auto found =
        std::find_if(devicesReleases_.begin(), devicesReleases_.end(), [&](const DeviceRelease& r) {
          return r.time == time && r.button == button && button != 0;
        });
    if (found == devicesReleases_.end()) {
      return std::nullopt;
    }
    return found->root;
  }

  bool ReleasedSince(xcb_timestamp_t time, std::uint8_t button) const {
    const Release& release = releases_.at(button);
    return release.seen && AtOrAfter(release.time, time);
  }

  void HandedOver(xcb_window_t root, xcb_atom_t moveResize, xcb_window_t window) {
    handedOver_ = {root, moveResize, window};
  }

 private:
  struct Motion {
    xcb_timestamp_t time = 0;
    std::uint32_t buttons = 0;  // bit n for button n
  };
  struct Release {
    bool seen = false;
    xcb_timestamp_t time = 0;
  };
  struct DeviceRelease {
    xcb_timestamp_t time = 0;
    std::uint32_t button = 0;
    QPoint root;
  };
  struct HandOver {
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t moveResize = XCB_ATOM_NONE;
    xcb_window_t window = XCB_WINDOW_NONE;
  };

  void InputEvent(const xcb_ge_generic_event_t& event) {
    if (inputOpcode_ == 0 || event.extension != inputOpcode_ ||
        (event.event_type != XCB_INPUT_MOTION && event.event_type != XCB_INPUT_BUTTON_RELEASE)) {
      return;
    }
    const auto& device = reinterpret_cast<const xcb_input_button_press_event_t&>(event);
    // A master device never makes events itself: its copy names the device
    // it came from.
    if (device.deviceid == device.sourceid) {
      if (event.event_type == XCB_INPUT_BUTTON_RELEASE) {
        // The input extension's points are 16.16 fixed point.
        devicesReleases_.at(nextDeviceRelease_) = {
            device.time, device.detail, QPoint(device.root_x >> 16, device.root_y >> 16)};
        nextDeviceRelease_ = (nextDeviceRelease_ + 1) % devicesReleases_.size();
      }
      return;
    }
    if (event.event_type == XCB_INPUT_BUTTON_RELEASE) {
      Released(device.time, device.detail);
      return;
    }
    const std::uint32_t* mask = xcb_input_button_press_button_mask(&device);
    Moved(device.time, device.buttons_len > 0 ? mask[0] : 0);
  }

  void Moved(xcb_timestamp_t time, std::uint32_t buttons) {
    motions_.at(nextMotion_) = {time, buttons};
    nextMotion_ = (nextMotion_ + 1) % motions_.size();
  }

  void Released(xcb_timestamp_t time, std::uint32_t button) {
    if (button < releases_.size()) {
      releases_.at(button) = {true, time};
    }
    // The window manager took the move but not this release: its move would
    // go on with the button up.
    if (button == XCB_BUTTON_INDEX_1 && handedOver_.window != XCB_WINDOW_NONE) {
      SendMoveResize(connection_, handedOver_.root, handedOver_.moveResize, handedOver_.window,
                     QPoint(), kMoveResizeCancel);
      handedOver_ = {};
    }
  }

  xcb_connection_t* connection_;
  std::uint8_t inputOpcode_;
  // More than one batch of events the toolkit reads before it hands them on.
  std::array<Motion, 256> motions_{};
  std::size_t nextMotion_ = 0;
  std::array<Release, 10> releases_{};
  std::array<DeviceRelease, 16> devicesReleases_{};
  std::size_t nextDeviceRelease_ = 0;
  HandOver handedOver_;
};

PointerWatch* pointerWatch = nullptr;

}  // namespace

bool Available() { return Connection() != nullptr; }

void WatchPointer() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || pointerWatch != nullptr) {
    return;
  }
  // It lives as long as the program: the toolkit keeps using its filters
  // until the application is gone.
  pointerWatch = new PointerWatch(connection);
  qGuiApp->installNativeEventFilter(pointerWatch);
}

std::optional<bool> ReportedHeldMotion(quint64 time, Qt::MouseButton button) {
  if (pointerWatch == nullptr) {
    return std::nullopt;
  }
  return pointerWatch->HeldMotion(static_cast<xcb_timestamp_t>(time), ButtonNumber(button));
}

std::optional<bool> ReportedRelease(quint64 time, Qt::MouseButton button) {
  if (pointerWatch == nullptr) {
    return std::nullopt;
  }
  return pointerWatch->ReleasedSince(static_cast<xcb_timestamp_t>(time), ButtonNumber(button));
}

std::optional<QPointF> ReportedReleasePoint(const QWindow& window, quint64 time,
                                            Qt::MouseButton button) {
  if (pointerWatch == nullptr) {
    return std::nullopt;
  }
  const auto root =
      pointerWatch->ReleasePoint(static_cast<xcb_timestamp_t>(time), ButtonNumber(button));
  if (!root) {
    return std::nullopt;
  }
  return ToolkitPosition(window, *root);
}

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
  const auto id = static_cast<xcb_window_t>(window.winId());
  // The press gave the program the pointer; the window manager must grab it.
  xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  SendMoveResize(connection, screen->root, move, id, ServerPosition(window, from), kMoveResizeMove);
  if (pointerWatch != nullptr) {
    pointerWatch->HandedOver(screen->root, move, id);
  }
  return true;
}

#else

bool Available() { return false; }

std::optional<bool> Iconic(const QWindow&) { return std::nullopt; }

std::optional<Pointer> QueryPointer(const QWindow&) { return std::nullopt; }

bool StartSystemMove(const QWindow&, QPointF) { return false; }

void WatchPointer() {}

std::optional<bool> ReportedHeldMotion(quint64, Qt::MouseButton) { return std::nullopt; }

std::optional<bool> ReportedRelease(quint64, Qt::MouseButton) { return std::nullopt; }

std::optional<QPointF> ReportedReleasePoint(const QWindow&, quint64, Qt::MouseButton) {
  return std::nullopt;
}

#endif

}  // namespace ui::x11
