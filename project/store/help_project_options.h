#pragma once
// The project's two options that keep an existing WinHelp project file and an
// existing RTF file instead of building them again. The project file carries
// the first in section 11 and clears both when it cannot read that section;
// the output build step clears each when its file is missing and then reuses
// the kept files instead of writing them again.
extern bool KeepExistingHelpProject;
extern bool KeepExistingRtf;
