#pragma once
// TSuggestion: the completion lists of a source editor, one per trigger
// character.
// Stand-in: the registry the editors fill (the trigger, its closing text, its
// shown items and the values they insert, its title and icon, an action
// button); no popup opens at the caret when a trigger is typed.
#include <QPixmap>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

class QsciScintilla;

struct TItemSuggest {
  char Trigger = 0;
  std::string Title;
  std::string ClosingText;
  std::string ActionCaption;
  std::function<void()> Action;
  TStringList Items;   // shown
  TStringList Values;  // inserted, same order; empty: the shown item itself
  QPixmap Icon;
};

class TSuggestion {
 public:
  TSuggestion() = default;
  ~TSuggestion() { AttachEditor(nullptr); }
  TSuggestion(const TSuggestion&) = delete;
  TSuggestion& operator=(const TSuggestion&) = delete;

  // Registers the list of a trigger character, replacing the one it had;
  // the lists are copied.
  void AddTrigger(char trigger, const std::string& closingText, std::function<void()> action,
                  const std::string& actionCaption, const QPixmap& icon, const TStringList& values,
                  const TStringList& items, const std::string& title);
  void AttachEditor(QsciScintilla* editor) { editor_ = editor; }
  QsciScintilla* Editor() const { return editor_; }
  // The list of a trigger; nullptr when none is registered.
  const TItemSuggest* Find(char trigger) const;
  int Count() const { return static_cast<int>(items_.size()); }
  // Inserting text into an HTML source: tags are wrapped in raw HTML codes.
  bool HtmlMode = false;

 private:
  std::vector<TItemSuggest> items_;
  QsciScintilla* editor_ = nullptr;
};
