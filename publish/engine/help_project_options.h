#pragma once
// The project's two options that keep an existing WinHelp project file and an
// existing RTF file instead of building them again. The project file carries
// the first in section 11 and clears both when it cannot read that section;
// the WinHelp output will read them. Until then nothing else sets them.
extern bool KeepExistingHelpProject;
extern bool KeepExistingRtf;
