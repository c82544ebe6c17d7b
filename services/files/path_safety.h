#pragma once
// Whether a path written below a folder stays in it.
#include <string_view>

// True when `target`, written below `folder`, stays inside it: no ".." or
// root leads out, and no existing part from the folder down to the target
// (the target itself included) is a symbolic link, so a write there cannot
// land elsewhere. The folder itself may be reached through links. Names are
// resolved as the writers resolve them (letter case ignored for what exists).
bool PathStaysInside(std::string_view folder, std::string_view target);
