#pragma once

#include <QApplication>

namespace ui {

namespace detail {

// Holds back the toolkit's messages while the application object opens the
// window system. A base class, so that it is in place before QApplication.
class StartupMessages {
 protected:
  StartupMessages();
  // Hands the toolkit's messages to its own handler again, the held ones first.
  void PassOn();
};

}  // namespace detail

// The program's application object. When the toolkit cannot open the window
// system (no DISPLAY, or one that cannot be reached), the program says so in
// one line on stderr and ends with status 1, instead of the toolkit's
// warnings, its advice to reinstall and an abort.
//
// An action that runs out of memory is refused whole where it starts, and
// says so; should memory run out anywhere else, the event is dropped and the
// user told the same, instead of the program ending.
class Application : private detail::StartupMessages, public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// The line that a failed start prints. In plain English, as terminal messages
// are: it goes to a terminal or a log, where Czech letters may not show.
inline constexpr const char* kNoDisplayMessage = "dorvexa: no graphical display could be opened";

}  // namespace ui
