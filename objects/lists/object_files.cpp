/*
 * Converts attribute values between the program's byte strings and the escaped form stored in list
 * and menu files, and reads and writes trees of "item" elements as TObjectEntry values.
 * ObjectAttribute and SetObjectAttribute pass every value through DecodeObjectValue and
 * EncodeObjectValue, so callers only see plain text. ReadObjectEntries and AppendEntries recurse
 * in step: one element per entry, with its children nested inside it. LoadObjectFile resets the
 * document before reading, and SaveObjectFile creates the folder before writing.
 */
#include "objects/lists/object_files.h"

#include <memory>

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"

// Only '&' and bytes from 0x80 up are changed. A high byte becomes "&#", the decimal code
// kCp1252ToUnicode gives for it, then ";". ASCII bytes pass through as they are.
std::string EncodeObjectValue(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') out += "&amp;";
    else if (byte >= 0x80) out += "&#" + std::to_string(static_cast<unsigned>(kCp1252ToUnicode[byte])) + ";";
    else out += c;
  }
  return out;
}

std::string DecodeObjectValue(const std::string& value) {
  // A value with no '&' cannot hold an escape, so it is returned unchanged without building a
  // copy.
  if (value.find('&') == std::string::npos) return value;
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '&') {
      out += value[i];
      continue;
    }
    if (value.compare(i, 5, "&amp;") == 0) {
      out += '&';
      // Skips the rest of "&amp;"; the loop's ++i then steps past the semicolon.
      i += 4;
      continue;
    }
    // "&#" digits ";" or "&#x" hexadecimal digits ";".
    const bool hex = value.compare(i, 3, "&#x") == 0 || value.compare(i, 3, "&#X") == 0;
    const std::size_t digits = i + (hex ? 3 : 2);
    const std::size_t end = value.find(';', digits);
    int byte = -1;
    // A reference is accepted only with a closing ';' and one to seven digits. The digit limit
    // also keeps std::stoul within range.
    if (value.compare(i, 2, "&#") == 0 && end != std::string::npos && end > digits && end - digits <= 7) {
      const std::string number = value.substr(digits, end - digits);
      if (number.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos)
        byte = UnicodeToCp1252(static_cast<char32_t>(std::stoul(number, nullptr, hex ? 16 : 10)));
    }
    // Anything not decoded, including a result of 0 or below from UnicodeToCp1252, emits only the
    // '&'. The characters after it are then copied one by one, so the text stays as written.
    if (byte <= 0) {
      out += '&';
      continue;
    }
    out += static_cast<char>(byte);
    // Jumps to the ';' so that the loop's increment resumes just after the reference.
    i = end;
  }
  return out;
}

std::string ObjectAttribute(const TxdataNode& node, const std::string& name) {
  return DecodeObjectValue(node.GetAttribute(name));
}

void SetObjectAttribute(TxdataNode& node, const std::string& name, const std::string& value) {
  node.SetAttribute(name, EncodeObjectValue(value));
}

std::vector<TObjectEntry> ReadObjectEntries(const TxdataNode& parent) {
  std::vector<TObjectEntry> entries;
  // Children are indexed from 1 to ChildCount inclusive.
  for (int i = 1; i <= parent.ChildCount(); ++i) {
    const TxdataNode& child = *parent.GetChild(i);
    // The name is compared without regard to case, so "ITEM" also counts as an entry.
    if (!SameText(child.Name(), "item")) continue;
    TObjectEntry entry;
    entry.Caption = ObjectAttribute(child, "caption");
    entry.Link = ObjectAttribute(child, "link");
    entry.Icon = ObjectAttribute(child, "icon");
    entry.Children = ReadObjectEntries(child);
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {
void AppendEntries(TxdataNode& parent, const std::vector<TObjectEntry>& entries) {
  for (const TObjectEntry& entry : entries) {
    auto node = std::make_unique<TxdataNode>();
    node->SetName("item");
    SetObjectAttribute(*node, "caption", entry.Caption);
    SetObjectAttribute(*node, "link", entry.Link);
    SetObjectAttribute(*node, "icon", entry.Icon);
    // Recursion continues on the pointer AddChild returns, because `node` was moved into the
    // parent.
    TxdataNode* added = parent.AddChild(std::move(node));
    AppendEntries(*added, entry.Children);
  }
}
}  // namespace

void WriteObjectEntries(TxdataNode& parent, const std::vector<TObjectEntry>& entries) {
  // Walks backwards so that detaching a child does not shift the indices still to be visited.
  for (int i = parent.ChildCount(); i >= 1; --i)
    if (SameText(parent.GetChild(i)->Name(), "item")) parent.GetChild(i)->Detach();
  AppendEntries(parent, entries);
}

TObjectFileLoad LoadObjectFile(TxdataDocument& document, const std::string& path, const std::string& rootName) {
  // Both the tree and the root attributes are cleared, so nothing from an earlier file survives in
  // any outcome.
  document.Clear();
  document.Attributes().Clear();
  if (!FileExists(path)) {
    document.SetName(rootName);
    return TObjectFileLoad::Created;
  }
  try {
    document.LoadFromFile(path);
  } catch (const ExmlParseException& e) {
    document.Clear();
    document.SetName(rootName);
    throw Exception(MsgObjectFileNotXml() + ExtractFileName(path) + " (" + XmlErrorMessage(e.Code) + ", position " +
                    std::to_string(e.Position) + ")");
  }
  // The root name is compared without regard to case. For WrongRoot the document keeps everything
  // that was read.
  return SameText(document.Name(), rootName) ? TObjectFileLoad::Loaded : TObjectFileLoad::WrongRoot;
}

std::string NotAnObjectFileMessage(const std::string& path) { return Format(MsgNotMenuFile(), path); }

void SaveObjectFile(const TxdataDocument& document, const std::string& path) {
  ForceFolder(ExtractFilePath(path));
  document.SaveToFile(path);
}

void CollectCaptions(const std::vector<TObjectEntry>& entries, std::vector<std::string>& captions) {
  for (const TObjectEntry& e : entries) {
    captions.push_back(e.Caption);
    CollectCaptions(e.Children, captions);
  }
}
