/*
 * Builds navigation output from menu and list object nodes: JavaScript array scripts for menus and
 * "<<WEB(...)>>" markup for nested HTML lists. Menu entries come either from the node's "item"
 * children or, when its "auto" attribute is "true", from a slice of a topic outline read through
 * the TMenuOutline interface. TMenuWriter collects one text line per array element, joining
 * elements with commas, and MenuScriptText frames them as "var NAME=[ ... ];". A process-wide set
 * records which menu paths were already used until ForgetWrittenMenus clears it. List markup is
 * built recursively with a shared depth counter that sets indentation and nested class names.
 */
#include "publish/engine/menu_list_generators.h"

#include <cctype>
#include <set>

#include "objects/lists/object_files.h"
#include "platform/vcl/sysutils.h"
#include "project/store/picture_list.h"
#include "publish/engine/published_pictures.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/toolbox_project.h"

namespace {

// Outline read live from the toolbox project: every line counts as in contents, a line whose topic
// style is 3 is a heading (no link), and PageFile passes the topic index as line - 1.
class TToolboxMenuOutline : public TMenuOutline {
 public:
  int Count() override { return ToolboxProject().OutlineCount(); }
  int Level(int line) override { return ToolboxProject().OutlineLevel(line); }
  std::string Title(int line) override { return ToolboxProject().OutlineTitle(line); }
  bool InContents(int) override { return true; }
  bool IsHeading(int line) override { return ToolboxProject().TopicStyle(Title(line)) == 3; }
  std::string PageFile(int line) override { return ExtractFileName(GetTopicHtmlFileNameByIndex(line - 1)); }
};

// Single-quoted JavaScript literal, e.g. It's becomes 'It\'s'.
std::string Quoted(const std::string& text) { return "'" + JavaScriptString(text) + "'"; }

class TMenuWriter {
 public:
  TMenuWriter(const std::string& path, TMenuOutline& outline) : folder_(ExtractFilePath(path)), outline_(outline) {}
  std::vector<std::string> Lines;

  void AppendComma() {
    // Sub-entries follow their parent's opening line and each other's
    // closing line: one comma between two elements, never two (a second
    // would leave a hole in the array).
    if (!Lines.empty() && (Lines.back().empty() || Lines.back().back() != ',')) Lines.back() += ',';
  }

  // Writes one "item" node as [icon,caption,link,target,comment]; other node names are skipped. A
  // leaf is one line ending "],"; an item with item children gets an open line, its children (each
  // comma-joined) and a closing "],". A link starting with '.' names a topic and is replaced by
  // that topic's HTML file name; an empty target becomes _self.
  void AddItem(const TxdataNode& item, bool comma) {
    if (!SameText(item.Name(), "item")) return;
    int depth = 0;
    // Counts every ancestor, so items directly under the menu node get one tab.
    for (const TxdataNode* p = item.GetParent(); p != nullptr; p = p->GetParent()) ++depth;
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    const std::string caption = TextToHtmlEntities(ObjectAttribute(item, "caption"));
    const std::string icon = Icon(ObjectAttribute(item, "icon"));
    std::string link = ObjectAttribute(item, "link");
    if (!link.empty() && link[0] == '.') link = ExtractFileName(GetTopicHtmlFileName(link.substr(1)));
    std::string target = ObjectAttribute(item, "target");
    if (target.empty()) target = "_self";
    const std::string comment = ObjectAttribute(item, "comment");
    if (comma) AppendComma();
    const std::string entry = indent + "[" + (icon.empty() ? "null" : Quoted(icon)) + "," + Quoted(caption) + "," +
                              (link.empty() ? "null" : Quoted(link)) + "," + Quoted(target) + "," +
                              (comment.empty() ? "null" : Quoted(comment));
    bool hasItems = false;
    // Only "item" children open a sub-array; other children are ignored.
    for (int i = 1; i <= item.ChildCount(); ++i) hasItems = hasItems || SameText(item.GetChild(i)->Name(), "item");
    if (!hasItems) {
      Lines.push_back(entry + "],");
      return;
    }
    Lines.push_back(entry);
    for (int i = 1; i <= item.ChildCount(); ++i) AddItem(*item.GetChild(i), true);
    Lines.push_back(indent + "],");
  }

  // The entries from line `i` at its level, below `last`; returns the line after them.
  int AddOutline(int i, int last, int limit, bool comma) {
    const int count = outline_.Count();
    if (i > count || i >= last) return i;
    const int level = outline_.Level(i);
    while (i <= count && i < last) {
      const int l = outline_.Level(i);
      if (l < level) break;
      if (l > level || l > limit || !outline_.InContents(i)) {
        ++i;
        continue;
      }
      const std::string indent(static_cast<std::size_t>(l + 1), '\t');
      const bool heading = outline_.IsHeading(i);
      if (comma) AppendComma();
      const std::string entry = indent + "[null," + Quoted(TextToHtmlEntities(outline_.Title(i))) + "," +
                                (heading ? "null" : Quoted(outline_.PageFile(i))) + ",'_self',null";
      // A sub-array opens only when the very next line is deeper and within the limit, so a parent
      // whose children all exceed the limit stays a leaf.
      const bool hasSub = i + 1 <= count && i + 1 < last && outline_.Level(i + 1) > l && outline_.Level(i + 1) <= limit;
      if (!hasSub) {
        Lines.push_back(entry + "],");
        ++i;
        continue;
      }
      Lines.push_back(entry);
      int next = i + 1;
      while (next <= count && next < last && outline_.Level(next) > l) next = AddOutline(next, last, limit, true);
      Lines.push_back(indent + "],");
      i = next;
    }
    return i;
  }

 private:
  // Resolves the icon's image file and its output name, empty when there is none. In HTML Help
  // output "html/" + name is added to the project files once; the file is copied into the menu
  // script's folder when it exists and recorded with AddImageName. Returns the bare file name.
  std::string Icon(const std::string& icon) {
    if (icon.empty()) return {};
    const std::string resolved = FindImageFile(icon);
    const std::string name = ExtractFileName(GetOutputImageName(resolved));
    if (name.empty()) return {};
    if (PublishState().OutputHtmlHelp && HtmlHelpProjectFiles().IndexOf("html/" + name) < 0)
      HtmlHelpProjectFiles().Add("html/" + name);
    if (FileExists(resolved)) CopyFileForced(resolved, folder_ + name);
    AddImageName(resolved);
    return name;
  }

  std::string folder_;
  TMenuOutline& outline_;
};

// An empty value gives no attribute at all, otherwise ` name="escaped value"`.
std::string AttributeText(const std::string& name, const std::string& value) {
  return value.empty() ? std::string() : " " + name + "=\"" + EscapeHtmlAttribute(value) + "\"";
}

// Appends one "item" as "<<WEB(li)>> caption", indented five spaces per depth. A link wraps the
// caption in an MCR code unless the caption already holds "<<" or ">>": '.' jumps to a topic
// through JI, '@' is used as given, anything else goes through EF.
void AddListItem(const TxdataNode& item, int& depth, const std::string& cssList, std::string& markup) {
  if (!SameText(item.Name(), "item")) return;
  std::string caption = ObjectAttribute(item, "caption");
  const std::string link = ObjectAttribute(item, "link");
  if (!link.empty() && caption.find("<<") == std::string::npos && caption.find(">>") == std::string::npos) {
    if (link[0] == '.') caption = "<<MCR(JI(qchPath,`" + link.substr(1) + "'):" + caption + ")>>";
    else if (link[0] == '@') caption = "<<MCR(" + link + ":" + caption + ")>>";
    else caption = "<<MCR(EF(" + link + "):" + caption + ")>>";
  }
  markup += std::string(static_cast<std::size_t>(depth) * 5, ' ') + "<<WEB(li)>> " + caption;
  bool hasItems = false;
  for (int i = 1; i <= item.ChildCount(); ++i) hasItems = hasItems || SameText(item.GetChild(i)->Name(), "item");
  if (!hasItems) {
    markup += "<<WEB(</li>)>>\r\n";
    return;
  }
  // Depth is raised for the children and restored afterwards. The nested class is
  // cssList-(depth+2): for csslist "nav" an item at depth 0 opens <ul class="nav-2">.
  const int before = depth++;
  if (!cssList.empty())
    markup += "<<WEB(<ul class=\"" + EscapeHtmlAttribute(cssList) + "-" + std::to_string(before + 2) + "\">)>>\r\n";
  else
    markup += "<<WEB(ul)>>\r\n";
  for (int i = 1; i <= item.ChildCount(); ++i) AddListItem(*item.GetChild(i), depth, cssList, markup);
  // The nested list closes before the parent's own li.
  markup += "<<WEB(/ul)>><<WEB(</li>)>>";
  depth = before;
}

}  // namespace

namespace {
// Function-local static, created on first use and shared by every call.
std::set<std::string>& WrittenMenus() {
  static std::set<std::string> menus;
  return menus;
}
}  // namespace

// True only the first time an exact, case-sensitive path is seen since the last
// ForgetWrittenMenus.
bool FirstMenuUse(const std::string& menuPath) { return WrittenMenus().insert(menuPath).second; }
void ForgetWrittenMenus() { WrittenMenus().clear(); }

// One shared instance; it holds no data and reads the project on every call.
TMenuOutline& ProjectMenuOutline() {
  static TToolboxMenuOutline outline;
  return outline;
}

void MenuOutlineRange(TMenuOutline& outline, const std::string& title, int& first, int& last) {
  first = last = 0;
  const int count = outline.Count();
  for (int i = 1; i <= count && first == 0; ++i)
    if (outline.Title(i) == title) first = i;
  if (first == 0) return;
  last = first + 1;
  while (last <= count && outline.Level(last) > outline.Level(first)) ++last;
}

// Turns the file name without extension into a JavaScript identifier: characters other than
// letters, digits, '_' and '$' become '_', and an empty or digit-led name gets a leading '_'.
// "2-menu.js" gives "_2_menu".
std::string MenuArrayName(const std::string& menuFile) {
  std::string name = ChangeFileExt(ExtractFileName(menuFile), "");
  for (char& c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '$') c = '_';
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0) name = "_" + name;
  return name;
}

// Escapes text for a single- or double-quoted literal; "</" becomes "<\/" so the text cannot end a
// surrounding script element, and other control characters below 32 become \xHH.
std::string JavaScriptString(const std::string& text) {
  std::string r;
  r.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '\'': r += "\\'"; break;
      case '"': r += "\\\""; break;
      case '\r': r += "\\r"; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      case '<': r += (i + 1 < text.size() && text[i + 1] == '/') ? "<\\" : "<"; break;
      default:
        if (static_cast<unsigned char>(c) < 32) {
          static const char* hex = "0123456789abcdef";
          r += "\\x";
          r += hex[(c >> 4) & 15];
          r += hex[c & 15];
        } else {
          r += c;
        }
    }
  }
  return r;
}

// Lists the item children unless "auto" is "true"; then outline lines [first, last) are listed
// down to absolute level max + 1. When a run stops at a line shallower than its first, the loop
// restarts there; the guard advances one line if nothing was consumed.
std::string MenuScriptText(const TxdataNode& menu, int first, int last, const std::string& path,
                           const std::string& menuFile, TMenuOutline& outline) {
  TMenuWriter w(path, outline);
  w.Lines.push_back("var " + MenuArrayName(menuFile) + "=");
  w.Lines.push_back("[");
  if (ObjectAttribute(menu, "auto") != "true") {
    for (int i = 1; i <= menu.ChildCount(); ++i) w.AddItem(*menu.GetChild(i), false);
  } else {
    // A depth that is not a number lists nothing.
    int max = 0;
    if (TryStrToInt(Trim(ObjectAttribute(menu, "max")), max) && max > 0) {
      int i = first;
      while (i < last && i <= outline.Count()) {
        const int next = w.AddOutline(i, last, max + 1, false);
        i = next > i ? next : i + 1;
      }
    }
  }
  w.Lines.push_back("];");
  std::string text;
  for (const std::string& line : w.Lines) text += line + "\r\n";
  return text;
}

void WriteMenuScript(const TxdataNode& menu, int first, int last, const std::string& path,
                     const std::string& menuFile, TMenuOutline& outline) {
  // The folder is created first so the write has a place to go.
  ForceFolder(ExtractFilePath(path));
  WriteTextFile(path, MenuScriptText(menu, first, last, path, menuFile, outline));
}

void WriteMenuScript(const TxdataNode& menu, int first, int last, const std::string& path,
                     const std::string& menuFile) {
  WriteMenuScript(menu, first, last, path, menuFile, ProjectMenuOutline());
}

// Any "typelist" other than "ol" gives "ul"; "start" is written only for ol and only when it
// parses as an integer. With "div" set to "true" the list is wrapped in a div, and "csslist" also
// names the nested lists' classes.
std::string ListToMarkup(const TxdataNode& list, const std::string& listFile) {
  (void)listFile;
  int depth = 0;
  std::string type = ObjectAttribute(list, "typelist");
  if (type != "ol") type = "ul";
  std::string attributes = AttributeText("id", ObjectAttribute(list, "idlist")) +
                           AttributeText("class", ObjectAttribute(list, "csslist"));
  if (type == "ol") {
    int start = 0;
    if (TryStrToInt(Trim(ObjectAttribute(list, "start")), start)) attributes += " start=\"" + std::to_string(start) + "\"";
  }
  std::string markup;
  const bool div = ObjectAttribute(list, "div") == "true";
  if (div)
    markup += "<<WEB(<div" + AttributeText("id", ObjectAttribute(list, "iddiv")) +
              AttributeText("class", ObjectAttribute(list, "cssdiv")) + ">)>>";
  markup += "<<WEB(" + type + attributes + ")>>\r\n";
  const std::string cssList = ObjectAttribute(list, "csslist");
  for (int i = 1; i <= list.ChildCount(); ++i) AddListItem(*list.GetChild(i), depth, cssList, markup);
  markup += "<<WEB(/" + type + ")>>";
  if (div) markup += "<<WEB(</div>)>>";
  return markup;
}
