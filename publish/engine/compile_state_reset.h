#pragma once
// The compile-state reset, run at the start and at the end of each
// publication, of each preview rendering, of each rendering of a topic to the
// editor or to a picture, and around the pass over generated topics: empties
// the script library's per-run lists (PHP includes, script run counters,
// bookmarks, keyword results, pictures made by scripts), has script files
// looked at again at their next run, saves the tables that
// scripts changed and frees every table they opened, and switches the
// fixed-zone and global-block flags off.
void ResetCompileState();
