#pragma once
// The table functions of the script language: scripts open tables by name
// through the table registry (TableRegistry()), move through their rows, read
// and change values, add fields and rows, query, sort, and write tables into
// the page as XHTML or topic markup.
//
// Absent tables are created empty on first use; absent fields, rows and query
// results give an empty text, 0 or False. Sorting on a field that the table
// lacks ends the script with a run-time error naming the function. Changes
// mark the table so that it is saved when the run ends; while
// ScriptSideEffects is off, DBSetData, DBAddRow and DBAddField do nothing.

// Registers the functions with the native registry; the script library's
// start-up calls it once, before any script is compiled.
void RegisterTableFunctions();
