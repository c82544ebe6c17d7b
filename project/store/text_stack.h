#pragma once
// A stack of saved texts: a build pushes the current text before it replaces
// it and pops it back afterwards.
#include <memory>
#include <string>
#include <vector>

struct TIOTexteItem {
  std::string Text;
};

class TIOTexte {
 public:
  void Push(const std::string& text) { items_.push_back(std::make_unique<TIOTexteItem>(TIOTexteItem{text})); }
  // The last text pushed, removed from the stack; empty when the stack is.
  std::string Pop() {
    if (items_.empty()) return std::string();
    std::string text = std::move(items_.back()->Text);
    items_.pop_back();
    return text;
  }
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TIOTexteItem>> items_;
};
