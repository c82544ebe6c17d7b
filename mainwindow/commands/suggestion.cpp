/*
 * Keeps one completion entry per trigger character in a vector. AddTrigger builds an entry from
 * copies of its arguments and overwrites any entry with the same trigger in place, so registration
 * order is kept and no trigger appears twice. Find returns the first match found by a linear scan.
 */
#include "mainwindow/commands/suggestion.h"

void TSuggestion::AddTrigger(char trigger, const std::string& closingText, std::function<void()> action,
                             const std::string& actionCaption, const QPixmap& icon, const TStringList& values,
                             const TStringList& items, const std::string& title) {
  TItemSuggest item;
  item.Trigger = trigger;
  item.Title = title;
  item.ClosingText = closingText;
  item.ActionCaption = actionCaption;
  item.Action = std::move(action);
  item.Items.Assign(items);
  item.Values.Assign(values);
  item.Icon = icon;
  for (TItemSuggest& existing : items_) {
    if (existing.Trigger == trigger) {
      existing = std::move(item);
      return;
    }
  }
  items_.push_back(std::move(item));
}

const TItemSuggest* TSuggestion::Find(char trigger) const {
  for (const TItemSuggest& item : items_)
    if (item.Trigger == trigger) return &item;
  return nullptr;
}
