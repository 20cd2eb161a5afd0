// Times a program's launch to its first frame, from outside the program.
//
//   first_frame X Y WIDTH HEIGHT --learn FILE -- PROGRAM [ARGUMENTS...]
//   first_frame X Y WIDTH HEIGHT --against FILE -- PROGRAM [ARGUMENTS...]
//
// The first frame is the first moment the screen's rectangle X, Y, WIDTH,
// HEIGHT (where the program's window shows) looks as the window looks once it
// has settled: all but a few pixels (a blinking caret) equal to the picture in
// FILE. The X server's Damage extension reports every drawing on the screen;
// after each report the rectangle is read back and compared. The time runs
// from just before the program is started to the arrival of the report whose
// drawing made the rectangle match. The program is then ended.
//
// --learn starts the program, waits for its first drawing in the rectangle and
// then 1.5 s more, and writes what the rectangle shows to FILE. --against
// prints the milliseconds to the first frame on one line.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A caret of the face's height, in either phase of its blink.
constexpr std::size_t kCaretPixels = 64;
constexpr auto kSettle = std::chrono::milliseconds(1500);
constexpr auto kGiveUp = std::chrono::seconds(20);

struct Rectangle {
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::uint16_t height;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "first_frame: %s\n", why.c_str());
  std::exit(1);
}

class Screen {
 public:
  explicit Screen(Rectangle area) : area_(area) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
      Fail("cannot open the display");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
      Fail("the X server has no Damage extension");
    }
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));
    damage_ = xcb_generate_id(connection_);
    xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection_);
  }

  ~Screen() { xcb_disconnect(connection_); }

  // What the rectangle shows, one 32-bit pixel each, the unused byte cleared.
  std::vector<std::uint32_t> Read() {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection_,
                            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, area_.x,
                                          area_.y, area_.width, area_.height, ~0u),
                            nullptr);
    if (reply == nullptr) {
      Fail("cannot read the screen");
    }
    const std::size_t count = std::size_t{area_.width} * area_.height;
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply)) != count * 4) {
      Fail("the screen is not 32 bits a pixel");
    }
    std::vector<std::uint32_t> pixels(count);
    std::memcpy(pixels.data(), xcb_get_image_data(reply), count * 4);
    std::free(reply);
    for (std::uint32_t& pixel : pixels) {
      pixel &= 0x00FFFFFFu;
    }
    return pixels;
  }

  // Waits for something to be drawn on the screen, until `deadline`; gives
  // the moment the report arrived, and re-arms the report.
  std::optional<Clock::time_point> NextDrawing(Clock::time_point deadline) {
    for (;;) {
      bool drawn = false;
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        drawn = drawn || (event->response_type & 0x7F) == damageEvent_;
        std::free(event);
      }
      if (drawn) {
        const Clock::time_point arrived = Clock::now();
        xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
        xcb_flush(connection_);
        return arrived;
      }
      if (xcb_connection_has_error(connection_) != 0) {
        Fail("lost the display");
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        return std::nullopt;
      }
      pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&watched, 1, static_cast<int>(left));
    }
  }

  // Forgets the drawings reported so far.
  void Forget() {
    xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
    Sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      std::free(event);
    }
  }

 private:
  // A round trip: every report of what was drawn before it has arrived.
  void Sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  Rectangle area_;
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_damage_damage_t damage_;
  std::uint8_t damageEvent_;
};

std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    count += a[i] != b[i] ? 1 : 0;
  }
  return count;
}

class Program {
 public:
  explicit Program(char** argv) {
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) {
      Fail(std::string("cannot start ") + argv[0]);
    }
  }

  ~Program() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  bool Running() const {
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
  }

 private:
  pid_t pid_ = 0;
};

std::vector<std::uint32_t> ReadFile(const char* path, std::size_t count) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint32_t> pixels(count);
  if (!file.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(count * 4))) {
    Fail(std::string("cannot read ") + path);
  }
  return pixels;
}

void WriteFile(const char* path, const std::vector<std::uint32_t>& pixels) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(pixels.data()),
             static_cast<std::streamsize>(pixels.size() * 4));
  if (!file) {
    Fail(std::string("cannot write ") + path);
  }
}

int Learn(Screen& screen, const char* path, char** argv) {
  const std::vector<std::uint32_t> before = screen.Read();
  screen.Forget();
  Program program(argv);
  const Clock::time_point deadline = Clock::now() + kGiveUp;
  while (Differing(screen.Read(), before) <= kCaretPixels) {
    if (!program.Running() || !screen.NextDrawing(deadline)) {
      Fail("the program drew nothing where its window should show");
    }
  }
  const Clock::time_point settled = Clock::now() + kSettle;
  while (screen.NextDrawing(settled)) {
  }
  WriteFile(path, screen.Read());
  return 0;
}

int Against(Screen& screen, const char* path, char** argv, std::size_t count) {
  const std::vector<std::uint32_t> settled = ReadFile(path, count);
  // A window of an earlier run may still be going away.
  const Clock::time_point cleared = Clock::now() + std::chrono::seconds(2);
  while (Differing(screen.Read(), settled) <= kCaretPixels) {
    if (!screen.NextDrawing(cleared)) {
      Fail("the window is on the screen before the program starts");
    }
  }
  screen.Forget();
  const Clock::time_point start = Clock::now();
  Program program(argv);
  const Clock::time_point deadline = start + kGiveUp;
  for (;;) {
    const std::optional<Clock::time_point> drawn = screen.NextDrawing(deadline);
    if (!drawn) {
      Fail("the window never showed as it settles");
    }
    if (Differing(screen.Read(), settled) <= kCaretPixels) {
      std::printf("%.2f\n", std::chrono::duration<double, std::milli>(*drawn - start).count());
      return 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 9 || std::string_view(argv[7]) != "--") {
    std::fprintf(stderr,
                 "usage: first_frame X Y WIDTH HEIGHT --learn|--against FILE -- PROGRAM "
                 "[ARGUMENTS...]\n");
    return 2;
  }
  const Rectangle area{static_cast<std::int16_t>(std::atoi(argv[1])),
                       static_cast<std::int16_t>(std::atoi(argv[2])),
                       static_cast<std::uint16_t>(std::atoi(argv[3])),
                       static_cast<std::uint16_t>(std::atoi(argv[4]))};
  const std::string_view mode = argv[5];
  Screen screen(area);
  if (mode == "--learn") {
    return Learn(screen, argv[6], argv + 8);
  }
  if (mode == "--against") {
    return Against(screen, argv[6], argv + 8, std::size_t{area.width} * area.height);
  }
  std::fprintf(stderr, "first_frame: %s is neither --learn nor --against\n", argv[5]);
  return 2;
}
