/*
 * Rewrites the painted state bits of one topic-outline item from the caller's flags and the store
 * host's date and version checks; the overload without a store uses the active one.
 */
#include "services/projects/topic_node_flags.h"

#include "project/store/store_host.h"
#include "project/store/topic_store.h"

namespace {
// Sets or clears the single bit `bit` and leaves the others untouched.
void Put(std::uint8_t& state, int bit, bool on) {
  if (on)
    state = static_cast<std::uint8_t>(state | (1u << bit));
  else
    state = static_cast<std::uint8_t>(state & ~(1u << bit));
}
}  // namespace

void SetTopicNodeFlags(int index, bool first, bool popup, bool style3, bool repaint, bool second) {
  SetTopicNodeFlags(TopicStore(), index, first, popup, style3, repaint, second);
}

void SetTopicNodeFlags(TTopicStore& store, int index, bool first, bool popup, bool style3, bool repaint,
                       bool second) {
  TOutline& outline = store.IndexRubrique;
  if (index < 1 || index > outline.ItemCount()) return;
  TOutlineNode* node = outline.Items(index);
  // The bits are built on a copy and written back in one assignment.
  std::uint8_t state = node->State;
  Put(state, kNodeBitContents, first);
  Put(state, kNodeBitPopup, popup);
  // Both checks are inverted: the bits are set when the date is not reached and when the version
  // is not included.
  Put(state, kNodeBitFuture, !store.Host().IsTopicDateReached(node->Text()));
  Put(state, kNodeBitVersion, !store.Host().IsTopicVersionIncluded(node->Text()));
  Put(state, kNodeBitCompile, second);
  Put(state, kNodeBitHeading, style3);
  node->State = state;
  // Repainting only on request lets a caller update many items and repaint once.
  if (repaint) outline.Repaint();
}
