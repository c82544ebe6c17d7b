#pragma once
// The style-sheet model: one style sheet in memory as an ordered list of
// entries that keeps the author's text close to how it was written. An entry
// is either a rule (one selector and its declarations) or a plain line (a
// comment line, a block at-rule header such as "@media print {", its closing
// "}", or an at-rule statement such as "@import url(a.css);").
//
// Declarations are "name=value" lines: the value is the text after the colon as
// written (leading blanks kept); a repeated name stays distinct through no-break
// spaces (code 160) appended to the stored name, removed when the sheet is
// written; a value may hold several values separated by "|", written as one
// declaration each. A line without "=" (a comment inside a rule, a shorthand
// folded by a save, a name without value) is written as it is.
//
// Loading appends (one entry per selector, repeated selectors kept apart) or
// merges (a selector already present gets the new declarations, the later
// ones winning). Queries substitute the CSS variables ("@name@") into a copy of
// what they read: the references stay in the model and in a plain save.
// Entry lookups compare the whole text without regard to case (ASCII).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/font.h"

// The questions the model asks the author. The user interface implements
// them; until one is installed (SetCssQuestions) every question answers
// "cancelled".
class TCssQuestions {
 public:
  virtual ~TCssQuestions() = default;
  // A class name, when the model has to make one (caption, prompt, in: the
  // proposal, out: the answer); false when cancelled, which keeps the proposal.
  virtual bool AskClassName(const std::string& caption, const std::string& prompt, std::string& text) { return false; }
};
// The installed questions, else the ones that answer "cancelled".
TCssQuestions& CssQuestions();
// Installs the questions (nullptr puts the default back); not owned.
void SetCssQuestions(TCssQuestions* questions);

class THtmlCss {
 public:
  THtmlCss();
  ~THtmlCss();
  THtmlCss(const THtmlCss&) = delete;
  THtmlCss& operator=(const THtmlCss&) = delete;

  // Empties the entries and the value cache; the picture list, the undo
  // snapshots and the variables text stay.
  void Clear();

  // ---------------------------------------------------------------- loading (adds to what is there)
  void AddText(std::string_view css);                   // append mode
  void LoadFromFile(const std::string& path);           // file read as AddText ("" when missing)
  void AppendFromFile(const std::string& path);         // the same
  void MergeText(std::string_view css);                 // merge mode
  void MergeFromFile(const std::string& path);
  // Rebuilds the sheet from its own text, a CR LF and the new text, merged.
  void ReparseWithText(std::string_view css);
  // As ReparseWithText, a selector of the new text getting exactly its new declarations.
  void ReparseWithTextReplacing(std::string_view css);
  void ReparseWithFile(const std::string& path);

  // ---------------------------------------------------------------- writing
  // Entries separated by CR LF: "selector {name:value; name:value}", plain entries as they are.
  std::string GetText() const;
  // Normalises the rules (property names lower-cased, four equal-kind sides of
  // margin, padding and border colour folded into one shorthand), writes the
  // text (variables substituted when asked; folder created, write errors
  // ignored) and refills Images() from the written text.
  void SaveToFile(const std::string& path, bool substitute);
  void SaveToFileThemed(const std::string& path) { SaveToFile(path, true); }
  // The picture files (".gif", ".jp*", ".png") that the last save names in "url(...)".
  const TStringList& Images() const { return images_; }

  // The project's variables ("name=value" lines) used for substitution.
  const std::string& GetVariablesText() const { return variablesText_; }
  void SetVariablesText(const std::string& text);

  // ---------------------------------------------------------------- entries by index (from 0)
  int GetCount() const { return static_cast<int>(entries_.size()); }
  std::string GetRuleText(int index) const;          // "" out of range
  void SetRuleText(int index, const std::string& text);  // undo snapshot first; declarations kept
  bool DeleteRule(int index);                        // undo snapshot first; false out of range
  bool DeleteRuleBySelector(const std::string& selector);
  // "name:value; name:value" of a rule; "" for a plain entry or out of range.
  std::string GetEntryDeclarations(int index) const;
  std::string GetEntryDeclarationsThemed(int index) const;
  // The entry's text and its declarations as parallel lists (a line without
  // "=" as a name with an empty value); lists emptied first.
  void GetEntryLists(int index, TStringList& names, std::string& selector, TStringList& values) const;
  // Replaces a rule's declarations ("name=value", or the bare name for an empty
  // value); index -1 or out of range appends a rule for the trimmed selector.
  // Returns the entry's index, -1 for a plain entry.
  int SetEntryLists(int index, const std::string& selector, const TStringList& values, const TStringList& names);

  // ---------------------------------------------------------------- by selector
  // The trimmed value, variables substituted, from the value cache when asked
  // before. "note" finds ".note" first, then "note".
  std::string GetPropertyValue(const std::string& selector, const std::string& property);
  std::string GetListStyleType(const std::string& selector) { return GetPropertyValue(selector, "list-style-type"); }
  // The picture named by a "url(...)" value of the property; "" otherwise.
  std::string GetListStyleImage(const std::string& selector, const std::string& property);
  // The bullet code of a list rule: its picture, a circle or square glyph,
  // "none", or "" for the default bullet.
  std::string GetListBulletMarkup(const std::string& selector);
  std::string GetRuleDeclarations(const std::string& name) const;
  std::string GetRuleDeclarationsRaw(const std::string& name) const;
  void CopyRule(const std::string& source, const std::string& target);
  // Appends a declaration, a repeated name kept apart; an empty value removes
  // a line holding the bare name.
  void AddDeclaration(const std::string& selector, const std::string& name, const std::string& value);
  // As AddDeclaration, a name already present getting the new value.
  void SetDeclaration(const std::string& selector, const std::string& name, const std::string& value);
  // The name of a class whose rule carries every given "name=value" (and, with
  // `sameCount`, no other line), else of a new class rule made for them (the
  // wanted name, or a "styleN" that the author may rename). "" for no declarations.
  void FindOrAddClass(TStringList* declarations, bool sameCount, std::string& className,
                      const std::string& wantedName);
  // "face,size,colour&background,styles" of a font code for a blank-separated
  // class list; "-,-,-,-" when no class sets anything.
  std::string ClassesToFontParams(const std::string& classes) const;
  bool ApplyClassToFont(const std::string& className, TFont* font) const;
  static int CssFontSizeToPoints(const std::string& size);
  static int CssSizeToPixels(int base, const std::string& size);

  // ---------------------------------------------------------------- undo
  void PushUndo();
  void Undo();
  bool CanUndo() const { return !undo_.empty(); }

 private:
  struct Entry {
    std::string text;
    std::unique_ptr<std::vector<std::string>> decls;  // null for a plain entry
  };
  struct CachedValue {
    std::string value;
    unsigned stamp;
    unsigned themeStamp;  // 0 when the value does not depend on the variables
  };
  enum class Mode { Append, Merge, Replace, Restore };
  struct Item;

  void Parse(std::string_view text, Mode mode);
  void ApplyItems(Entry& entry, const std::vector<Item>& items, Mode mode);
  int AppendEntry(std::string text, bool rule, bool nested = false);
  void RebuildIndex() const;
  int Find(std::string_view text) const;         // first entry of that text; -1 when absent
  int FindTopRule(std::string_view text) const;  // first rule outside blocks; -1 when absent
  Entry* FindRule(std::string_view text);
  const Entry* FindRule(std::string_view text) const;
  const Entry* FindForQuery(const std::string& selector) const;
  std::string RuleKey(const std::string& name) const;
  std::string RenderDeclarations(const Entry& entry, bool themed) const;
  std::string Substituted(const std::string& value) const;
  void PutDeclarationIn(const std::string& selector, const std::string& name, const std::string& value, bool replace);
  void Changed();
  void EntriesChanged();

  std::vector<Entry> entries_;
  TStringList images_;
  std::vector<std::string> undo_;
  std::string variablesText_;

  // First entry of each text, and first rule outside at-rule blocks, keys
  // upper-cased; rebuilt after removals and renames.
  mutable std::unordered_map<std::string, int> firstIndex_;
  mutable std::unordered_map<std::string, int> firstTopRule_;
  mutable bool indexValid_ = true;

  // The value cache: answers are valid while the model is unchanged and, for
  // values that named variables, while the theme is the same.
  std::unordered_map<std::string, CachedValue> cache_;
  unsigned stamp_ = 1;
  std::string themeState_;
  unsigned themeStamp_ = 1;
  std::string keyBuffer_;  // reused by GetPropertyValue
};

// "#RGB" / "#RRGGBB" as "$BBGGRR" (digits as written); another text holding "#"
// as the hash form of its colour; a text without "#" unchanged; "" as black.
std::string CssColorToBgrHex(const std::string& colour);
// The integer of a text, or the default when it is not one.
int StrToIntDefault(const std::string& text, int def);
