#pragma once
// The outline that holds a project's topic tree and its hidden twin of record
// numbers: items numbered from 1 in tree order (every item counts, expanded or
// not), each with its text, a data slot, a byte of state bits and its parent.
// It is a model only; the main window draws it.
//
// Finding an item by its text is a hash look-up, so the many look-ups of a
// compilation stay cheap on large projects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/vcl/sysutils.h"

class EOutlineError : public Exception {
  using Exception::Exception;
};

class TOutline;

class TOutlineNode {
 public:
  TOutlineNode() = default;
  // Takes the subtree apart without recursion: outlines read from files may be deep.
  ~TOutlineNode();
  TOutlineNode(const TOutlineNode&) = delete;
  TOutlineNode& operator=(const TOutlineNode&) = delete;

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  // The topic's record number in the topic outline (0 when none was set).
  std::intptr_t Data = 0;
  // State bits painted by the main window (compile, contents, popup, ...).
  std::uint8_t State = 0;
  bool Expanded = false;

  int Index() const;  // 1-based position in tree order
  int Level() const;  // 1 for a top-level item
  TOutlineNode* Parent() const { return parent_; }
  int ParentIndex() const { return parent_ != nullptr ? parent_->Index() : 0; }
  bool HasItems() const { return !children_.empty(); }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TOutlineNode* Child(int i) const { return children_[static_cast<std::size_t>(i)].get(); }
  // Every item of the subtree below this one, in tree order.
  int DescendantCount() const;

 private:
  friend class TOutline;
  TOutline* owner_ = nullptr;
  TOutlineNode* parent_ = nullptr;
  std::string text_;
  std::vector<std::unique_ptr<TOutlineNode>> children_;
  int index_ = 0;
};

class TOutline {
 public:
  TOutline();
  ~TOutline();
  TOutline(const TOutline&) = delete;
  TOutline& operator=(const TOutline&) = delete;

  int ItemCount() const { return count_; }
  // Raises EOutlineError outside 1..ItemCount().
  TOutlineNode* Items(int index) const;
  TOutlineNode* operator[](int index) const { return Items(index); }

  // 0 when nothing is selected. Setting an index outside the items selects none.
  int SelectedItem() const;
  void SetSelectedItem(int index);

  // Separator put between a title and its number to make titles unique.
  char ItemSeparator = '\\';

  // Index of the first item whose text equals `text` (case counts); 0 when none.
  int GetTextItem(std::string_view text) const;
  // Index of the first item whose data slot holds `data`; 0 when none.
  int GetDataItem(std::intptr_t data) const;

  // A new item as the last sibling of item `index` (top level when 0).
  int Add(int index, std::string_view text, std::intptr_t data = 0);
  // A new item as the last child of item `index` (top level when 0).
  int AddChild(int index, std::string_view text, std::intptr_t data = 0);
  inline int AddChildObject(int index, std::string_view text, std::intptr_t data) { return AddChild(index, text, data); }
  // A new item just before item `index`, at its level (appended at top level when 0).
  int Insert(int index, std::string_view text, std::intptr_t data = 0);
  // Removes item `index` with every item below it.
  void Delete(int index);
  // Where MoveItem puts an item relative to its target.
  enum class TMovePlace { LastSibling, LastChild, Before };
  // Moves item `source` with every item below it next to item `target`;
  // returns the moved item's new index, or 0 (nothing moved) when either
  // index is outside the items or the target lies in the moved subtree.
  int MoveItem(int source, int target, TMovePlace place);
  void Clear();

  void FullExpand();
  void FullCollapse();

  // The outline's own text format: one line per item, one tab per level below
  // the first, lines ended with CR LF.
  std::string GetText() const;
  // Replaces the items by the lines of such a text (a line deeper than the
  // one before by more than one level hangs under the deepest open item).
  void SetText(std::string_view text);

  // Grows with every change of the items or their texts, so that a cache
  // built over the outline can tell when it is stale.
  std::uint64_t ChangeCount() const { return changes_; }

  void BeginUpdate() { ++updates_; }
  void EndUpdate();
  int UpdateCount() const { return updates_; }

  // The click event, which callers detach while they rebuild the outline.
  std::function<void()> OnClick;
  // Asked to repaint (state bits or texts changed outside an update).
  std::function<void()> OnRepaint;
  void Repaint() {
    if (updates_ == 0 && OnRepaint) OnRepaint();
  }

 private:
  friend class TOutlineNode;
  void Renumber() const;
  void Unmap(TOutlineNode* node);
  TOutlineNode* NewNode(TOutlineNode* parent, std::size_t at, std::string_view text, std::intptr_t data);
  std::vector<std::unique_ptr<TOutlineNode>>& SiblingsOf(TOutlineNode* node);

  std::vector<std::unique_ptr<TOutlineNode>> roots_;
  mutable std::vector<TOutlineNode*> order_;  // tree order, valid unless dirty_
  mutable bool dirty_ = false;
  // Items by text; a set per text keeps adding and removing constant-time
  // even when many items share one text.
  std::unordered_map<std::string, std::unordered_set<TOutlineNode*>> byText_;
  TOutlineNode* selected_ = nullptr;
  int count_ = 0;
  int updates_ = 0;
  std::uint64_t changes_ = 0;
};
