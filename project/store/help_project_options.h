#pragma once
// The project's two options that keep an existing WinHelp project file and an
// existing RTF file instead of building them again. The project file carries
// the first in section 11 and clears both when it cannot read that section;
// nothing else sets them, and no WinHelp output reads them.
extern bool KeepExistingHelpProject;
extern bool KeepExistingRtf;
