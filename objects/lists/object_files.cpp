#include "objects/lists/object_files.h"

#include <memory>

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"

std::string ObjectAttribute(const TxdataNode& node, const std::string& name) {
  const std::string value = node.GetAttribute(name);
  return value.find("&amp;") == std::string::npos ? value : ReplaceAll(value, "&amp;", "&");
}

void SetObjectAttribute(TxdataNode& node, const std::string& name, const std::string& value) {
  node.SetAttribute(name, value.find('&') == std::string::npos ? value : ReplaceAll(value, "&", "&amp;"));
}

std::vector<TObjectEntry> ReadObjectEntries(const TxdataNode& parent) {
  std::vector<TObjectEntry> entries;
  for (int i = 1; i <= parent.ChildCount(); ++i) {
    const TxdataNode& child = *parent.GetChild(i);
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
    TxdataNode* added = parent.AddChild(std::move(node));
    AppendEntries(*added, entry.Children);
  }
}
}  // namespace

void WriteObjectEntries(TxdataNode& parent, const std::vector<TObjectEntry>& entries) {
  for (int i = parent.ChildCount(); i >= 1; --i)
    if (SameText(parent.GetChild(i)->Name(), "item")) parent.GetChild(i)->Detach();
  AppendEntries(parent, entries);
}

TObjectFileLoad LoadObjectFile(TxdataDocument& document, const std::string& path, const std::string& rootName) {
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
