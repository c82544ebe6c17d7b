/*
 * Holds the helpers shared by the built-ins and the one-time setup of the whole library. The
 * helpers give the called built-in's name, raise an error prefixed by that name, and fetch a
 * string list object out of a script value. InitScriptLibrary guards itself with a static flag and
 * switches side effects on. It starts the engine, creates the tables and lists, and then runs each
 * registration group. The named constants and the host classes come last.
 */
#include "script/library/script_library.h"

#include <cstdint>

#include "platform/vcl/graphics.h"
#include "publish/engine/script_side_effects.h"
#include "script/engine/script_facade.h"
#include "script/engine/script_objects.h"
#include "script/library/library_functions.h"
#include "script/library/library_state.h"
#include "script/library/native_helpers.h"
#include "script/library/table_functions.h"
#include "script/library/table_registry.h"
#include "services/ini/string_lists.h"

namespace scriptlib {

// The entry may be null; the message then starts with " : " and has no name.
std::string NameOf(const TNativeCall& c) { return c.Entry != nullptr ? c.Entry->ShortName : std::string(); }

// The message reads "<name> : <message>". Fail never returns, so callers may put it in a branch
// without a following return.
void Fail(const TNativeCall& c, const std::string& message) { throw ENativeError(NameOf(c) + " : " + message); }

TStringList* ScriptStringList(const TVariant& value) {
  TScriptObjects& objects = TScriptObjects::Instance();
  // A value that is not a live object gives null without trying Get. An object of another type
  // makes Get throw, and that is also turned into null, so callers test only for null.
  if (!objects.IsLive(value)) return nullptr;
  try {
    return objects.Get<TFastStringList>(value);
  } catch (const EScriptError&) {
    return nullptr;
  }
}

}  // namespace scriptlib

void RegisterLibraryConstants() {
  // The settings GetElement and SetElement name (the built-ins take the
  // names as texts; the numbers are for scripts that keep them).
  const char* const elements[] = {"eScrollColor", "eFixeColor",  "eTitleContent",      "eFntTitleContent",
                                  "eFntDefaultContent", "ePChapter", "ePTopics", "ePFinalTopic", "eFntChapter",
                                  "eFntDefaultChapter", "eFntTopic", "eFntDefaultTopic", "eQuitCaption"};
  // The index is the value: "eScrollColor" is 0 and "eQuitCaption" is 12, matching the 13 names.
  for (int i = 0; i < 13; ++i) RegisterConstant(elements[i], TVariant::Int(i));
  const struct {
    const char* name;
    TColor value;
  } colours[] = {{"clBlack", clBlack},   {"clMaroon", clMaroon}, {"clGreen", clGreen},     {"clOlive", clOlive},
                 {"clNavy", clNavy},     {"clPurple", clPurple}, {"clTeal", clTeal},       {"clGray", clGray},
                 {"clSilver", clSilver}, {"clRed", clRed},       {"clLime", clLime},       {"clYellow", clYellow},
                 {"clBlue", clBlue},     {"clFuchsia", clFuchsia}, {"clAqua", clAqua},     {"clWhite", clWhite}};
  // These colour constants take the value of the matching TColor.
  for (const auto& c : colours) RegisterConstant(c.name, TVariant::Int(c.value));
  // The system colours as scripts have always numbered them: the highest bit
  // and the desktop's colour index (the class library's own constants set the
  // whole high byte; both read as system colours).
  const char* const system[] = {"clScrollBar",     "clBackground",          "clActiveCaption", "clInactiveCaption",
                                "clMenu",          "clWindow",              "clWindowFrame",   "clMenuText",
                                "clWindowText",    "clCaptionText",         "clActiveBorder",  "clInactiveBorder",
                                "clAppWorkSpace",  "clHighlight",           "clHighlightText", "clBtnFace",
                                "clBtnShadow",     "clGrayText",            "clBtnText",       "clInactiveCaptionText",
                                "clBtnHighlight",  "cl3DDkShadow",          "cl3DLight",       "clInfoText",
                                "clInfoBk"};
  // INT32_MIN + i sets only the highest bit plus the index: "clScrollBar" is 0x80000000 and
  // "clInfoBk", the 25th name, is 0x80000018.
  for (int i = 0; i < 25; ++i) RegisterConstant(system[i], TVariant::Int(INT32_MIN + i));
  const char* const pens[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
  // The pen styles are numbered by position, from 0 for "psSolid" to 6 for "psInsideFrame".
  for (int i = 0; i < 7; ++i) RegisterConstant(pens[i], TVariant::Int(i));
  const char* const fonts[] = {"fsNormal", "fsBold", "fsItalic", "fsBoldItalic"};
  // "fsNormal" is 0 and "fsBoldItalic" is 3, so a script can combine bold (1) and italic (2) by
  // adding them.
  for (int i = 0; i < 4; ++i) RegisterConstant(fonts[i], TVariant::Int(i));
}

void RegisterLibraryClasses() {
  // Each class registered here comes after its parent when that parent is registered here too, as
  // with TStrings before TStringList and TGraphic before TBitmap.
  RegisterHostClass("TStrings", "TPersistent");
  RegisterHostClass("TStringList", "TStrings");
  RegisterHostClass("TFont", "TGraphicsObject");
  RegisterHostClass("TPen", "TGraphicsObject");
  RegisterHostClass("TBrush", "TGraphicsObject");
  RegisterHostClass("TCanvas", "TPersistent");
  RegisterHostClass("TGraphic", "TPersistent");
  RegisterHostClass("TBitmap", "TGraphic");
}

void InitScriptLibrary() {
  // The flag makes every later call return at once, so the registrations happen a single time per
  // process.
  static bool done = false;
  if (done) return;
  done = true;
  // Side effects are switched on before any built-in is registered.
  ScriptSideEffects = true;
  InitScriptEngine();
  RegisterTableFunctions();
  TableRegistry();
  ScriptArray();
  ComponentParameters();
  ClearScriptRunLists();
  SavedBitmapNames();
  RegisterOutputFunctions();
  RegisterParameterFunctions();
  RegisterConditionFunctions();
  RegisterStringFunctions();
  RegisterColourFunctions();
  RegisterFileFunctions();
  RegisterPendingFunctions();
  RegisterLibraryConstants();
  RegisterLibraryClasses();
}
