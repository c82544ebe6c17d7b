#pragma once
// The system's own small XML tree: list and menu files, and the XML that the
// publication reads and builds. A tolerant tree builder, not a validating
// parser: one root element with nested elements, raw attribute tokens and
// text. Element text stays as written (no entity decoding, no escaping on
// output); attribute values carry three escapes of their own.
//
// Positions in the parser count from 1.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/classes.h"

class ExmlParseException : public Exception {
 public:
  ExmlParseException(int code, int position);
  int Code;
  int Position;  // 1-based character where parsing stopped
};

// Parser results besides 0 (success).
inline constexpr int kXmlCloseTagExpected = 1001;
inline constexpr int kXmlOpenTagMissed = 1002;
inline constexpr int kXmlTagExpected = 1003;
// The text ends inside a tag, a comment or a processing instruction.
inline constexpr int kXmlUnexpectedEnd = 1004;
// "<!" that does not open a comment ("<!DOCTYPE", "<![CDATA[" ...).
inline constexpr int kXmlUnsupportedDeclaration = 1005;
// Elements nested deeper than the parser follows.
inline constexpr int kXmlTooDeep = 1006;

// "Close tag expected", "Open tag missed", "Tag expected", or
// "XML parser error #" followed by the code.
std::string XmlErrorMessage(int code);

// Attribute escapes: a double quote, "<" and ">" as "%34%", "%60%", "%62%".
std::string EscapeXmlAttribute(std::string_view value);
std::string UnescapeXmlAttribute(std::string_view value);

class TxdataNode {
 public:
  TxdataNode() = default;
  // Frees every child, last first.
  virtual ~TxdataNode();
  TxdataNode(const TxdataNode&) = delete;
  TxdataNode& operator=(const TxdataNode&) = delete;

  // The nodes that one Parse makes are carved from shared blocks (a large
  // file would otherwise cost one allocation per element); a block is given
  // back when its last node is freed, on whatever thread. Nodes made
  // elsewhere come from the ordinary heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size) noexcept;

  // Reads the whole file and parses it into this node; raises
  // ExmlParseException for a non-zero result, EFOpenError when the file
  // cannot be read. The node keeps what was parsed before an error.
  void LoadFromFile(const std::string& fileName);
  // "<?xml version="1.0" ?>" CR LF, then GetXml; written whole through a
  // temporary file (EFCreateError when it cannot be written).
  void SaveToFile(const std::string& fileName) const;
  // Parses the element that starts at `position` (1-based) into this node;
  // `position` ends just past it. 0 or one of the codes above.
  int Parse(const std::string& text, int& position);

  // Empties the text and inner text and frees the children.
  void Clear();
  void SetName(const std::string& name) { name_ = name; }
  const std::string& Name() const { return name_; }
  // The node's text, trimmed.
  std::string GetText() const { return Trim(text_); }
  // Every text piece between the node's tags, as written.
  const std::string& RawText() const { return text_; }
  // The same pieces with a character 0 at each child's place.
  const std::string& InnerText() const { return hasMarkers_ ? innerText_ : text_; }
  std::string GetXml() const;
  std::string GetInnerXml() const;

  // Takes the child, sets its parent and appends it (and a place marker);
  // returns it.
  TxdataNode* AddChild(std::unique_ptr<TxdataNode> node);
  // AddChild on the node that `path` reaches from here; none (and the node
  // freed) when the path reaches no node.
  TxdataNode* AddChildAt(const std::string& path, std::unique_ptr<TxdataNode> node);
  // Removes the node from its parent's children and hands it over. It keeps
  // its parent link, and the parent keeps its marker, so later children each
  // move one marker earlier when the parent is written.
  std::unique_ptr<TxdataNode> Detach();
  TxdataNode* GetParent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // 1-based; EListError outside 1..ChildCount().
  TxdataNode* GetChild(int index) const;

  // Raw tokens as written in the start tag ("name=value", quotes kept).
  // The list is made on first asking; until then the parser's tokens stay in
  // one string (a file of many elements then costs one allocation per
  // element, not one per attribute). Not for use from two threads at once.
  TStringList& Attributes() { return AttributeList(); }
  const TStringList& Attributes() const { return AttributeList(); }
  // The value of the first token named so (case ignored), trimmed, one pair
  // of double quotes removed, escapes undone; '' when absent.
  std::string GetAttribute(const std::string& name) const;
  // name="escaped value" in place of the token of that name, or appended;
  // an empty value deletes the token.
  void SetAttribute(const std::string& name, const std::string& value);

  // One path step: ":n" the n-th child, "name" the first child of that name
  // (case ignored), "name:n" the n-th child of that name. None when there is
  // no such child; EListError for ":n" beyond the children, EConvertError
  // for a colon followed by something that is not a number.
  TxdataNode* FindChild(const std::string& step) const;
  // A step "name[attribute=value]" ("@" allowed before the attribute): the
  // first child of that name whose attribute has the value, or else whose
  // child of that name has the value as trimmed text. Other steps: FindChild.
  TxdataNode* FindChildWhere(const std::string& step) const;
  // Steps split at "/" (a leading "/" dropped): ".." the parent, "." the node
  // the walk started from, others FindChildWhere. An empty path gives this
  // node; none as soon as a step finds nothing.
  TxdataNode* SelectPath(const std::string& path);

  // Compares the trimmed texts of the named child of both nodes, byte by
  // byte: 1 when this one is greater, -1 when smaller, 0 when equal or when
  // either lacks the child; the sign reversed when `ascending` is false.
  virtual int CompareByChild(const TxdataNode* other, const std::string& childName, bool ascending) const;

 private:
  int ParseAt(const std::string& text, int& p, int depth);
  void AppendXml(std::string& out) const;
  void AppendInnerXml(std::string& out) const;
  TStringList& AttributeList() const;
  // Calls `visit` with each attribute token in order until it returns true.
  template <typename Visit>
  void ForEachToken(Visit visit) const;
  // The raw value of the first token named `name` (see GetAttribute), escapes
  // still in place; false when absent.
  bool RawAttribute(std::string_view name, std::string_view& value) const;

  std::vector<std::unique_ptr<TxdataNode>> children_;
  // The attribute tokens: the list once made, else the start tag's attribute
  // text as written (tokens apart at blanks outside double quotes).
  mutable std::unique_ptr<TStringList> attributes_;
  mutable std::string rawAttributes_;
  std::string name_;
  std::string text_;
  // Until a child is added the inner text is the text itself: a leaf keeps
  // one copy (most nodes of a list or menu file are leaves).
  std::string innerText_;
  bool hasMarkers_ = false;
  TxdataNode* parent_ = nullptr;
};

// A whole document: its root element.
class TxdataDocument : public TxdataNode {};
