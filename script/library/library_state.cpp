/*
 * Each accessor returns a function-local static list that is built on its first call and lives
 * until the program exits, so every caller shares one list. ClearScriptRunLists flushes the
 * collected search data and then empties the per-run lists.
 */
#include "script/library/library_state.h"

#include "script/library/outline_functions.h"

TStringList& ScriptArray() {
  static TStringList list;
  return list;
}
TStringList& ComponentParameters() {
  static TStringList list;
  return list;
}
TStringList& ScriptRunCounters() {
  static TStringList list;
  return list;
}
TStringList& BookmarkList() {
  static TStringList list;
  return list;
}
TStringList& KeywordResults() {
  static TStringList list;
  return list;
}
TStringList& ScriptMadeImages() {
  static TStringList list;
  return list;
}
TStringList& PhpIncludes() {
  static TStringList list;
  return list;
}
TStringList& SavedBitmapNames() {
  static TStringList list;
  return list;
}

// ScriptArray, ComponentParameters and SavedBitmapNames are left untouched here.
void ClearScriptRunLists() {
  // The search entries the run's generated topics added are written once, here.
  FlushSearchData();
  PhpIncludes().Clear();
  ScriptRunCounters().Clear();
  BookmarkList().Clear();
  KeywordResults().Clear();
  ScriptMadeImages().Clear();
  SetRssMode(false);
}
