#pragma once
// The lists that the script library's built-ins keep between calls, made at
// start-up (InitScriptLibrary) and kept for the whole run of the program.
//
// The compile-state reset (ResetCompileState) empties the per-run ones: PHP
// includes, run counters, bookmarks, keyword results and pictures made by
// scripts. The bitmap names are emptied when the publication of an output
// begins; the script array only when a script empties it; the component
// parameters are filled by the include routine before each run.
#include "platform/vcl/classes.h"

// The texts of the script array (GetArray, SetArray...).
TStringList& ScriptArray();
// The name=value parameters of the component being run: "_name_" first when
// it was run from a file, values encoded by the parameter codec.
TStringList& ComponentParameters();
// Script name (file name without folder and extension) = number of runs since
// the last compile-state reset.
TStringList& ScriptRunCounters();
// Bookmarks and keywords collected by the outline built-ins.
TStringList& BookmarkList();
TStringList& KeywordResults();
// Lower-cased names of the pictures saved by scripts, prepared again at every
// drawing instead of being taken from the picture cache.
TStringList& ScriptMadeImages();
// Files put in front of the page as PHP includes, in order, each once.
TStringList& PhpIncludes();
// Names already saved by the bitmap binding's SaveToFile.
TStringList& SavedBitmapNames();

// Empties the per-run lists (see above).
void ClearScriptRunLists();
