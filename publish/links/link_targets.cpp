/*
 * Turns link targets (topic titles, "topic>bookmark", "project^topic", files, URLs, javascript:
 * texts and WinHelp macros) into hrefs and link elements for web and HTML Help output. Every
 * question about the project goes through the TLinkProject that LinkProject returns: an installed
 * one, else a default whose methods read the open project and fall back to empty or default values
 * when none is open. GetHtmlLinkTarget converts a macro and leaves the target topic and a file
 * flag in the shared TLinkState, and AddTextLinkPieces reads and clears them, so for one link the
 * conversion comes first. The piece builders replace the compile state's fragment list and may add
 * popup anchors, onload handlers and HTML Help project files to the engine's lists. Whether each
 * topic has its own page or all topics share one page is decided on each call from the publish
 * state.
 */
#include "publish/links/link_targets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/vcl/sysutils.h"
#include "project/object/project_publication.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/published_pictures.h"
#include "publish/pages/page_frame.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/projects/project_routines.h"
#include "services/publication_state/publish_state.h"
#include "services/text/param_codec.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/toolbox_project.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/winhelp_macros.h"
#include "topic/markup/topic_context.h"

namespace {

// A project counts as open only when it has a project file, so every accessor below falls back to
// its default instead of reading an unsaved project.
TkaskVrProject* OpenProject() { return VrProject() && !VrProject()->ProjectFile.empty() ? VrProject() : nullptr; }

// Reads the application ini in the section named after the project; with no open project or no
// ini, the default is returned unchanged.
std::string AppIniString(const std::string& key, const std::string& def) {
  TkaskVrProject* p = OpenProject();
  return p && p->AppIni ? p->AppIni->ReadString(p->GetProjectName(), key, def) : def;
}

// The low byte of the value becomes the first pair, so a BGR colour comes out as RRGGBB: 0x123456
// gives "563412". Only the low three bytes are used.
std::string ColourHex(long colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
  return text;
}

// A function-local static, so SetLinkProject can swap the answering project without any
// order-of-initialisation concern; null means the default one.
TLinkProject*& Installed() {
  static TLinkProject* project = nullptr;
  return project;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Each topic gets its own page when a page root is set, pages are named by topic or the output is
// HTML Help; otherwise all topics share the single page.
bool PageNaming() {
  const TPublishState& s = PublishState();
  return !s.PageRoot.empty() || s.PagesByName || s.OutputHtmlHelp;
}

// The single page of a run without page naming.
std::string SinglePage() {
  // A start page of "C:/out/Help" gives "help.htm"; an empty, "." or ".." name falls back to the
  // project name.
  std::string start = ExtractFileName(PublishState().StartPage);
  if (start.empty() || start == "." || start == "..") start = LinkProject().ProjectName();
  return LowerCase(start) + ".htm";
}

std::string CurrentTopic() { return ActiveCompileState().Topic.Title; }

// "project^topic": the project, else empty.
bool SplitOtherProject(const std::string& target, std::string& project, std::string& topic) {
  // A caret at position 0 has no project part, so "^Intro" stays a plain target; "Sales^Prices"
  // gives "Sales" and "Prices".
  const std::size_t caret = target.find('^');
  if (caret == std::string::npos || caret == 0) return false;
  project = target.substr(0, caret);
  topic = target.substr(caret + 1);
  return true;
}

std::string OtherProjectHref(const std::string& project, const std::string& topic) {
  // A bookmark is the text after the first ">" of the topic part.
  const std::string page = LinkProject().OtherProjectPage(project, topic);
  const std::size_t gt = topic.find('>');
  const std::string bookmark = gt == std::string::npos ? std::string() : topic.substr(gt + 1);
  // When the other project's page is not its single "<project>.htm" page, the topic has a page of
  // its own, so only a bookmark needs a fragment.
  if (page != LowerCase(project) + ".htm")
    return bookmark.empty() ? page : page + "#" + MakeContextId(bookmark);
  // On the other project's single page the topic is reached by its anchor id, or by the bookmark's
  // id when one is given.
  return page + "#" + (bookmark.empty() ? TopicAnchorId(topic) : MakeContextId(bookmark));
}

// The popup anchor: id, entry in the popup anchor list and the two handlers.
std::string PopupAnchor(const std::string& baseName, const std::string& className) {
  TLinkProject& project = LinkProject();
  std::vector<std::string>& anchors = EngineLists().PopupAnchors;
  const std::string name = MakeAnchorName(baseName);
  // The suffix is the list's size before the push, so each id is distinct within the run's popup
  // anchor list.
  const std::string id = name + IntToStr(static_cast<int>(anchors.size()));
  anchors.push_back(id);
  // The handlers are bound by id through the page's onload list, so the anchor itself carries no
  // script; its href "#" leads nowhere and the click handler returns false.
  PageOnLoadList().Add(id, "mouseout", "ac_unpopulatePanel()");
  PageOnLoadList().Add(id, "click",
                       "ac_populatePanel(document.all||document.layers?event:null,'document.all[\\'tooltip\\']',"
                       "'document.layers[\\'tooltip\\']'," +
                           name + ",'" + project.PopupColour() + "','" + project.PopupBorderColour() + "','" +
                           IntToStr(project.PopupBorderWidth()) + "',null,null,null); return false");
  const std::string cls = className.empty() ? std::string("popup") : "popup " + EscapeHtmlAttribute(className);
  return "<a class=\"" + cls + "\" id=\"" + id + "\" href=\"#\">";
}

// Cuts at the first dot, so "help.topic.js" gives "help".
std::string BaseName(const std::string& file) {
  const std::string name = ExtractFileName(file);
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// ---- the open project's answers
std::string TLinkProject::ProjectName() { return OpenProject() ? OpenProject()->GetProjectName() : std::string(); }
bool TLinkProject::TopicExists(const std::string& title) { return GetTopicRecord(title) >= 0; }
int TLinkProject::TopicStyle(const std::string& title) { return GetTopicStyle(title); }
bool TLinkProject::IsPublished(const std::string& title) { return ProjectPublication().IsPublishedTopic(title); }
int TLinkProject::TopicWindow(const std::string& title) { return GetTopicWindowIndex(title); }
TLinkWindow TLinkProject::Window(int slot) {
  TLinkWindow w;
  // A slot outside 0 to kWindowSlots-1 gives a window with an empty name and zero geometry.
  if (slot < 0 || slot >= kWindowSlots) return w;
  const TRecordFenetres& f = ProjectData().Windows;
  const auto i = static_cast<std::size_t>(slot);
  w.Name = f.Names[i];
  w.Width = f.Width[i];
  w.Height = f.Height[i];
  w.Left = f.X[i];
  w.Top = f.Y[i];
  return w;
}
int TLinkProject::WindowIndex(const std::string& name) { return GetWindowIndex(name); }
std::string TLinkProject::AccessKey(const std::string& title) {
  TkaskVrProject* p = OpenProject();
  TIniFile32* ini = p ? p->GetTopicPropertiesIni() : nullptr;
  return ini ? Trim(ini->ReadString("accesskey", title, "")) : std::string();
}
std::string TLinkProject::TopicPage(const std::string& title) {
  const int number = GetTopicNumber(title);
  // A topic with no number is not in the outline and has no page; callers then try other readings
  // of the target.
  if (number < 0) return {};
  // The name the page writer gives the page (publish/pages): the outline's
  // page name, made safe, with the topic's page extension in web output.
  const std::string page = LowerCase(SafeFileNamePart(ExtractFileName(GetTopicHtmlFileNameByIndex(number))));
  // HTML Help pages keep the outline name as it is; only web output applies the topic's own page
  // extension, read from the "_FILEEXT_" property when a project is open.
  if (page.empty() || PublishState().OutputHtmlHelp) return page;
  const std::string extension = OpenProject() ? ReadObjectProperty(title, "_FILEEXT_") : std::string();
  return ExtractFileName(GetTopicPageFileName(page, extension));
}
std::string TLinkProject::OtherProjectPage(const std::string& project, const std::string& reference) {
  return GetOtherProjectTopicFileName(project, reference);
}
std::string TLinkProject::UrlBase(const std::string& project) {
  return OpenProject() ? OpenProject()->GetUrlBase(project) : std::string();
}
std::string TLinkProject::DisplayTitle(const std::string& titleOrFile) { return GetTopicDisplayTitle(titleOrFile); }
std::string TLinkProject::ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle) {
  return DefaultTopicContext().ConvertMacroToLink(macro, holdingTitle);
}
bool TLinkProject::MacroOpensFile() { return MacroLinkState().ExternalFile; }
std::string TLinkProject::CopyMediaFile(const std::string& file) {
  TkaskVrProject* p = OpenProject();
  const std::string name = SafeFileNamePart(ExtractFileName(NormalizeSeparators(file)));
  // The returned href is the safe file name whether or not the copy happens: with no project, no
  // name or no source file in the project folder nothing is copied.
  if (!p || name.empty()) return name;
  const std::string source = p->ProjectFolder + name;
  if (!FileExists(source)) return name;
  // The copy goes under the run's output root, or the project folder when no root is set, in
  // "HTMLHELP/html/" for HTML Help and "HTML/" otherwise.
  const std::string root = RunOutputRoot().empty() ? p->ProjectFolder : RunOutputRoot();
  CopyFileForced(source, root + (PublishState().OutputHtmlHelp ? "HTMLHELP/html/" : "HTML/") + name);
  return name;
}
// The defaults apply when the ini has no value or a value that is not a number; the values are BGR
// colours turned into RRGGBB by ColourHex.
std::string TLinkProject::PopupColour() { return ColourHex(StrToIntDef(AppIniString("Popup Color", "11599871"), 0xB0FFFF)); }
std::string TLinkProject::PopupBorderColour() { return ColourHex(StrToIntDef(AppIniString("Popup Border Color", "0"), 0)); }
int TLinkProject::PopupBorderWidth() { return StrToIntDef(AppIniString("Popup Border", "1"), 1); }
// Looks for the script name in the page head text, so a thickbox reference anywhere in the head
// turns it on.
bool TLinkProject::UsesThickbox() { return PageHeadText.find("thickbox.js") != std::string::npos; }
std::string TLinkProject::PageLanguage() {
  const std::string& language = PublishState().RunLanguage;
  // An empty run language gives "fr".
  return language.empty() ? std::string("fr") : language;
}

TLinkProject& LinkProject() {
  static TLinkProject open;
  // Falls back to a static default instance whose methods query the open project.
  return Installed() ? *Installed() : open;
}
void SetLinkProject(TLinkProject* project) { Installed() = project; }

TLinkState& LinkState() {
  static TLinkState state;
  return state;
}
void ResetLinkState() { LinkState() = TLinkState(); }

// The anchor id of a topic is its anchor name in upper case, so links and the single page's
// anchors use one spelling.
std::string TopicAnchorId(const std::string& name) { return UpperCase(MakeAnchorName(name)); }

std::string LinkColourHex(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return {};
  // "$" and one to eight hex digits is a BGR value: "$FF" gives "FF0000". Anything else after "$"
  // gives an empty colour.
  if (t[0] == '$') {
    const std::string digits = t.substr(1);
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
      return {};
    return ColourHex(static_cast<long>(std::stoul(digits, nullptr, 16)));
  }
  // Otherwise only one to four decimal digits count, taken as a palette index of the topic
  // context.
  if (!std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) || t.size() > 4) return {};
  return ColourHex(DefaultTopicContext().PaletteIndexToColor(std::stoi(t)));
}

std::string EmphasiseAccessKey(const std::string& caption, const std::string& key) {
  if (key.empty()) return caption;
  // Both cases of the key's first letter are matched; the shown letter is upper case only when the
  // caption holds it in upper case somewhere.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  const bool captionHasUpper = caption.find(upper) != std::string::npos;
  // "File info" with key "f" gives "<em>F</em>ile in<em>F</em>o", while "Open file" gives "Open
  // <em>f</em>ile".
  const char shown = captionHasUpper ? upper : key[0];
  std::string out;
  out.reserve(caption.size() + 16);
  bool inTag = false;
  for (const char c : caption) {
    // Markup of a converted caption keeps its tags whole.
    if (c == '<') inTag = true;
    if (!inTag && (c == lower || c == upper)) {
      out += "<em>";
      out += shown;
      out += "</em>";
    } else {
      out += c;
    }
    if (c == '>') inTag = false;
  }
  return out;
}

std::string GetTopicHref(const std::string& target) {
  TLinkProject& project = LinkProject();
  const TPublishState& s = PublishState();
  // A javascript: text anywhere in the target is returned as it is, ahead of every other reading.
  if (target.find("javascript:") != std::string::npos) return target;
  // A macro naming a media file is linked by the copied file's name beside the pages.
  if (const std::string media = GetMacroMediaFile(target); !media.empty()) return project.CopyMediaFile(media);
  std::string other, topic;
  if (SplitOtherProject(target, other, topic)) {
    // The access key of the other project's topic is left in the link state for AddTextLinkPieces
    // to consume.
    LinkState().AccessKey = project.AccessKey(topic.substr(0, topic.find('>')));
    std::string href = OtherProjectHref(other, topic);
    const std::string page = project.OtherProjectPage(other, topic);
    // In HTML Help a page of another compiled file is reached through its .chm; the current
    // project's own pages and another project's single page keep the plain href.
    if (s.OutputHtmlHelp && page != LowerCase(other) + ".htm" && LowerCase(other) != LowerCase(project.ProjectName()))
      href = "mk:@MSITStore:" + other + ".chm::/html/" + href;
    return href;
  }
  if (PageNaming()) {
    // With NoIndexPage set there is no glossary page and the href is empty.
    if (target == "_GLOSSARY_") return s.NoIndexPage ? std::string() : std::string("glossary.htm");
    // A title may hold ">": a topic of that whole title is no "topic>bookmark".
    const std::size_t gt = target.find('>');
    // A whole title holding ">" that is a topic with a page wins over the bookmark reading.
    if (gt != std::string::npos && project.TopicExists(target))
      if (std::string page = project.TopicPage(target); !page.empty()) return page;
    if (gt != std::string::npos) {
      // "Intro>step1" gives Intro's href, a "#" when it has none, then the context id of "step1",
      // so "intro.htm#" followed by that id.
      std::string href = GetTopicHref(target.substr(0, gt));
      if (href.find('#') == std::string::npos) href += "#";
      return href + MakeContextId(target.substr(gt + 1));
    }
    if (std::string page = project.TopicPage(target); !page.empty()) return page;
    if (target.find('.') == std::string::npos) {
      // A bookmark of the topic being written.
      const std::string current = CurrentTopic();
      // A bookmark of the current topic, or any bookmark when no topic is being written, is a bare
      // fragment; otherwise the current topic's page without its fragment is used.
      std::string href = target == current || current.empty() ? std::string() : GetTopicHref(current);
      return href.substr(0, href.find('#')) + "#" + MakeContextId(target);
    }
    // A name with a dot that is no page is taken as a file and linked as written.
    return target;
  }
  // Without page naming every topic is an anchor on the one page from SinglePage.
  if (target == "_GLOSSARY_") return SinglePage() + "#GLOSSARY";
  const std::size_t gt = target.find('>');
  // A bookmark that is not a whole title leads to its context id on the single page, without the
  // topic part.
  if (gt != std::string::npos && !project.TopicExists(target))
    return SinglePage() + "#" + MakeContextId(target.substr(gt + 1));
  // A dotted name that is not a topic title is a file; any other name becomes the topic's anchor
  // on the single page.
  if (target.find('.') != std::string::npos && !project.TopicExists(target)) return target;
  return SinglePage() + "#" + TopicAnchorId(target);
}

std::string GetHtmlLinkTarget(const std::string& macro) {
  TLinkState& link = LinkState();
  // Cleared first, so a link that is not a file conversion never passes an earlier file flag on.
  link.FileLink = false;
  if (macro.find("javascript:") != std::string::npos || macro.find("mk:@MSITStore") != std::string::npos) {
    link.TargetTopic = CurrentTopic();
    // An "EF(" wrapping a compiled-help address loses its first three and its last character,
    // leaving the bare mk: address.
    if (StartsWith(macro, "EF(mk:@MSITStore")) return macro.substr(3, macro.size() - 4);
    return macro;
  }
  const std::string converted = LinkProject().ConvertMacroToLink(macro, CurrentTopic());
  // The converted target is kept for AddTextLinkPieces, which reads it for the title and for
  // another-project prefixes and then clears it.
  link.TargetTopic = converted;
  link.FileLink = !converted.empty() && LinkProject().MacroOpensFile();
  std::string href;
  // A macro that holds a URL scheme keeps its converted text as the href; other targets go through
  // the page naming of GetTopicHref. An empty result gives "#".
  if (!converted.empty()) href = FindUrlScheme(macro) > 0 ? converted : GetTopicHref(converted);
  return href.empty() ? std::string("#") : href;
}

void AddImageLinkPieces(TCompileState& state, const std::string& pictureAttributes, const std::string& target,
                        const std::string& extra) {
  TLinkProject& project = LinkProject();
  const TPublishState& s = PublishState();
  state.Fragments.clear();
  std::string attributes = pictureAttributes;
  // A bare file name becomes a src attribute so the img element is always built from attributes.
  if (attributes.find("src=\"") == std::string::npos) attributes = "src=\"" + EscapeHtmlAttribute(attributes) + "\"";
  std::string goal = target;
  // With popups shown, a popup topic (style 2) is linked through its ".js" script, which the href
  // test below turns into a popup anchor.
  if (!goal.empty() && s.ShowPopups && project.TopicStyle(goal) == 2) goal += ".js";
  if (s.OutputHtmlHelp) {
    // The compiled help holds only the files its project lists.
    const std::size_t src = attributes.find("src=\"");
    const std::string file = src == std::string::npos ? std::string()
                                                      : attributes.substr(src + 5, attributes.find('"', src + 5) - src - 5);
    const std::string name = ExtractFileName(NormalizeSeparators(file));
    // The file is added once, as "html/" and its name.
    if (!name.empty() && HtmlHelpProjectFiles().IndexOf("html/" + name) < 0) HtmlHelpProjectFiles().Add("html/" + name);
  }
  // The whole attribute text is lower-cased, its values included.
  const std::string img = "<img " + LowerCase(attributes) + (extra.empty() ? "" : " " + extra) + " />";
  if (goal.empty()) {
    state.Fragments.push_back(img);
    return;
  }
  std::string onclick, href;
  if (const std::size_t js = goal.find("javascript:"); js != std::string::npos) {
    // The 11 characters of "javascript:" are skipped and the rest goes into onclick; the href "#"
    // with result=false keeps the link in place.
    onclick = "onclick=\"" + EscapeHtmlAttribute(goal.substr(js + 11)) + ";result=false;\" ";
    href = "#";
  } else {
    href = GetTopicHref(goal);
  }
  // The fragments end as opening tag, img and "</a>", in that order.
  if (goal == "_GLOSSARY_" && !s.NoIndexPage) state.Fragments.push_back("<a href=\"glossary.htm\">");
  else if (href.find(".js") == std::string::npos) state.Fragments.push_back("<a " + onclick + "href=\"" + EscapeHtmlAttribute(href) + "\">");
  else state.Fragments.push_back(PopupAnchor(BaseName(href), {}));
  state.Fragments.push_back(img);
  state.Fragments.push_back("</a>");
}

namespace {

// The parts of a caption split at "^": the text shown, and either a frame name with a class or a
// list of colours.
struct TCaptionParts {
  std::string Text, Frame, Class;
  std::vector<std::string> Colours;  // RRGGBB: normal, hover, [normal bg, hover bg]
};

TCaptionParts SplitCaption(const std::string& caption, bool isMarkup) {
  TCaptionParts parts;
  // In converted markup a "^" may belong to the markup: only the last ones count.
  const std::size_t caret = isMarkup ? caption.rfind('>') : 0;
  const std::size_t first = caption.find('^', caret == std::string::npos ? 0 : caret);
  parts.Text = caption.substr(0, first);
  if (first == std::string::npos) return parts;
  std::vector<std::string> items;
  std::size_t pos = first + 1;
  for (;;) {
    const std::size_t next = caption.find('^', pos);
    items.push_back(caption.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  const std::string& head = items[0];
  // A first item starting with a digit or "$" makes the items colours: "Next^$FF^$FF00" gives
  // "FF0000" and "00FF00". At most four are read.
  if (!head.empty() && (std::isdigit(static_cast<unsigned char>(head[0])) != 0 || head[0] == '$')) {
    for (std::size_t i = 0; i < items.size() && i < 4; ++i) parts.Colours.push_back(LinkColourHex(items[i]));
    // Colours are kept only when the first two are valid; three colours, or four with an empty
    // background, are cut back to the two foreground ones.
    if (parts.Colours.size() < 2 || parts.Colours[0].empty() || parts.Colours[1].empty()) parts.Colours.clear();
    if (parts.Colours.size() == 3 || (parts.Colours.size() == 4 && (parts.Colours[2].empty() || parts.Colours[3].empty())))
      parts.Colours.resize(2);
    return parts;
  }
  // Otherwise "Next^main¨nav" gives frame "main" and class "nav"; without the mark the whole item
  // is the frame.
  const std::size_t mark = head.find('\xA8');
  parts.Frame = Trim(head.substr(0, mark));
  if (mark != std::string::npos) parts.Class = Trim(head.substr(mark + 1));
  return parts;
}

}  // namespace

std::string GlyphBullet(const std::string& glyph) {
  // "DLL|number" or "DLL|#number"; "|" alone is none. Only the system's own
  // glyph set has pictures for the web.
  const std::size_t bar = glyph.find('|');
  if (bar == std::string::npos) return {};
  // The glyph set name ends at its first dot when that comes before the bar, so "tebrix.dll|#12"
  // gives "tebrix", compared without case.
  const std::string dll = Trim(glyph.substr(0, glyph.find('.') < bar ? glyph.find('.') : bar));
  std::string digits = Trim(glyph.substr(bar + 1));
  if (!digits.empty() && digits[0] == '#') digits.erase(0, 1);
  const int number = StrToIntDef(digits, 0);
  // Numbers outside 1 to 2999, or not numbers, give no bullet.
  if (!SameText(dll, "TEBRIX") || number < 1 || number > 2999) return {};
  // The picture is copied only when a toolbox project folder is set; the img element is returned
  // either way.
  if (!ToolboxProject().ProjectFolder().empty()) CopyBulletImage(ToolboxProject().WorkFolder() + "IMAGES.VRN/GIF/", number);
  return "<img src=\"" + EscapeHtmlAttribute(GetBulletImageName(number)) + "\" alt=\"\" />";
}

void AddTextLinkPieces(TCompileState& state, bool bracketed, const std::string& caption, const std::string& target,
                       const std::string& glyph, bool captionIsMarkup) {
  TLinkProject& project = LinkProject();
  TLinkState& link = LinkState();
  // The target topic belongs to this link: a later link sets its own.
  struct TConsumed {
    // Clearing in the destructor covers every return below, so the target topic never outlives
    // this link.
    TLinkState& State;
    ~TConsumed() { State.TargetTopic.clear(); }
  } consumed{link};
  const TPublishState& s = PublishState();
  std::string goal = target;
  std::string other, otherTopic;
  // When the last conversion led into another project, a relative goal is prefixed with that
  // project's compiled-help path or its web address base.
  if (SplitOtherProject(link.TargetTopic, other, otherTopic) && goal.find("mk:@MSITStore") == std::string::npos &&
      FindUrlScheme(goal) == 0)
    goal = (s.OutputHtmlHelp ? "mk:@MSITStore:" + other + ".chm::/html/" : project.UrlBase(other)) + goal;
  // "window>href" names a WinHelp window.
  int window = 0;
  // The part before ">" counts as a window only when it names a slot above 0, the main window;
  // otherwise the goal stays whole.
  if (const std::size_t gt = goal.find('>'); gt != std::string::npos && gt > 0 && FindUrlScheme(goal) == 0 &&
                                             goal.find('^') == std::string::npos) {
    const int slot = project.WindowIndex(goal.substr(0, gt));
    if (slot > 0) {
      window = slot;
      goal = goal.substr(gt + 1);
    }
  }
  const std::string open = bracketed ? "[" : "";
  const std::string close = bracketed ? "]" : "";
  state.Fragments.clear();
  const std::string bullet = GlyphBullet(glyph);

  const TCaptionParts parts = SplitCaption(caption, captionIsMarkup);
  // The access key is taken and cleared at once, so it applies to this link only.
  const std::string key = link.AccessKey;
  link.AccessKey.clear();
  // The attribute text starts and ends with a space, so it fits between "<a" and "href" with or
  // without a class.
  std::string classAttribute = parts.Class.empty() ? std::string(" ") : " class=\"" + EscapeHtmlAttribute(parts.Class) + "\" ";
  if (!key.empty()) classAttribute += "accesskey=\"" + EscapeHtmlAttribute(key.substr(0, 1)) + "\" ";
  const std::string title =
      EscapeHtmlAttribute(DecodeParamValue(project.DisplayTitle(link.TargetTopic.empty() ? goal : link.TargetTopic)));
  EngineLists().PendingLinkTitle = title;
  const std::string lang = EscapeHtmlAttribute(project.PageLanguage());
  std::vector<std::string>& anchors = EngineLists().PopupAnchors;

  // The opening tag for an href, by the frame or window it opens in.
  auto tagFor = [&](const std::string& href) {
    const std::string h = EscapeHtmlAttribute(href);
    const std::string common = classAttribute + "href=\"";
    // In a frame set the frame name becomes the target attribute.
    if (!parts.Frame.empty() && s.FrameSet)
      return "<a" + common + h + "\" hreflang=\"" + lang + "\" title=\"" + title + "\" target=\"" +
             EscapeHtmlAttribute(parts.Frame) + "\">";
    // Without a frame set a named frame opens as a new browser window, through an onload click
    // handler bound to a fresh "jmp" id.
    if (!parts.Frame.empty()) {
      const std::string id = "jmp" + IntToStr(static_cast<int>(anchors.size()));
      anchors.push_back(id);
      PageOnLoadList().Add(id, "click",
                           "window.open(this.href,'" + MakeFileNameFromTitle(parts.Frame, "_") +
                               "','toolbar=yes,menubar=yes,scrollbars=yes,status=yes,resizable=yes,location=yes');"
                               "return false");
      return "<a" + common + h + "\" hreflang=\"" + lang + "\" title=\"" + title + "\" id=\"" + id + "\">";
    }
    if (window > 0) {
      const TLinkWindow w = project.Window(window);
      if (project.UsesThickbox()) {
        // The link's class is merged with "thickbox", and rest keeps what follows the class
        // attribute, the access key: ' class="nav" accesskey="k" ' leaves 'accesskey="k" '.
        std::string cls = parts.Class.empty() ? std::string("thickbox") : EscapeHtmlAttribute(parts.Class) + " thickbox";
        std::string rest = classAttribute.substr(classAttribute.find("\" ") == std::string::npos ? 1 : classAttribute.find("\" ") + 2);
        // The window's size goes into the href query that the thickbox script reads.
        return "<a class=\"" + cls + "\" " + rest + "href=\"" + h + "?height=" + IntToStr(w.Height) +
               "&amp;width=" + IntToStr(w.Width) + "\" hreflang=\"" + lang + "\" title=\"" + title + "\">";
      }
      const std::string id = "jmp" + IntToStr(static_cast<int>(anchors.size()));
      anchors.push_back(id);
      // Other WinHelp windows open as sized popup windows at the window's position.
      PageOnLoadList().Add(id, "click",
                           "window.open(this.href,'" + MakeIdentifier(w.Name) + "','toolbar=no,width=" + IntToStr(w.Width) +
                               ",height=" + IntToStr(w.Height) + ",left=" + IntToStr(w.Left) + ",top=" + IntToStr(w.Top) +
                               ",status=no,scrollbars=yes,resizable=yes');return false");
      return "<a" + common + h + "\" hreflang=\"" + lang + "\" title=\"" + title + "\" id=\"" + id + "\">";
    }
    return "<a" + common + h + "\" hreflang=\"" + lang + "\" title=\"" + title + "\">";
  };

  // The caption pieces and the closing ones.
  std::string shown = captionIsMarkup ? parts.Text : EscapeHtmlText(DefaultTopicContext().SubstituteFields(parts.Text));
  shown = EmphasiseAccessKey(shown, key);
  auto finish = [&](const std::string& opening, bool linked) {
    // The opening fragment carries the bracket and the bullet; an unlinked caption passes an empty
    // opening and closes with the bracket alone.
    state.Fragments.push_back(open + bullet + opening);
    const bool coloured = linked && parts.Colours.size() >= 2;
    if (coloured) {
      const std::string& n = parts.Colours[0];
      const std::string& h = parts.Colours[1];
      std::string over = "this.style.color='#" + h + "'";
      std::string out = "this.style.color='#" + n + "'";
      // With four colours the third is the normal background and the fourth the hover background.
      if (parts.Colours.size() == 4) {
        over += ";this.style.background='#" + parts.Colours[3] + "'";
        out += ";this.style.background='#" + parts.Colours[2] + "'";
      }
      // One span (the font element is obsolete in HTML5): the caption's colour
      // and the hover colours.
      state.Fragments.push_back("<span style=\"color:#" + n + "\" onmouseover=\"" + over + "\" onmouseout=\"" + out + "\">");
    }
    state.Fragments.push_back(shown);
    if (coloured) state.Fragments.push_back("</span>");
    state.Fragments.push_back(linked ? "</a>" + close : close);
  };

  // Popup topics are linked through their ".js" script when popups are shown; the ".js" branch
  // below makes the popup anchor.
  if (s.ShowPopups && project.TopicStyle(goal) == 2) goal += ".js";
  const std::string lowerGoal = LowerCase(goal);
  // Only a relative ".avi" target is copied; a video with a URL scheme falls through to the
  // external branch.
  if (lowerGoal.size() > 4 && lowerGoal.compare(lowerGoal.size() - 4, 4, ".avi") == 0 && FindUrlScheme(goal) == 0) {
    // A video is linked as the copied file: a plain link the browser opens
    // with whatever plays it.
    finish(tagFor(project.CopyMediaFile(goal)), true);
    return;
  }
  const bool fileLink = link.FileLink;
  // The file flag is consumed here so no later link inherits it.
  link.FileLink = false;
  if (FindUrlScheme(goal) > 0 || fileLink || goal.find("mk:@MSITStore") != std::string::npos ||
      goal.find("javascript:") != std::string::npos) {
    std::string href = goal;
    // A file link is reached by its bare name, one folder up in HTML Help.
    if (fileLink && FindUrlScheme(goal) == 0) {
      href = ExtractFileName(NormalizeSeparators(goal));
      if (s.OutputHtmlHelp) href = "../" + href;
    }
    // Only real URLs with a plain caption are recorded, each "caption=URL" once.
    if (FindUrlScheme(goal) > 0 && !fileLink && !captionIsMarkup) {
      const std::string entry = DefaultTopicContext().SubstituteFields(parts.Text) + "=" + goal;
      if (std::find(link.ExternalLinks.begin(), link.ExternalLinks.end(), entry) == link.ExternalLinks.end())
        link.ExternalLinks.push_back(entry);
    }
    finish(tagFor(href), true);
    return;
  }
  if (goal == "_GLOSSARY_" && !s.NoIndexPage) {
    finish("<a href=\"glossary.htm\">", true);
    return;
  }
  if (SplitOtherProject(goal, other, otherTopic)) {
    finish(tagFor(OtherProjectHref(other, otherTopic)), true);
    return;
  }
  // A topic, maybe with "#" or ">" and a bookmark; a title may hold ">" itself.
  std::string topic = goal;
  std::string anchor;
  // The split happens only when the whole goal is not a title: "Intro#step1" gives topic "Intro"
  // and an anchor "#" with the context id of "step1".
  if (const std::size_t mark = topic.find_first_of("#>"); mark != std::string::npos && !project.TopicExists(topic)) {
    anchor = "#" + MakeContextId(topic.substr(mark + 1));
    topic = topic.substr(0, mark);
  }
  const bool script = topic.size() > 3 && LowerCase(topic.substr(topic.size() - 3)) == ".js";
  // A ".js" name that is no topic is a popup script and gets a popup anchor with the caption's
  // class.
  if (script && !project.TopicExists(topic)) {
    finish(PopupAnchor(BaseName(topic), parts.Class), true);
    return;
  }
  if (PageNaming()) {
    if (const std::string page = project.TopicPage(topic); !page.empty()) {
      finish(tagFor(page + anchor), true);
    } else if (topic.find('.') != std::string::npos) {
      finish(tagFor(topic + anchor), true);
    } else {
      // A name that is neither a page nor a file: the caption alone.
      finish({}, false);
    }
    return;
  }
  // On the single page a bookmark alone is enough, since every topic is on that page; a dotless
  // name or a title becomes the topic's anchor, anything else a file.
  if (!anchor.empty()) finish(tagFor(anchor), true);
  else if (topic.find('.') == std::string::npos || project.TopicExists(topic)) finish(tagFor("#" + TopicAnchorId(topic)), true);
  else finish(tagFor(topic), true);
}
