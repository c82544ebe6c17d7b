// Built-ins over the component's parameters, the publication variables, the
// script array and the page's identifiers.
#include "publish/engine/page_injection.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "script/library/library_functions.h"
#include "script/library/library_state.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/publication_state/compile_variables.h"
#include "services/text/encoding.h"
#include "services/text/param_codec.h"
#include "services/text/text_conversions.h"

using namespace scriptlib;

namespace {

// The largest index the script array grows to; beyond it an index is a
// script error instead of an allocation.
constexpr std::int32_t kMaxArrayIndex = 1'000'000;

// The parameter named by a text key, or numbered by a number key; false for a
// number outside the list.
bool ParameterValue(const TVariant& key, std::string& value) {
  // A text key is taken as the parameter name as given. A number key must lie in 0..Count-1 and is
  // then turned into its decimal text and looked up as a name, so key 1 with three parameters
  // passes the check and reads the entry named "1".
  std::string name;
  TStringList& parameters = ComponentParameters();
  if (key.IsString()) {
    name = key.StrRef();
  } else {
    const std::int32_t n = key.ToInt();
    // With no parameters Count()-1 is -1, so every number key fails here and the callers fall back
    // to their default argument.
    if (n < 0 || n > parameters.Count() - 1) return false;
    name = IntToStr(n);
  }
  // Decoding runs first and restores "=", ",", line breaks, "<", ">", quotes and "&lt;"/"&gt;"
  // from their escapes, so ConvertEntityMarkup sees the restored entities rather than "%lt;" or
  // "%gt;".
  value = ConvertEntityMarkup(DecodeParamValue(parameters.Values(name)));
  return true;
}

// The array index of a value: a number, or a text read as an integer (0 when
// it is none); -1 for a negative one; an error beyond the array's limit.
std::int32_t ArrayIndex(TNativeCall& c) {
  const TVariant& key = c.Arg(0);
  // Text is trimmed before the conversion, so " 12 " gives 12 and "abc" gives 0.
  const std::int32_t index = key.IsString() ? StrToIntDef(Trim(key.StrRef()), 0) : key.ToInt();
  // The limit is tested before the sign, so only large positive indices fail: 1000001 is an error,
  // while -5 becomes -1 below.
  if (index > kMaxArrayIndex) Fail(c, "indice hors limites : "_a + IntToStr(index));
  return index < 0 ? -1 : index;
}

// Pads with empty texts until the index is valid: with 2 entries and index 4, three are added and
// Count becomes 5. ArrayIndex caps the index, so growth stops at 1,000,001 entries.
void GrowArray(std::int32_t index) {
  TStringList& array = ScriptArray();
  while (array.Count() <= index) array.Add("");
}

// Values are stored through EncodeMarkupArgument in SetVariable and read back through
// DecodeMarkupArgument here.
std::string VariableText(const std::string& name) { return DecodeMarkupArgument(CompileVariables().GetValue(name)); }

void SetVariable(const std::string& name, const std::string& value) {
  // ScriptOutputCacheable is cleared before the side-effect test, so even a call that stores
  // nothing, because ScriptSideEffects is off, still clears it.
  ScriptOutputCacheable = false;
  if (ScriptSideEffects) CompileVariables().SetValue(name, EncodeMarkupArgument(value));
}

// The lines of a file for the array; false when the file is missing.
bool FileLines(TNativeCall& c, TStringList& lines) {
  // An empty path or a missing file returns false, and both callers then leave the script array as
  // it was.
  const std::string path = ScriptFilePath(c, Text(c, 0));
  if (path.empty() || !FileExists(path)) return false;
  lines.SetText(ReadTextFile(path));
  return true;
}

}  // namespace

void RegisterParameterFunctions() {
  RegisterFunction(
      "GetParam",
      [](TNativeCall& c) {
        std::string value;
        // Falls back to the second argument both when the key is out of range and when the decoded
        // value is empty.
        if (!ParameterValue(c.Arg(0), value) || value.empty()) return c.Arg(1);
        return TVariant::Str(std::move(value));
      },
      {V, V});
  RegisterFunction(
      "GetParamEx",
      [](TNativeCall& c) {
        std::string value;
        // An out-of-range key returns the default and leaves the list untouched. An empty value
        // instead takes the default's text and still fills the list, one entry per line; with no
        // list in the third argument nothing is filled.
        if (!ParameterValue(c.Arg(0), value)) return c.Arg(1);
        if (value.empty()) value = Text(c, 1);
        if (TStringList* list = ScriptStringList(c.Arg(2))) list->SetText(value);
        return Nothing();
      },
      {V, V, V});
  RegisterFunction(
      "PAramCount", [](TNativeCall&) { return TVariant::Int(ComponentParameters().Count()); }, {psNone});

  RegisterFunction(
      "GetVarString",
      [](TNativeCall& c) {
        std::string value = VariableText(Text(c, 0));
        return value.empty() ? c.Arg(1) : TVariant::Str(std::move(value));
      },
      {V, V});
  RegisterFunction(
      "GetVarInt",
      [](TNativeCall& c) {
        // Like SetVariable, this read clears ScriptOutputCacheable.
        ScriptOutputCacheable = false;
        const int value = StrToIntDef(Trim(VariableText(Text(c, 0))), 0);
        // Zero doubles as the not-found mark: a stored "0", an empty value and non-integer text
        // all return the default, so "0" with default 5 gives 5.
        return value == 0 ? TVariant::Int(c.Arg(1).ToInt()) : TVariant::Int(value);
      },
      {V, V});
  RegisterFunction(
      "SetVarString",
      [](TNativeCall& c) {
        SetVariable(Text(c, 0), Text(c, 1));
        return Nothing();
      },
      {V, V});
  RegisterFunction(
      "SetVarInt",
      [](TNativeCall& c) {
        SetVariable(Text(c, 0), IntToStr(c.Arg(1).ToInt()));
        return Nothing();
      },
      {V, V});

  RegisterFunction(
      "GetArray",
      [](TNativeCall& c) {
        // A negative index reads as an empty text without growing. Any other index grows the array
        // first, so GetArray(10) on an empty array leaves 11 entries.
        const std::int32_t index = ArrayIndex(c);
        if (index < 0) return TVariant::Str("");
        GrowArray(index);
        return TVariant::Str(ScriptArray()[index]);
      },
      {V});
  RegisterProcedure(
      "SetArray",
      [](TNativeCall& c) {
        const std::int32_t index = ArrayIndex(c);
        if (index < 0) return Nothing();
        GrowArray(index);
        const TVariant& value = c.Arg(1);
        // A text value is stored as it is; any other value goes through ToInt and is stored as its
        // decimal text.
        ScriptArray().Put(index, value.IsString() ? value.StrRef() : IntToStr(value.ToInt()));
        return Nothing();
      },
      {V, V});
  RegisterFunction(
      "AddArray", [](TNativeCall& c) { return TVariant::Int(ScriptArray().Add(Text(c, 0))); }, {V});
  RegisterFunction(
      "ArrayCount", [](TNativeCall&) { return TVariant::Int(ScriptArray().Count()); }, {psNone});
  RegisterProcedure(
      "ArraySort",
      [](TNativeCall&) {
        // Sorts in place with AnsiCompareText, so letter case does not change the order.
        ScriptArray().CustomSort(
            [](const TStringList& l, int a, int b) { return AnsiCompareText(l[a], l[b]); });
        return Nothing();
      },
      {psNone});
  RegisterProcedure(
      "ArrayClear",
      [](TNativeCall&) {
        ScriptArray().Clear();
        return Nothing();
      },
      {psNone});
  RegisterProcedure(
      "ArrayLoadFromFile",
      [](TNativeCall& c) {
        TStringList lines;
        // ArrayLoadFromFile replaces the whole array with the file's lines, while ArrayAddFromFile
        // below appends them; a missing file changes neither.
        if (FileLines(c, lines)) ScriptArray().Assign(lines);
        return Nothing();
      },
      {V});
  RegisterProcedure(
      "ArrayAddFromFile",
      [](TNativeCall& c) {
        TStringList lines;
        if (FileLines(c, lines)) ScriptArray().AddStrings(lines);
        return Nothing();
      },
      {V});

  RegisterFunction(
      "GetID",
      [](TNativeCall& c) {
        TStringList& ids = PageIdList();
        // The suffix is the id list's count before this id is added, and it is shared by all
        // prefixes: "a" then "b" on an empty list give "a0" and "b1".
        std::string id = Text(c, 0) + IntToStr(ids.Count());
        ids.Add(id);
        return TVariant::Str(std::move(id));
      },
      {V});
}
