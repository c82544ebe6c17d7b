// The first start of a new version is told by comparing the four numbers of
// the program's version with the stored one, in order.
#include <gtest/gtest.h>

#include "services/toolbox/program_version.h"

namespace {

TEST(ProgramVersion, FourNumbersComparedInOrder) {
  struct Case {
    const char* stored;
    const char* program;
    bool newer;
  } cases[] = {
      {"7.9.0.30", "7.9.0.34", true},
      {"7.10.0.1", "7.9.0.34", false},
      {"", "7.9.0.34", true},
      {"7.9.0.30", "8.0.0.1", true},   // the revision is lower, the major number higher
      {"8.0.0.1", "7.9.0.30", false},
      {"7.9.0.34", "7.9.0.34", false},
      {"7.9.1.0", "7.9.0.99", false},  // the build counts before the revision
      {"7.9", "7.9.0.1", true},        // missing parts read as 0
      {"x.y.z.w", "0.0.0.1", true},    // so do parts that are not numbers
      {"", "0.0.0.0", false},
      {" 1 . 2 . 3 . 4 ", "1.2.3.4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.program);
    std::string stored = c.stored;
    EXPECT_EQ(IsNewProgramVersion(stored, c.program), c.newer);
    EXPECT_EQ(stored, c.program);  // the text becomes the program's version
  }
}

TEST(ProgramVersion, OwnVersionHasFourNumbers) {
  int n[4];
  ParseVersionNumbers(ProgramFileVersion(), n);
  EXPECT_EQ(ProgramFileVersion(), std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." +
                                      std::to_string(n[3]));
}

}  // namespace
