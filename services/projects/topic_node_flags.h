#pragma once
// The state bits of a topic-outline item, which the main window paints.
#include <cstdint>

// Bits as numbered from 0.
enum : std::uint8_t {
  kNodeBitContents = 1,  // the caller's first flag (in the contents)
  kNodeBitPopup = 2,     // style 2
  kNodeBitFuture = 3,    // the topic's date lies in the future
  kNodeBitVersion = 4,   // the topic's version is above the project's
  kNodeBitCompile = 5,   // the caller's second flag (compiled)
  kNodeBitHeading = 6,   // style 3
};

// Sets the six bits of topic-outline item `index` (the date and version bits
// from the project); the other bits keep their values. Nothing for an index
// below 1 or past the last item.
void SetTopicNodeFlags(int index, bool first, bool popup, bool style3, bool repaint, bool second);
// The same on a store's topic outline (the one above is the active store's).
class TTopicStore;
void SetTopicNodeFlags(TTopicStore& store, int index, bool first, bool popup, bool style3, bool repaint, bool second);
