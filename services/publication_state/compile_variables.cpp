/*
 * One list for the whole program, built on the first call.
 */
#include "services/publication_state/compile_variables.h"

TFastStringList& CompileVariables() {
  static TFastStringList list;
  return list;
}
