#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "mainwindow/application_events.h"

namespace {
struct TCountingIdle : TIdleHandler {
  int calls = 0;
  void OnIdle() override { ++calls; }
};

// Puts back the idle handler of the run (the main form's, when one is alive)
// once the test is over.
struct TKeptIdleHandler {
  TIdleHandler* kept = HasIdleHandler() ? &IdleHandler() : nullptr;
  ~TKeptIdleHandler() { SetIdleHandler(kept); }
};
}  // namespace

TEST(ApplicationEvents, TheIdleHandlerRunsWhenTheQueueIsEmpty) {
  const TKeptIdleHandler keep;
  TCountingIdle counting;
  SetIdleHandler(&counting);
  EXPECT_EQ(&IdleHandler(), &counting);
  QEventLoop loop;
  QTimer::singleShot(20, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_GT(counting.calls, 0);

  RemoveIdleHandler();
  EXPECT_FALSE(HasIdleHandler());
  const int before = counting.calls;
  QTimer::singleShot(20, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(counting.calls, before);
}

// A command that pauses the idle work inside another's pause must not wake it
// for the rest of the outer command; a pause taken while none was installed
// installs none at its end.
TEST(ApplicationEvents, AnIdlePausePutsBackWhatWasInstalled) {
  const TKeptIdleHandler keep;
  TCountingIdle counting;
  SetIdleHandler(&counting);
  {
    const TIdlePause outer;
    EXPECT_FALSE(HasIdleHandler());
    {
      const TIdlePause inner;
      EXPECT_FALSE(HasIdleHandler());
    }
    EXPECT_FALSE(HasIdleHandler());
  }
  ASSERT_TRUE(HasIdleHandler());
  EXPECT_EQ(&IdleHandler(), &counting);

  RemoveIdleHandler();
  { const TIdlePause pause; }
  EXPECT_FALSE(HasIdleHandler());
}
