// The main() of every test executable. Tests of the user interface may create
// widgets, so a QApplication exists before the first test runs, and the layers
// are wired as the program wires them; tests of the engine get a
// QGuiApplication (fonts, pictures, painting: a widget made there fails at
// once) and the engine's own wiring; tests of the base need none.
// Offscreen unless told otherwise.
#include <gtest/gtest.h>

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
  const int result = RUN_ALL_TESTS();
#if defined(VARNEL_TEST_UI)
  UnwireLayers();
#elif defined(VARNEL_TEST_ENGINE)
  UnwireEngineForTests();
#endif
  return result;
}
