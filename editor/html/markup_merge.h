#pragma once
// What the author changed in the visual editor, put back into the markup as
// it was written.
//
// The page shows a topic's markup only in part (an alias as its expansion, a
// font run as its class, bold and italic, raw tags in the reader's
// spelling...), so the page read back is not the markup it was made of even
// where nobody touched it. The page as loaded and the page as edited are read
// back by the same conversion: where those two readings agree, the author
// changed nothing, and the markup as written is kept there; only the stretch
// that differs takes the page's reading.
#include <string>
#include <string_view>

// `written`: the markup the page was made of; `loaded`: the page read back as
// loaded; `edited`: the page read back now. Returns `written` when the two
// readings are the same, `written` with the changed stretch replaced by the
// page's reading of it otherwise (widened to whole codes, and to the codes
// around it that the page did not give back as written). When the markup and
// the loaded reading are too different to be matched, the edited reading
// whole.
std::string KeepUntouchedMarkup(std::string_view written, std::string_view loaded, std::string_view edited);
