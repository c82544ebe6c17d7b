// The desktop's opener followed to its end: xdg-open that finds no program
// for a file says so and ends with a failure after it started, which the
// caller hears; one that shows the file says nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <optional>
#include <string>

#include "common/test_support.h"
#include "platform/process/program_launch.h"

namespace {

// PATH with `folder` first for the life of the object.
class TPathFirst {
 public:
  explicit TPathFirst(const std::string& folder) : saved_(qgetenv("PATH")) {
    qputenv("PATH", QByteArray::fromStdString(folder) + ":" + saved_);
  }
  ~TPathFirst() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

void WriteScript(const std::string& path, const std::string& text) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs the event loop until `done` or `ms` have passed.
template <typename F>
void SpinUntil(F done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

}  // namespace

TEST(DesktopOpener, AnOpenerThatFindsNoProgramIsHeardAfterItStarted) {
  TempDir dir;
  const std::string marker = dir / "fini";
  const struct {
    const char* what;
    std::string script;
    bool fails;
  } cases[] = {
      {"no program for the file",
       "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\ntouch '" + marker + "'\nexit 3\n",
       true},
      {"the file shown", "#!/bin/sh\ntouch '" + marker + "'\nexit 0\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(QString::fromStdString(marker));
    WriteScript(dir / "xdg-open", c.script);
    TPathFirst path(dir.Path());
    std::optional<QString> heard;
    const QString file = QString::fromStdString(dir / "page.htm");
    EXPECT_TRUE(OpenWithDesktop(file, [&heard](const QString& detail) { heard = detail; }));
    if (c.fails) {
      SpinUntil([&] { return heard.has_value(); }, 5000);
    } else {
      // The opener has ended: its end would have been heard by now.
      SpinUntil([&] { return QFile::exists(QString::fromStdString(marker)); }, 5000);
      SpinUntil([] { return false; }, 300);
    }
    EXPECT_EQ(heard.has_value(), c.fails);
    if (c.fails && heard) {
      EXPECT_TRUE(heard->contains(QStringLiteral("no method available")));
      EXPECT_TRUE(heard->contains(file));
    }
  }
}
