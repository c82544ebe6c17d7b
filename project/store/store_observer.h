#pragma once
// What the topic store tells the parts that show a project: the panels of the
// main window, the editors and the previews follow the store through this one
// interface instead of being pushed into by it. The store announces once per
// finished edit (see TStoreEditLog), with the kinds of change it made, the
// records it touched and a revision number that grows with every announcement,
// so that a view can tell whether anything changed since it last looked.
#include <cstdint>
#include <string>
#include <vector>

// Kinds of change, as bits: one announcement may carry several.
enum class TStoreChange : std::uint32_t {
  TopicText = 1u << 0,      // the text or properties of topics were written
  TopicsAdded = 1u << 1,    // topics were created, restored or imported
  TopicsRemoved = 1u << 2,  // topics were deleted
  TopicsMoved = 1u << 3,    // topics changed place in the outline
  TopicsRenamed = 1u << 4,  // topics changed title or name
  Outline = 1u << 5,        // the outline changed in a way not said above
  ProjectOpened = 1u << 6,
  ProjectClosed = 1u << 7,
  ProjectSaved = 1u << 8,
};

struct TStoreChanges {
  std::uint32_t Kinds = 0;     // TStoreChange bits
  std::uint64_t Revision = 0;  // the store's revision after this change
  std::vector<int> Records;    // records touched, sorted, each once

  bool Has(TStoreChange kind) const { return (Kinds & static_cast<std::uint32_t>(kind)) != 0; }
  bool Empty() const { return Kinds == 0; }
};

// A view of the store. Called on the main thread after the change is written;
// an observer may add or remove observers (itself included) and start edits of
// its own from here.
class TTopicStoreObserver {
 public:
  virtual ~TTopicStoreObserver() = default;
  virtual void StoreChanged(const TStoreChanges& /*changes*/) {}
  // Something the author must know of went wrong: an edit failed and was
  // undone (nothing changed), or a topic's records were found damaged.
  // `message` says it in French, for the view that shows it.
  virtual void StoreError(const std::string& /*message*/) {}
};
