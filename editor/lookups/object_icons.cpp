/*
 * Maps an object kind to the visual editor's insertion command by searching one constant table in
 * order, by number text or by name.
 */
#include "editor/lookups/object_icons.h"

#include <utility>

namespace {

struct TKindCommand {
  const char* Number;
  const char* Name;  // empty when the kind has no name of its own
  int Command;
};

constexpr TKindCommand kKinds[] = {
    {"109", "BMP", 1},  {"118", "", 18},   {"121", "DBT", 2},  {"137", "#IF", 9},  {"150", "DIV", 8},
    {"151", "AVI", 35}, {"152", "", 0},    {"9984", "", 39},   {"9985", "", 21},   {"9986", "", 3},
    {"9987", "", 28},   {"9988", "", 27},  {"9989", "", 7},    {"9990", "", 12},   {"9991", "", 5},
    {"9992", "", 4},    {"9993", "", 6},   {"9998", "", 13},
};

}  // namespace

int ObjectKindToEditorCommand(const std::string& kind) {
  // The comparison is exact and case-sensitive, so "bmp" or " 109" falls through to 26.
  for (const TKindCommand& k : kKinds)
    if (kind == k.Number || (k.Name[0] != 0 && kind == k.Name)) return k.Command;
  return 26;
}
