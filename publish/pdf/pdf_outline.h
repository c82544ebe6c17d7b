#pragma once
// The tree of topics to bookmark in a PDF: the main window shows it as its PDF
// outline control, the PDF publication fills it and the writer turns it into
// the document outline. A plain model here, so that the writer and its tests
// run without widgets; the main window's control mirrors it.
#include <memory>
#include <string>
#include <vector>

class TPdfOutlineNode {
 public:
  explicit TPdfOutlineNode(std::string text, TPdfOutlineNode* parent = nullptr)
      : Text(std::move(text)), parent_(parent) {}

  std::string Text;  // the topic name
  int Tag = 0;       // 777: left out of the outline

  // 1 for a node without parent, 2 for its children, and so on.
  int Level() const;
  TPdfOutlineNode* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TPdfOutlineNode* Child(int i) const { return children_[static_cast<std::size_t>(i)].get(); }
  TPdfOutlineNode* AddChild(std::string text);
  // Removes the child and everything below it.
  void DeleteChild(int i);

 private:
  TPdfOutlineNode* parent_;
  std::vector<std::unique_ptr<TPdfOutlineNode>> children_;
};

class TPdfOutlineTree {
 public:
  TPdfOutlineNode* AddRoot(std::string text);
  void Clear() { roots_.clear(); }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TPdfOutlineNode* Root(int i) const { return roots_[static_cast<std::size_t>(i)].get(); }
  // Every node in tree order: a node, then the nodes below it, then its next sibling.
  std::vector<TPdfOutlineNode*> Items() const;
  // Deletes every node carrying the tag, with the nodes below it.
  void DeleteTagged(int tag);

 private:
  std::vector<std::unique_ptr<TPdfOutlineNode>> roots_;
};
