// A test executable with one check of each kind, for checker_gate_test.sh:
// VARNEL_PROBE=skip leaves out a whole test for want of its reader,
// VARNEL_PROBE=note leaves out one check of a test that goes on, anything
// else runs them all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/checkers.h"

namespace {

std::string Probe() {
  const char* probe = std::getenv("VARNEL_PROBE");
  return probe != nullptr ? probe : "";
}

TEST(CheckerProbe, WholeTest) {
  if (Probe() == "skip") VARNEL_CHECKER_MISSING() << "probe-reader (Debian probe-reader)";
  EXPECT_EQ(1 + 1, 2);
}

TEST(CheckerProbe, OneCheck) {
  if (Probe() == "note") NoteCheckerMissing("probe-note-reader (Debian probe-note-reader)");
  EXPECT_EQ(2 + 2, 4);
}

}  // namespace
