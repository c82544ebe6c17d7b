#pragma once
// The output of the running script and the natives that write it.
//
// ScriptOutput is the text the running script writes: emptied when a run
// starts and handed to the caller as the run's result. Write appends with the
// language's "+": a text is joined; a number is added to an output that reads
// as a number (an output of 12 followed by Write(5) leaves 17) and writes
// nothing otherwise. Scripts turn numbers into text before writing them.
#include <string>

#include "script/engine/script_value.h"

extern std::string ScriptOutput;

// Output + before + v + after, computed with the language's "+"; any failure
// leaves the output as it was. Unassigned and null values write nothing.
void AppendScriptOutput(const TVariant& v, const char* before = "", const char* after = "");

// Registers Write, Writeln, WriteHtml, get_result and set_result (once).
void RegisterOutputNatives();
