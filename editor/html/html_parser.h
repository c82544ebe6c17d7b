#pragma once
// A fast, forgiving HTML tokenizer: it cuts a text into a flat list of tags
// (with their attributes), texts and comments in document order. It builds no
// tree, checks no nesting and knows no element but "script" and "style",
// whose bodies are one text each. Every item is a view (start and length)
// into the parser's own copy of the text, read only when asked, so the
// items stay valid as long as the parser keeps its text.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A piece of the parser's text.
struct THTMLView {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
};

// One attribute: as written (name, "=", value with its quotes), its name, and
// its value without the surrounding quotes.
struct THTMLParam {
  THTMLView Whole;
  THTMLView Name;
  THTMLView Value;
};

enum class THTMLItemKind : std::uint8_t { Text, Comment, Tag };

// A text, a comment (the text between "<!--" and "-->") or a tag (the text
// between "<" and ">", its name, and its attributes).
struct THTMLItem {
  THTMLItemKind Kind = THTMLItemKind::Text;
  THTMLView View;
  THTMLView Name;  // tags only
  std::uint32_t FirstParam = 0;
  std::uint32_t ParamCount = 0;
  bool IsTag() const { return Kind == THTMLItemKind::Tag; }
  bool IsText() const { return Kind == THTMLItemKind::Text; }
};

class THTMLParser {
 public:
  // Told of each fault met: "> not found", "</script> not match",
  // "</style> not match", "key not defined in tag", with the text concerned.
  // Unset, the parser is silent.
  std::function<void(const std::string& message, const std::string& text)> OnError;

  // The text to cut (the parser keeps its own copy); the items go.
  void SetText(std::string text);
  const std::string& Text() const { return text_; }
  // Empties the item list and cuts the text from its start.
  void Parse();
  // Sets the text and parses it.
  void Parse(std::string_view text);
  // Frees every item; the text stays.
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  const THTMLItem& Item(int i) const { return items_[static_cast<std::size_t>(i)]; }
  const std::vector<THTMLItem>& Items() const { return items_; }

  std::string_view View(THTMLView v) const;
  // A text's or a comment's text; a tag's whole text between "<" and ">".
  std::string_view ItemText(const THTMLItem& item) const { return View(item.View); }
  // A tag's name as written, and lower-cased.
  std::string_view RawName(const THTMLItem& tag) const { return View(tag.Name); }
  std::string TagName(const THTMLItem& tag) const;
  std::span<const THTMLParam> Params(const THTMLItem& tag) const;
  // The value of the last attribute of that name (names compared without
  // regard to ASCII case); `found` tells whether there was one.
  std::string_view ParamValue(const THTMLItem& tag, std::string_view name, bool* found = nullptr) const;
  // The name of the last tag added, lower-cased.
  const std::string& LastTagName() const { return lastTag_; }

 private:
  void AddItem(std::size_t open, std::size_t close);
  void CutTag(THTMLItem& tag, std::size_t start, std::size_t end);
  void Fail(const char* message, std::size_t from, std::size_t to);

  std::string text_;
  std::vector<THTMLItem> items_;
  std::vector<THTMLParam> params_;
  std::string lastTag_;
};
