#include "script/library/library_state.h"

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

void ClearScriptRunLists() {
  PhpIncludes().Clear();
  ScriptRunCounters().Clear();
  BookmarkList().Clear();
  KeywordResults().Clear();
  ScriptMadeImages().Clear();
}
