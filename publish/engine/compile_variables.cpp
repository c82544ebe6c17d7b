/*
 * Returns one program-wide list, built on first call and shared by every caller.
 */
#include "publish/engine/compile_variables.h"

TFastStringList& CompileVariables() {
  static TFastStringList list;
  return list;
}
