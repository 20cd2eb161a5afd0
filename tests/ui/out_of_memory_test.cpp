// The window's actions on huge texts with too little memory left: each one
// completes, or is refused whole with the boxes as they were and the message,
// and the program never ends. Each action runs in a child process of this
// program, which caps its own address space a little above what it uses and
// tries the action with more room each time, until the action completes.

#include "ui/out_of_memory.h"

#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/direction.h"
#include "tests/ui/window_controls.h"
#include "textview/text_view.h"
#include "ui/frm_morse.h"

namespace {

using textview::TextView;

// A few megabytes: each action needs several times its text's size.
constexpr int kProseLines = 60000;

// Czech prose in lines, as the user pastes it.
QString Prose(int lines) {
  const QString line = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, řekl Čapek.\n");
  QString text;
  text.reserve(line.size() * lines);
  for (int i = 0; i < lines; ++i) {
    text += line;
  }
  return text;
}

// What the boxes and the clipboard hold, and what the direction is.
struct State {
  QString input;
  QString output;
  QString clipboard;
  QString direction;
  QString faces;

  bool operator==(const State&) const = default;
};

long AddressSpaceInUse() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return -1;
  }
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (line.startsWith("VmSize:")) {
      return line.mid(7).trimmed().split(' ').first().toLong() * 1024;
    }
  }
  return -1;
}

// Caps the address space `headroom` bytes above what is in use; a negative
// headroom lifts the cap.
void Cap(long headroom) {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = headroom < 0 ? limit.rlim_max : AddressSpaceInUse() + headroom;
  setrlimit(RLIMIT_AS, &limit);
}

struct Child {
  ui::FrmMorse window;
  textview::TextView* input = ControlNamed<textview::TextView>(window, QStringLiteral("txtVstup"));
  textview::TextView* output =
      ControlNamed<textview::TextView>(window, QStringLiteral("txtVystup"));

  State Now() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return {input->toPlainText(), output->toPlainText(), data != nullptr ? data->text() : QString(),
            Direction(window), input->font().family() + u'/' + output->font().family()};
  }
  QMessageBox* Message() const {
    return window.findChild<QMessageBox*>(QString::fromLatin1(ui::kOutOfMemoryBoxName));
  }
  void Shortcut(textview::TextView* box, QKeySequence::StandardKey command) {
    const QKeyCombination keys = QKeySequence(command)[0];
    QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
  }
  void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  void Click(const char* control) {
    QTest::mouseClick(ControlNamed(window, QString::fromLatin1(control)), Qt::LeftButton);
  }
};

// An action: it sets the window up, with all the memory it wants, then gives
// the one step to try under the cap and the state that step completes to.
struct Action {
  std::function<void(Child&)> setUp;
  std::function<void(Child&)> step;
  std::function<State(const State& before)> done;
};

Action ActionNamed(std::string_view name) {
  const QString prose = Prose(kProseLines);
  if (name == "paste") {
    // Ctrl+A, Ctrl+V of a huge text over another.
    return {[prose](Child& c) {
              c.input->setPlainText(prose);
              c.SetClipboard(prose.toUpper());
              c.input->selectAll();
            },
            [](Child& c) { c.Shortcut(c.input, QKeySequence::Paste); },
            [](State s) {
              s.input = s.clipboard;
              return s;
            }};
  }
  if (name == "drop") {
    return {[prose](Child& c) { c.input->setPlainText(prose); },
            [prose](Child& c) {
              QMimeData data;
              data.setText(prose);
              const QPoint at(5, 5);
              QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
              QCoreApplication::sendEvent(c.input->viewport(), &enter);
              QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
              QCoreApplication::sendEvent(c.input->viewport(), &drop);
            },
            [prose](State s) {
              s.input = prose + s.input;
              return s;
            }};
  }
  if (name == "type over everything") {
    return {[prose](Child& c) {
              c.input->setPlainText(prose);
              c.input->selectAll();
            },
            [](Child& c) { QTest::keyClick(c.input, Qt::Key_X, {}); },
            [](State s) {
              s.input = QStringLiteral("x");
              return s;
            }};
  }
  if (name == "cut") {
    return {[prose](Child& c) {
              c.input->setPlainText(prose);
              c.input->selectAll();
            },
            [](Child& c) { c.Shortcut(c.input, QKeySequence::Cut); },
            [](State s) {
              s.clipboard = s.input;
              s.input.clear();
              return s;
            }};
  }
  if (name == "select all and copy") {
    // Of the output box's Morse, three times the prose.
    return {[prose](Child& c) {
              c.input->setPlainText(prose);
              c.Click("imgEnter");
            },
            [](Child& c) {
              c.Shortcut(c.output, QKeySequence::SelectAll);
              c.Shortcut(c.output, QKeySequence::Copy);
            },
            [](State s) {
              s.clipboard = s.output;
              return s;
            }};
  }
  if (name == "translate" || name == "translate back") {
    // The output box holds an earlier text; the translation is made once
    // with all the memory it wants, for what the step should give.
    const bool back = name == "translate back";
    const auto translated = std::make_shared<QString>();
    return {[prose, back, translated](Child& c) {
              c.input->setPlainText(prose);
              c.Click("imgEnter");
              if (back) {
                c.input->setPlainText(c.output->toPlainText());
                c.Click("lblSmerDekodovani");
                c.Click("imgEnter");
              }
              *translated = c.output->toPlainText();
              c.output->setPlainText(QStringLiteral("stará"));
            },
            [](Child& c) { c.Click("imgEnter"); },
            [translated](State s) {
              s.output = *translated;
              return s;
            }};
  }
  if (name == "switch") {
    // The first switch after a huge text was set lays it out in the other face.
    return {[prose](Child& c) { c.input->setPlainText(prose); },
            [](Child& c) { c.Click("lblSmerDekodovani"); },
            [](State s) {
              s.direction = QStringView(engine::kMorseToNormal).toString();
              s.faces = QStringLiteral("Courier New/Times New Roman");
              return s;
            }};
  }
  if (name == "undo" || name == "redo") {
    const bool redo = name == "redo";
    return {
        [prose, redo](Child& c) {
          c.input->setPlainText(prose);
          c.input->selectAll();
          c.SetClipboard(prose.toUpper());
          c.Shortcut(c.input, QKeySequence::Paste);
          if (redo) {
            c.Shortcut(c.input, QKeySequence::Undo);
          }
        },
        [redo](Child& c) { c.Shortcut(c.input, redo ? QKeySequence::Redo : QKeySequence::Undo); },
        [prose, redo](State s) {
          s.input = redo ? prose.toUpper() : prose;
          return s;
        }};
  }
  return {};
}

// Tries the action with more room each time. Prints what each try did and
// returns 0 when every try was whole, 1 at the first that was not.
int RunChild(std::string_view name) {
  Action action = ActionNamed(name);
  if (!action.step) {
    std::printf("no action %.*s\n", static_cast<int>(name.size()), name.data());
    return 2;
  }
  auto child = std::make_unique<Child>();
  child->window.show();
  if (!QTest::qWaitForWindowExposed(&child->window)) {
    return 2;
  }
  action.setUp(*child);
  QCoreApplication::processEvents();
  const State before = child->Now();
  const State expected = action.done(before);
  bool refusedOnce = false;
  for (long headroom = 256 * 1024; headroom < 2048L * 1024 * 1024; headroom += headroom / 2) {
    Cap(headroom);
    action.step(*child);
    Cap(-1);
    // Painted with the room back: under the cap, Qt's painting waits for
    // ever on a helper thread that could not be started.
    QCoreApplication::processEvents();
    const State after = child->Now();
    QMessageBox* message = child->Message();
    const bool told = message != nullptr && message->isVisible() &&
                      message->text() == QString::fromUtf16(ui::kOutOfMemoryMessage);
    std::printf("%ld KiB more: %s%s\n", headroom / 1024,
                after == expected ? "done"
                : after == before ? "refused"
                                  : "HALF DONE",
                told ? ", told" : "");
    std::fflush(stdout);
    if (after == expected && !told) {
      // Refused at least once, so the cap was tight enough to matter.
      return refusedOnce ? 0 : 3;
    }
    if (after != before || !told) {
      return 1;
    }
    refusedOnce = true;
    delete message;
  }
  return 4;
}

}  // namespace

class OutOfMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  void action_isDoneOrRefusedWhole_data() {
    QTest::addColumn<QString>("action");
    for (const char* name : {"paste", "drop", "type over everything", "cut", "select all and copy",
                             "translate", "translate back", "switch", "undo", "redo"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }
  void action_isDoneOrRefusedWhole() {
    QFETCH(QString, action);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), action});
    QVERIFY(child.waitForFinished(300000));
    const QString log = QString::fromUtf8(child.readAll());
    qInfo().noquote() << log;
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
  }
};

int main(int argc, char** argv) {
#ifdef DORVEXA_SANITIZED
  std::puts("SKIP: the sanitizers' allocator ends the program where memory runs out");
  return 77;
#endif
  QApplication application(argc, argv);
  if (argc == 3 && std::string_view(argv[1]) == "--child") {
    return RunChild(argv[2]);
  }
  OutOfMemoryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "out_of_memory_test.moc"
