#include "script/engine/script_output.h"

#include <cstring>

#include "script/engine/native_registry.h"

std::string ScriptOutput;

void AppendScriptOutput(const TVariant& v, const char* before, const char* after) {
  if (v.IsUnassigned() || v.IsNull() || v.IsObject()) return;
  try {
    if (v.IsString()) {
      if (ScriptOutput.size() + std::strlen(before) + v.StrRef().size() + std::strlen(after) > ScriptMaxTextLength)
        return;
      // Texts join: appended in place, so long outputs grow in linear time.
      ScriptOutput.append(before).append(v.StrRef()).append(after);
      return;
    }
    // A value that is no text makes the running sum a number: that only
    // succeeds when the text before it reads as a number (never with the
    // opening code of WriteHtml), and fails on any text after it.
    if (*before != 0 || *after != 0) return;
    TVariant sum;
    if (!ParseScriptNumber(ScriptOutput, sum)) return;
    sum.Add(v);
    ScriptOutput = sum.ToString();
  } catch (...) {
    // Writing never fails: the output keeps its text.
  }
}

void RegisterOutputNatives() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterProcedure(
      "Write",
      [](TNativeCall& c) {
        AppendScriptOutput(c.Arg(0));
        return TVariant();
      },
      {psValue});
  RegisterProcedure(
      "Writeln",
      [](TNativeCall& c) {
        AppendScriptOutput(c.Arg(0), "", "\r\n");
        return TVariant();
      },
      {psValue});
  RegisterProcedure(
      "WriteHtml",
      [](TNativeCall& c) {
        AppendScriptOutput(c.Arg(0), "<<WEB($html:+)>>", "<<WEB($html:-)>>");
        return TVariant();
      },
      {psValue});
  RegisterFunction(
      "get_result", [](TNativeCall&) { return TVariant::Str(ScriptOutput); }, {psNone});
  RegisterProcedure(
      "set_result",
      [](TNativeCall& c) {
        ScriptOutput = c.Arg(0).ToString();
        return TVariant();
      },
      {psValue});
}
