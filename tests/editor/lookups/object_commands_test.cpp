// The visual editor's command for each object kind of the markup.
#include <gtest/gtest.h>

#include "editor/lookups/object_icons.h"

TEST(ObjectKindToEditorCommand, EachListedKindHasItsCommandAndEveryOtherNone) {
  const std::pair<const char*, int> cases[] = {
      {"109", 1},  {"BMP", 1},  {"118", 18}, {"121", 2},   {"DBT", 2},   {"137", 9},   {"#IF", 9},
      {"150", 8},  {"DIV", 8},  {"151", 35}, {"AVI", 35},  {"152", 0},   {"9984", 39}, {"9985", 21},
      {"9986", 3}, {"9987", 28}, {"9988", 27}, {"9989", 7}, {"9990", 12}, {"9991", 5},  {"9992", 4},
      {"9993", 6}, {"9998", 13},
      // Unlisted: the command that does nothing.
      {"", 26},    {"VIDEO", 26}, {"bmp", 26}, {"110", 26}, {"99999", 26}, {"9984 ", 26},
  };
  for (const auto& [kind, command] : cases) EXPECT_EQ(ObjectKindToEditorCommand(kind), command) << kind;
}
