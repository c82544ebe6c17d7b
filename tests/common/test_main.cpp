// The main() of every test executable. Tests of the user interface may create
// widgets, so a QApplication exists before the first test runs, and the layers
// are wired as the program wires them; tests of the engine get a
// QGuiApplication (fonts, pictures, painting: a widget made there fails at
// once) and the engine's own wiring; tests of the base need none.
// Offscreen unless told otherwise. A run that passed but skipped a test, or
// left out a check for want of its reader, exits with kTestsSkippedExitCode
// so that CTest reports it as skipped.
#include <gtest/gtest.h>

#include "common/checkers.h"

#include <cstdio>
#include <cstdlib>
#if defined(VARNEL_TEST_UI) || defined(VARNEL_TEST_ENGINE)
#include "script/library/script_library.h"
#endif
#if defined(VARNEL_TEST_UI)
#include <QApplication>
#include "app/composition_root.h"
using TTestApplication = QApplication;
#elif defined(VARNEL_TEST_ENGINE)
#include <QGuiApplication>
#include "common/engine_wiring.h"
using TTestApplication = QGuiApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TTestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
#if defined(VARNEL_TEST_UI) || defined(VARNEL_TEST_ENGINE)
  // As the program does, before any script is compiled.
  InitScriptLibrary();
#endif
#if defined(VARNEL_TEST_UI)
  WireLayers();
#elif defined(VARNEL_TEST_ENGINE)
  WireEngineForTests();
#endif
  int result = RUN_ALL_TESTS();
#if defined(VARNEL_TEST_UI)
  UnwireLayers();
#elif defined(VARNEL_TEST_ENGINE)
  UnwireEngineForTests();
#endif
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (result == 0 && (run.skipped_test_count() > 0 || MissingCheckerNotes() > 0)) {
    for (int i = 0; i < run.total_test_suite_count(); ++i) {
      const ::testing::TestSuite& suite = *run.GetTestSuite(i);
      for (int j = 0; j < suite.total_test_count(); ++j)
        if (suite.GetTestInfo(j)->result()->Skipped())
          std::printf("[  SKIPPED ] %s.%s\n", suite.name(), suite.GetTestInfo(j)->name());
    }
    std::printf("%d test(s) skipped, %d check(s) left out for want of their reader\n",
                run.skipped_test_count(), MissingCheckerNotes());
    result = kTestsSkippedExitCode;
  }
  return result;
}
