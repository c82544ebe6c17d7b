#pragma once
// The compile-state reset, run at the start and at the end of each
// publication, of each preview rendering, of each rendering of a topic to the
// editor or to a picture, and around the pass over generated topics.
//
// For now it saves the tables that scripts changed and frees every table they
// opened. The publication will complete it: it also empties the per-run lists
// (PHP includes, script run counters, bookmarks, keyword results, pictures
// made by scripts) and switches the fixed-zone flag off.
void ResetCompileState();
