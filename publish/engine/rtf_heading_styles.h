#pragma once
// The paragraph styles of Word RTF headings, one per outline level.
#include <string>

// The style prefix of a level (0 to 9; any other level gives level 0's).
// Stand-in: the styles name the run's first font (the driver puts Arial
// there) and headings are not numbered.
std::string GetRtfHeadingStyle(int level);
