#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <thread>

#include "services/windows/event_pump.h"

// The user interface's progress handles the events waiting in the queue at a
// step of the main thread, so that the window stays usable during long work;
// a step reported by another thread leaves the main thread's queue alone.
TEST(EventPump, AStepHandlesTheWaitingEventsOnTheMainThreadOnly) {
  TEventPumpProgress pump;
  bool ran = false;
  QObject receiver;
  QMetaObject::invokeMethod(&receiver, [&ran] { ran = true; }, Qt::QueuedConnection);
  std::thread worker([&pump] { pump.Step(); });
  worker.join();
  EXPECT_FALSE(ran);
  pump.Listed("/dossier/fichier.txt");
  EXPECT_FALSE(ran);
  pump.Step();
  EXPECT_TRUE(ran);
}
