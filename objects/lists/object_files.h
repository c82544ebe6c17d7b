#pragma once
// What list files (".lst") and menu files (".mnu") share: the XML document
// they are kept in, their entries ("item" elements nested for sub-lists) and
// the escapes of their attribute values.
//
// Values are written with the XML tree's escapes ("%34%", "%60%", "%62%") and,
// in files written now, "&" as "&amp;" and every character beyond ASCII as a
// character reference ("é" as "&#233;"), so that the file is plain ASCII and
// XML readers take it whatever encoding they assume; older files held a bare
// "&" and Windows-1252 bytes, which read the same.
#include <string>
#include <vector>

#include "project/containers/xml_data.h"

// One entry of a list or a menu with its sub-entries.
struct TObjectEntry {
  std::string Caption;
  std::string Link;
  std::string Icon;
  std::vector<TObjectEntry> Children;
  bool operator==(const TObjectEntry&) const = default;
};

// A value as files written now hold it, and back ("&amp;" and character
// references decoded in one pass; a reference to a character that
// Windows-1252 lacks, or a bare "&", stays as written).
std::string EncodeObjectValue(const std::string& value);
std::string DecodeObjectValue(const std::string& value);

// The value of an attribute of a list or menu element ('' when absent).
std::string ObjectAttribute(const TxdataNode& node, const std::string& name);
// Sets the attribute; an empty value removes it.
void SetObjectAttribute(TxdataNode& node, const std::string& name, const std::string& value);

// The "item" children of the node, recursively (other elements are skipped).
std::vector<TObjectEntry> ReadObjectEntries(const TxdataNode& parent);
// Replaces the "item" children of the node by the entries, each entry's
// sub-entries inside its element; other children stay.
void WriteObjectEntries(TxdataNode& parent, const std::vector<TObjectEntry>& entries);

enum class TObjectFileLoad { Loaded, Created, WrongRoot };
// Reads the file into the document: a missing file gives a new document
// whose root is `rootName` (Created); a root of another name leaves the
// document as read and answers WrongRoot. A file that is not XML (or cut
// short) raises Exception with a French message naming the file and the
// parser's reason; an unreadable file raises EFOpenError.
TObjectFileLoad LoadObjectFile(TxdataDocument& document, const std::string& path, const std::string& rootName);
// The file name, a line break and "N'est pas un fichier de menu !".
std::string NotAnObjectFileMessage(const std::string& path);
// Writes the document to the file (folders made), whole through a temporary file.
void SaveObjectFile(const TxdataDocument& document, const std::string& path);

// The captions of the entries, depth first.
void CollectCaptions(const std::vector<TObjectEntry>& entries, std::vector<std::string>& captions);
