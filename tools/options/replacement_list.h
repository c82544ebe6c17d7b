#pragma once
// The replacement list of the typing corrections: pairs of lines, the wrong
// forms separated by ";" on the first, the right form on the second.
#include "platform/vcl/classes.h"

// Stand-in: the project options do not keep the list yet; it is read from
// "vrnbase.rac" in the work folder's "SYSTEM.VRN" by LoadReplacementList
// (empty when the file is missing) and kept for the run.
TStringList& ReplacementList();
void LoadReplacementList();
