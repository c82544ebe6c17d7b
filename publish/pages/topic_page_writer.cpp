/*
 * Writes each published topic as a page of its own, a popup script, a section of the single page,
 * or RTF footnotes and breaks, then the generated topics after them. CompileTopicPage drives one
 * topic: it resets the interpreter, writes the head through WriteTopicHead (which clears per-page
 * state, then calls PageHeadLinks and BodyTag), compiles the text into the buffer run.Compile.Html
 * points to, and CloseAndWritePage adds the closing tags, lets FinishPage fill the head
 * placeholders and WritePage write the bytes. The flags pageRollovers_, mainBody_ and
 * popupDivisions_ are set while the head is written and read when the page closes, so one page's
 * head and close must not interleave with another's. projectScript_ grows over the whole run from
 * BeginRun and is saved each time a function is added.
 */
#include "publish/pages/topic_page_writer.h"

#include <algorithm>
#include <cstdio>

#include "platform/vcl/sysutils.h"
#include "project/object/compile_log.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/def_css.h"
#include "publish/engine/glossary_links.h"
#include "publish/engine/index_pages.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/rtf_heading_styles.h"
#include "publish/engine/topic_scanner.h"
#include "publish/pages/onload_scripts.h"
#include "publish/pages/page_frame.h"
#include "publish/pages/page_scripts.h"
#include "publish/renderers/engine_lists.h"
#include "publish/pages/rtf_footnotes.h"
#include "publish/tidy/tidy_html.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/page_names.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "styles/model/html_css.h"
#include "topic/markup/topic_context.h"

namespace {

const char* const kCrLf = "\r\n";

// The title as shown: cut before the title separator "$".
std::string ShownTitle(const std::string& title) {
  // A "$" at index 0 keeps the whole title, so "$abc" does not become empty; "Intro$2" gives
  // "Intro".
  const std::size_t cut = title.find('$');
  return cut == std::string::npos || cut == 0 ? title : title.substr(0, cut);
}

// Every occurrence replaced in place (the shared routines, without a copy
// when there is nothing to replace).
void ReplaceIn(std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern is left alone, and text without a match is not reassigned.
  if (!from.empty() && text.find(from) != std::string::npos) text = ::ReplaceAll(text, from, to);
}

// Pages are files of their own when HTML is written with a page root, pages named by topic, or
// HTML Help; callers still rule out the single page.
bool SeparatePages(const TPublishState& s) { return s.OutputHtml && (!s.PageRoot.empty() || s.PagesByName || s.OutputHtmlHelp); }

// The links to the contents and to the index at the top of a web topic,
// when either is wanted. The single page holds every topic: an id cannot
// repeat there, so its divisions carry a class of that name.
std::string ContentsIndexLinks(TPublishRun& run) {
  const TPublishState& s = run.State;
  // HTML Help pages and non-HTML outputs get no such links.
  if (!s.OutputHtml || s.OutputHtmlHelp) return {};
  const std::string links = WriteContentsLink(run) + WriteIndexLink(run);
  if (links.empty()) return {};
  return std::string("<div ") + (run.SinglePage ? "class" : "id") + "=\"toc-index\">" + kCrLf + links + "</div>" +
         kCrLf;
}

// A character set the page bytes can be written in: the overrides naming
// Latin-1 or Windows-1252 give Windows-1252 bytes, every other UTF-8.
bool WritesAnsi(const std::string& charset) {
  // Compared trimmed and lower-cased, so " ISO-8859-1 " counts.
  const std::string c = LowerCase(Trim(charset));
  return c == "iso-8859-1" || c == "windows-1252" || c == "latin1" || c == "iso-8859-15" || c == "cp1252";
}

}  // namespace

// Must run before the first topic: it empties the page file names, the anchored keywords and the
// project script, which then grows over the whole run.
void TPageTopicWriter::BeginRun(TPublishRun& run) {
  ClearTopicPageFileNames();
  features_ = TTopicPageFeatures{};
  anchored_.clear();
  projectScript_.clear();
  const TPublishState& s = run.State;
  // HTML Help always takes doc type 1; the line is also copied to DefaultDocType.
  docType_ = DocTypeLine(s.OutputHtmlHelp ? 1 : run.Project.PageDocType());
  DefaultDocType = docType_;
  // "fr" when the run names no language.
  language_ = s.RunLanguage.empty() ? std::string("fr") : s.RunLanguage;
  projectSheets_ = run.Project.StyleSheets();
}

std::string TPageTopicWriter::TopicSheetLinks(TPublishRun& run, const std::string& title) {
  std::string links;
  // No title, as for the single page, gives no topic sheets.
  if (title.empty()) return links;
  TStringList media;
  FillCssMediaTypes(&media);
  for (int i = 0; i < media.Count(); ++i) {
    const std::string text = run.Project.TopicStyleText(title, media[i]);
    if (Trim(text).empty()) continue;
    // "@topic:" shares another topic's sheet, written with that topic's page.
    const bool shared = text.rfind("@topic:", 0) == 0;
    // "@topic:" is seven characters: "@topic: Intro" names owner "Intro", so the link for the
    // screen medium points to "Intro-screen.css".
    const std::string owner = shared ? Trim(text.substr(7)) : title;
    // Titles are the author's: the file stays a plain name in the pages' folder.
    const std::string file = SafeFileNamePart(owner) + "-" + media[i] + ".css";
    const std::string path = run.HtmlFolder + file;
    // Only the owner writes its sheet; under HTML Help the file goes once into the file list
    // instead of the changed pages.
    if (!shared) {
      WriteOutputFile(path, text);
      if (!run.State.OutputHtmlHelp) run.AddChangedPage(path);
      else if (std::find(run.FileList.begin(), run.FileList.end(), "html/" + file) == run.FileList.end())
        run.FileList.push_back("html/" + file);
    }
    // A shared sheet is linked only when its file exists at this point.
    if (!FileExists(path)) continue;
    // A blank cannot stand in an address.
    links += "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeHtmlAttribute(ReplaceAll(file, " ", "%20")) +
             "\" media=\"" + EscapeHtmlAttribute(media[i]) + "\" />" + kCrLf;
  }
  return links;
}

std::string TPageTopicWriter::StyleSheetLinks(const TPublishRun& run, const std::string& headText) const {
  const TDefCss& defs = OutputSheets();
  std::string links;
  // Screen sheets first, print sheets last, so that printing rules win.
  for (const bool print : {false, true}) {
    for (const TProjectStyleSheet& sheet : projectSheets_) {
      // Only the file name is kept, so the link is relative to the page's folder; names starting
      // with "." are skipped.
      const std::string name = ExtractFileName(NormalizeSeparators(Trim(sheet.Path)));
      // A sheet without a medium counts as screen.
      const std::string medium = sheet.Medium.empty() ? std::string("screen") : sheet.Medium;
      if (name.empty() || name[0] == '.' || SameText(medium, "print") != print) continue;
      // The slide show brings its own projection sheet.
      if (!print && run.SlideShow && SameText(medium, "projection") &&
          LowerCase(Trim(sheet.Path)).starts_with("template-"))
        continue;
      if (!defs.IsIncluded(name)) continue;
      const std::string line = "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeHtmlAttribute(name) +
                               "\" media=\"" + EscapeHtmlAttribute(medium) + "\" />";
      // A link already in the head or already added is skipped, so a sheet listed twice gives one
      // line.
      if (headText.find(line) != std::string::npos || links.find(line) != std::string::npos) continue;
      // The sheet's condition format wraps the line in place of "%s".
      links += ReplaceAll(defs.GetConditionFormat(name), "%s", line) + kCrLf;
    }
  }
  return links;
}

void TPageTopicWriter::SelectPageLanguage(TPublishRun& run, const std::string& topicName) {
  // Reset for each topic so one topic's "_LANG_" does not carry to the next; HTML Help always
  // keeps the run language.
  language_ = run.State.RunLanguage.empty() ? std::string("fr") : run.State.RunLanguage;
  if (run.State.OutputHtmlHelp) return;
  std::string lang = LowerCase(Trim(run.Project.TopicProperty(topicName, "_LANG_")));
  // A language code: letters and "-" only, so that it stays an attribute value.
  if (!lang.empty() && lang.size() <= 8 &&
      std::all_of(lang.begin(), lang.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
    language_ = lang;
}

std::string TPageTopicWriter::PageOpening(TPublishRun& run) {
  TPageOpening o;
  o.HtmlHelp = run.State.OutputHtmlHelp;
  o.XmlProlog = run.State.XmlProlog;
  o.DocType = run.Project.PageDocType();
  o.Language = language_;
  o.Title = DefaultTopicContext().SubstituteFields("[#7]");
  o.Copyright = DefaultTopicContext().SubstituteFields("[#8]");
  return PageOpeningText(o);
}

std::string TPageTopicWriter::PageHeadLinks(TPublishRun& run) {
  const TPublishState& s = run.State;
  // Cleared before the head is built; FinishPage reads what this call sets.
  pageRollovers_ = false;
  mainBody_ = false;
  // The placeholders FinishPage fills; with neither HTML Help nor scripts, they are all the head
  // gets here.
  std::string t = std::string("$TOPFIRSTHEAD$") + kCrLf + "$TOPCSS$" + kCrLf + "$FIRSTHEAD$" + kCrLf;
  if (!(s.OutputHtmlHelp || s.JavaScript)) return t;
  const TTopicPageFeatures& f = features_;
  t += std::string("_USE_MAIN_BODY_") + kCrLf;
  // A fixed zone stays in view while the main body scrolls (web pages).
  if (!s.OutputHtmlHelp && s.FixedZone && !s.OutputWebHelp && f.FixedZone) {
    mainBody_ = true;
    t += FixedZoneStyleBlock(f.FixedZoneColour);
    // The script is copied only when present in the work folder; the style block is written either
    // way.
    const std::string source = WorkFolder() + "SYSTEM.VRN/nonscroll.js";
    if (FileExists(source)) {
      CopyFileForced(source, run.HtmlFolder + "nonscroll.js");
      run.AddChangedPage(run.HtmlFolder + "nonscroll.js");
    }
  }
  // Popup topics linked from this one come as scripts of their own.
  if (s.ShowPopups && !s.OutputHtmlHelp && !f.PopupTargets.empty()) {
    std::vector<std::string> scripts;
    for (const std::string& target : f.PopupTargets) {
      // The name matches the path WritePopupScript gives a popup (lower-cased anchor plus ".js");
      // targets naming the same topic give one tag.
      const std::string script = LowerCase(MakeAnchorName(run.Project.TopicName(target))) + ".js";
      if (std::find(scripts.begin(), scripts.end(), script) == scripts.end()) scripts.push_back(script);
    }
    t += std::string("<script type=\"text/javascript\" src=\"popup_code.js\"></script>") + kCrLf;
    for (const std::string& script : scripts)
      t += "<script type=\"text/javascript\" src=\"" + script + "\"></script>" + kCrLf;
    const std::string source = WorkFolder() + "SYSTEM.VRN/popup_code.js";
    if (FileExists(source)) {
      CopyFileForced(source, run.HtmlFolder + "popup_code.js");
      run.AddChangedPage(run.HtmlFolder + "popup_code.js");
    }
    // Makes Closing add the hidden popup and tooltip divisions; FinishPage clears it.
    popupDivisions_ = true;
  }
  // The topic's raw HTML asks for head lines, onload calls and body attributes.
  std::string lines;
  for (const std::string& line : f.HeadLines) lines += (lines.empty() ? "" : kCrLf) + line;
  if (!lines.empty()) {
    // Written into this page only with separate pages; always gathered in run.HeadText, which
    // FinishPage puts at the head's start.
    if (SeparatePages(s) && !run.SinglePage) t += lines + kCrLf;
    run.HeadText += (run.HeadText.empty() ? "" : kCrLf) + lines;
  }
  // Calls are joined with ";" for BodyTag's onload attribute.
  if (!Trim(f.OnLoad).empty()) run.OnloadCalls += (run.OnloadCalls.empty() ? "" : ";") + Trim(f.OnLoad);
  // A topic's body attributes replace any set before.
  if (!f.BodyAttributes.empty()) run.BodyAttributes = f.BodyAttributes;
  bool scriptChanged = false, scriptUsed = false;
  // Unless the run keeps animated GIFs, a topic with animations, or on the single page any topic
  // after one had them, gets the stepping script; PageNeedsAnimation makes BodyTag call jIA().
  if (!s.AnimatedGifs && (f.Animations || (run.SinglePage && run.AnimationScriptWritten))) {
    run.PageNeedsAnimation = true;
    run.AnimationScriptWritten = true;
    scriptChanged |= AddAnimationScript(projectScript_);
    scriptUsed = true;
  }
  // On the single page, once one topic had rollovers every later one keeps the script.
  if (f.Rollovers || (run.SinglePage && run.RolloverScriptWritten)) {
    run.RolloverScriptWritten = true;
    scriptChanged |= AddRolloverScript(projectScript_);
    scriptUsed = true;
    pageRollovers_ = true;
    t += std::string("_PRE_LOAD_IMAGES_KASKSOFT_") + kCrLf;
  }
  // FinishPage checks whether this placeholder is in the page to decide where the onload script
  // goes.
  t += std::string("_PRE_ONLOAD_KASKSOFT_") + kCrLf;
  if (f.Expand) {
    scriptChanged |= AddExpandScript(projectScript_);
    scriptUsed = true;
  }
  // Saved once, however many functions were added.
  if (scriptChanged) SaveProjectScript(run);
  // pageScripts_ joins the head in FinishPage.
  if (scriptUsed) AddProjectScriptTag(pageScripts_, run.Project.ProjectName());
  return t;
}

void TPageTopicWriter::SaveProjectScript(TPublishRun& run) {
  const std::string path = run.HtmlFolder + SafeFileNamePart(run.Project.ProjectName()) + ".js";
  WriteOutputFile(path, projectScript_);
  // Under HTML Help the script is written but not listed as changed here.
  if (!run.State.OutputHtmlHelp) run.AddChangedPage(path);
}

std::string TPageTopicWriter::FinishPage(TPublishRun& run, const std::string& path, std::string text) {
  const TPublishState& s = run.State;
  TPageFinish f;
  f.HtmlHelp = s.OutputHtmlHelp;
  // Head order: gathered head lines, the page's own head text, then the page's script tags.
  f.FirstHead = run.HeadText + PageHeadText + pageScripts_;
  f.TopFirstHead = PageTopHeadText;
  f.EndOfBody = PageEndBodyText;
  f.RunDocType = docType_;
  f.DocTypeOverride = PageDocType;
  f.NoXmlProlog = PageNoXmlProlog;
  f.CharSetOverride = PageCharSet;
  // What the page's head asked for belongs to this page only: the driver's
  // own pages (contents, index) are finished here too.
  const bool rollovers = pageRollovers_, mainBody = mainBody_;
  pageRollovers_ = mainBody_ = popupDivisions_ = false;
  // The next single page gathers anew.
  if (run.SinglePage && path == run.SinglePagePath) singlePageOpen_ = false;
  f.Rollovers = rollovers;
  if (rollovers) {
    // Saved only when the rollover functions were missing.
    if (AddRolloverScript(projectScript_)) SaveProjectScript(run);
    AddProjectScriptTag(f.RolloverScriptTag, run.Project.ProjectName());
  }
  // The zone rules, unless the topic turned all three off.
  const std::string zoneTopic = run.Project.TopicName(pageTitle_);
  TZoneRules zones;
  // A rule is off only when its property is "false", trimmed and in any case; an empty property
  // leaves it on.
  zones.FixedColour = !SameText(Trim(run.Project.TopicProperty(zoneTopic, "#nsr2-background-color")), "false");
  zones.FixedPadding = !SameText(Trim(run.Project.TopicProperty(zoneTopic, "#nsr2-padding")), "false");
  zones.MainBodyColour = !SameText(Trim(run.Project.TopicProperty(zoneTopic, "#mainbody-background-color")), "false");
  zones.FixedZoneColour = features_.FixedZoneColour;
  zones.MainBodyColourValue = features_.MainBodyColour;
  // The main body needs a fixed zone written by the head and at least one rule on.
  f.MainBody = mainBody && (zones.FixedColour || zones.FixedPadding || zones.MainBodyColour);
  f.ZoneStyle = ZoneStyleText(zones);
  // The page's own preload script, run when the page has loaded.
  const TEngineLists& lists = EngineLists();
  // The preload file is written only with rollovers or a main body, a path, and at least one
  // non-empty list; "LoadImg();" joins the onload list before it is written below.
  if ((rollovers || f.MainBody) && !path.empty() &&
      !(lists.PreloadCalls.empty() && lists.PageLoadStatements.empty() && lists.PageScriptFunctions.empty())) {
    const std::string file = "LoadImg" + MakeAnchorName(zoneTopic) + ".js";
    WriteOutputFile(ExtractFilePath(path) + file,
                    LoadImgScriptText(lists.PreloadCalls, lists.PageLoadStatements, lists.PageScriptFunctions));
    if (!s.OutputHtmlHelp) run.AddChangedPage(ExtractFilePath(path) + file);
    else if (std::find(run.FileList.begin(), run.FileList.end(), "html/" + file) == run.FileList.end())
      run.FileList.push_back("html/" + file);
    f.PreloadScriptTag = "<script type=\"text/javascript\" src=\"" + file + "\"></script>";
    PageOnLoadList().Add("", "", "LoadImg();");
  }
  // The project's sheets, then the sheets the run defined that the head does
  // not name yet, then the page's own rules.
  TDefCss& defs = OutputSheets();
  // The single page gets no topic sheet and no topic inline rules.
  const std::string topic = run.SinglePage && path == run.SinglePagePath ? std::string() : run.Project.TopicName(pageTitle_);
  f.StyleLinks = StyleSheetLinks(run, f.FirstHead) + TopicSheetLinks(run, topic);
  // Given all head text so far, so that sheets already linked are not linked again; the result
  // goes before the head.
  const std::string defined = Trim(defs.GetLinkTags(f.FirstHead + f.StyleLinks + f.TopFirstHead));
  if (!defined.empty()) f.FirstHead = defined + kCrLf + f.FirstHead;
  const std::string block = defs.GetInlineStyle(topic);
  // The last seven characters, the length of "</head>", are dropped from the inline block.
  f.TopicStyleBlock = block.substr(0, block.size() - std::string("</head>").size());
  if (PageOnLoadList().Count() > 0 && !path.empty()) {
    std::string written;
    f.OnLoadScriptTag = WriteOnLoadScript(PageOnLoadList(), ExtractFilePath(path), &written);
    if (!s.OutputHtmlHelp) run.AddChangedPage(written);
    else if (!written.empty()) {
      const std::string entry = "html/" + ExtractFileName(written);
      if (std::find(run.FileList.begin(), run.FileList.end(), entry) == run.FileList.end()) run.FileList.push_back(entry);
    }
    // The project script gets its load-event helper, saved only when it was added.
    if (EnsureDomLoadEvent(projectScript_)) SaveProjectScript(run);
    std::string tags;
    AddProjectScriptTag(tags, run.Project.ProjectName());
    // The project script tag is added once.
    if (f.FirstHead.find(tags) == std::string::npos) f.FirstHead += tags;
    // The placeholder exists only with scripts on; the handlers still run.
    if (text.find("_PRE_ONLOAD_KASKSOFT_") == std::string::npos) {
      f.FirstHead += f.OnLoadScriptTag;
      f.OnLoadScriptTag.clear();
    }
  }
  // The page's script elements are written before "$FIRSTHEAD$" is filled,
  // in the head, where they belong.
  return FinishPageText(std::move(text), f);
}

std::string TPageTopicWriter::BodyTag(TPublishRun& run) const {
  const TPublishState& s = run.State;
  std::string attributes = run.BodyAttributes;
  // The fixed zone's script sizes the zones when the page loads.
  std::string onload = mainBody_ ? "resizeSplitWndw();" : "";
  onload += run.OnloadCalls;
  // With a fixed zone and OnloadCalls "a();b()" this gives "resizeSplitWndw();a();b();", then
  // "jIA();" if animated.
  if (!onload.empty() && onload.back() != ';') onload += ";";
  if (run.PageNeedsAnimation && (s.OutputHtmlHelp || s.JavaScript)) onload += "jIA();";
  // Escaped so the calls stay inside the attribute.
  if (!onload.empty()) attributes += " onload=\"" + EscapeHtmlText(onload) + "\"";
  attributes = Trim(attributes);
  return attributes.empty() ? std::string("<body>") : "<body " + attributes + ">";
}

std::string TPageTopicWriter::Closing(TPublishRun& run) const {
  std::string t;
  // Both divisions share this hidden, absolutely placed style.
  const char* const division = " style=\"position:absolute; z-index:1; visibility: hidden\"></div>";
  if (popupDivisions_) t += std::string("<div id=\"popup\"") + division;
  const TCompileState& c = run.Compile;
  // Runs still open are closed newest first, then the counted fonts, then the spans.
  for (auto it = c.OpenRuns.rbegin(); it != c.OpenRuns.rend(); ++it) t += *it;
  for (int i = 0; i < c.OpenFonts; ++i) t += "</font>";
  for (int i = 0; i < c.OpenSpans; ++i) t += "</span>";
  if (popupDivisions_) t += std::string(kCrLf) + "<div id=\"tooltip\"" + division;
  return t + kCrLf + "</body>" + kCrLf + "</html>" + kCrLf;
}

void TPageTopicWriter::ClearPageState(TPublishRun& run) {
  // The single page holds every topic: its element ids count on from topic
  // to topic, and its handlers, load statements and preloads gather, so
  // that each topic's objects work there as on a page of their own.
  const bool gather = run.SinglePage && singlePageOpen_;
  singlePageOpen_ = run.SinglePage;
  const int sections = PageSectionCount, buttons = PageButtonCount, animations = PageAnimationCount;
  // Counters and lists are copied before the clearing and BeginPageInjection below, then put back.
  const TjsOnLoadList onload = PageOnLoadList();
  TEngineLists kept;
  if (gather) {
    kept.PreloadCalls = EngineLists().PreloadCalls;
    kept.PageLoadStatements = EngineLists().PageLoadStatements;
    kept.PageScriptFunctions = EngineLists().PageScriptFunctions;
  }
  run.HeadText.clear();
  run.OnloadCalls.clear();
  run.BodyAttributes.clear();
  run.PageNeedsAnimation = false;
  pageScripts_.clear();
  pageRollovers_ = false;
  mainBody_ = false;
  popupDivisions_ = false;
  TEngineLists& lists = EngineLists();
  lists.PreloadCalls.clear();
  lists.PageLoadStatements.clear();
  lists.PageScriptFunctions.clear();
  BeginPageInjection();
  if (gather) {
    PageSectionCount = sections;
    PageButtonCount = buttons;
    PageAnimationCount = animations;
    PageOnLoadList() = onload;
    lists.PreloadCalls = std::move(kept.PreloadCalls);
    lists.PageLoadStatements = std::move(kept.PageLoadStatements);
    lists.PageScriptFunctions = std::move(kept.PageScriptFunctions);
  }
  // The unnamed page sheet holds the rules of one page (the single page keeps them all).
  if (!run.SinglePage && OutputSheets().HasSheet(".")) OutputSheets().Sheet(".").Clear();
}

std::string TPageTopicWriter::TitleAndCharset(const TPublishRun& run, const std::string& shown) const {
  // The charset is windows-1252 under HTML Help and UTF-8 otherwise.
  return "<title>" + EscapeHtmlAttribute(shown) + "</title>" + kCrLf +
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
         (run.State.OutputHtmlHelp ? "windows-1252" : "UTF-8") + "\" />" + kCrLf;
}

std::string TPageTopicWriter::SinglePageAnchor(const TPublishRun& run, const std::string& name) const {
  // A rule separates topics on the single page unless there is no contents page.
  std::string t = run.State.NoContentsPage ? std::string(kCrLf) : std::string(kCrLf) + "<hr />" + kCrLf;
  return t + "<div id=\"" + UpperCase(MakeAnchorName(name)) + "\"></div>" + kCrLf;
}

bool TPageTopicWriter::WriteTopicHead(TPublishRun& run, int position, const std::string& title, std::string& out) {
  TPublishProject& p = run.Project;
  const TPublishState& s = run.State;
  TLog* log = p.Log();
  if (log) log->BeginTopic(title);
  ClearPageState(run);
  if (!p.IsPublished(position)) return false;
  const std::string name = p.TopicName(title);
  const int style = p.TopicStyle(position);
  // Only HTML output reads the topic's page features.
  features_ = s.OutputHtml ? p.TopicPageFeatures(title) : TTopicPageFeatures{};
  const std::vector<std::string> keywords = p.TopicKeywords(name);
  // The "_TITLE_" property replaces the shown title; otherwise the title is cut at "$".
  std::string shown = Trim(p.TopicProperty(name, "_TITLE_"));
  if (shown.empty()) shown = ShownTitle(title);

  // Word index fields go before the topic's heading text.
  if (s.OutputRtf && s.OutputWord) run.RtfBody += WordIndexEntries(keywords);
  if (s.OutputHtml && SeparatePages(s) && !run.SinglePage) {
    std::vector<std::string> words;
    for (const std::string& entry : keywords) {
      const TTopicKeyword k = ParseTopicKeyword(entry);
      if (k.Word.empty()) continue;
      // Anchored keywords are kept whatever their kind; only K and A reach run.Keywords and the
      // meta line.
      if (k.HasAnchor) anchored_.push_back(entry);
      if (k.Kind == 'K' || k.Kind == 'A') {
        run.Keywords.insert(k.Word + ":" + name);
        words.push_back(EscapeHtmlAttribute(k.Word));
      }
    }
    std::string head = TitleAndCharset(run, shown);
    // Every K and A keyword, once each.
    if (!s.OutputHtmlHelp && !words.empty()) {
      std::string content;
      std::vector<std::string> seen;
      // Compared after escaping, first occurrence kept: "b", "a", "b" gives "b, a".
      for (const std::string& w : words) {
        if (std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
        seen.push_back(w);
        content += (content.empty() ? "" : ", ") + w;
      }
      // The language is upper-cased here: "en-us" gives lang "EN-US".
      head += "<meta name=\"keywords\" lang=\"" + UpperCase(language_) + "\" content=\"" + content + "\" />" + kCrLf;
    }
    // The head links collect the body's attributes and calls: the body tag comes after them.
    out += head;
    out += PageHeadLinks(run);
    // "$OKDBT$" is left in the head for the finishing step.
    out += std::string("$OKDBT$</head>") + kCrLf;
    out += BodyTag(run) + kCrLf;
  } else if (run.SinglePage) {
    for (const std::string& entry : keywords) {
      const TTopicKeyword k = ParseTopicKeyword(entry);
      if (k.HasAnchor) anchored_.push_back(entry);
      if (!k.Word.empty() && (k.Kind == 'K' || k.Kind == 'A')) run.Keywords.insert(k.Word + ":" + name);
    }
    out += SinglePageAnchor(run, name);
  }
  out += ContentsIndexLinks(run);
  if (s.OutputRtf && !s.OutputWord) {
    TWinHelpTopicHead h;
    h.Context = MakeAnchorName(name);
    h.Title = ShownTitle(title);
    h.Name = name;
    h.Style = style;
    h.Keywords = keywords;
    // Heading topics get no macros.
    if (style != 3) h.Macros = p.TopicMacros(name);
    char code[16];
    // Five hex digits of the counter's low 20 bits: 26 gives "0001A", 0x123456 gives "23456".
    std::snprintf(code, sizeof code, "%05X", run.BrowseCounter & 0xFFFFF);
    h.BrowseCode = code;
    std::vector<std::string> list;
    run.RtfBody += WinHelpFootnotes(h, list, anchored_);
    // Popups and headings do not advance the counter, so they carry the next topic's code.
    if (style != 2 && style != 3) ++run.BrowseCounter;
    // These are the "title:name" and "keyword:name" entries WinHelpFootnotes listed.
    for (const std::string& k : list) run.Keywords.insert(k);
    run.RtfBody += kCrLf;
  }
  return true;
}

void TPageTopicWriter::EndTopicRtf(TPublishRun& run, int style) {
  const TPublishState& s = run.State;
  if (!s.OutputRtf) return;
  // Word popup and heading topics get no page break; Word breaks with "{\par\page}", WinHelp with
  // "\plain\page".
  if (s.OutputWord && (style == 3 || style == 2)) return;
  run.RtfBody += s.OutputWord ? std::string("{\\par\\page}") + kCrLf : std::string("\\plain\\page") + kCrLf;
}

void TPageTopicWriter::WritePage(TPublishRun& run, const std::string& path, const std::string& title,
                                 std::string text) {
  const TPublishState& s = run.State;
  TPublishProject& p = run.Project;
  const std::string name = p.TopicName(title);
  // HTML Help pages get no file header or footer.
  if (!s.OutputHtmlHelp) {
    // Header and footer of the topic apply to the page written now.
    text = ApplyPageHeaderFooter(std::move(text), p.TopicProperty(name, "_FILEHEADER_"),
                                 p.TopicProperty(name, "_FILEFOOTER_"));
  }
  // HTML Help or a Latin-1 or Windows-1252 override keeps the text's bytes; any other page is
  // converted to UTF-8.
  const bool ansi = s.OutputHtmlHelp || WritesAnsi(PageCharSet);
  std::string bytes = ansi ? std::move(text) : AnsiToUtf8(text);
  // Tidy cleans the page before it is written: one write of the page, which
  // the next run rewrites, instead of a page written, read back and written
  // again.
  if (s.TidyCheck && !s.OutputHtmlHelp) {
    const std::string options = TidyOptionFile();
    TLog* log = p.Log();
    TTidyCounts counts;
    // Tidy checks the override doc type when set, else the run's, and is told whether the bytes
    // are UTF-8; only level-4 messages are logged.
    const bool ran = TidyHtmlText(bytes, PageDocType.empty() ? docType_ : PageDocType, !ansi, options,
                                  [&](int level, int line, int column, const std::string& message) {
                                    if (level == 4 && log) log->AddTopicError(TidyReportLine(level, line, column, Utf8ToAnsi(message)));
                                  },
                                  counts);
    // A Tidy that did not run is logged only; errors abort the run, and the page is written in
    // both cases.
    if (!ran) {
      if (log) log->AddTopicError(MsgTidyCheckSkipped() + " (" + options + ")");
    } else if (counts.Errors > 0) {
      run.RunAborted = true;
      run.ErrorText = MsgTidyBlockingErrors();
    }
  }
  WriteOutputFile(path, bytes);
}

bool TPageTopicWriter::CompileTopicPage(TPublishRun& run, int position) {
  TPublishProject& p = run.Project;
  const TPublishState& s = run.State;
  const std::string title = p.OutlineTitle(position);
  const std::string name = p.TopicName(title);
  // The abort flag is per topic: cleared before each.
  run.RunAborted = false;
  run.ErrorText.clear();
  ResetInterpreterState(run.Compile);
  SelectPageLanguage(run, name);
  const int style = p.TopicStyle(position);
  // An unpublished topic gets no page and no footnote.
  if (!p.IsPublished(position)) return true;

  std::string source = p.TopicText(position);
  // The end-of-body mark only means something to the page frame.
  if (!s.OutputHtml) ReplaceIn(source, "_END_MAINBODY_", "");
  run.Compile.Topic = TCompileTopic{};
  run.Compile.Topic.Title = title;
  run.Compile.Topic.Level = p.OutlineLevel(position);
  run.Compile.WordSkipsFixedZone = s.OutputRtf && s.OutputWord && !s.FixedZone;
  // Numbered Word headings carry the topic's chapter number.
  SetRtfHeadingNumber(s.OutputRtf && s.OutputWord && s.NumberHeadings
                          ? OutlineHeadingNumber([&p](int i) { return p.OutlineLevel(i); }, position)
                          : std::string());

  // Popup pages on separate web pages become scripts only; the caller's loop stops when the topic
  // aborted.
  const bool separate = SeparatePages(s) && !run.SinglePage;
  // Web popups are scripts that the pages linking to them load.
  if (separate && s.ShowPopups && style == 2 && !s.OutputHtmlHelp) {
    WritePopupScript(run, title, source);
    return !run.RunAborted;
  }
  std::string page, path;
  if (separate) {
    // Under HTML Help each page gets an "IDH_" alias, but only normal topics (style below 2) go to
    // the file list; web pages take "_FILEEXT_" into their name.
    const std::string pageName = LowerCase(SafeFileNamePart(p.TopicPage(position)));
    path = run.HtmlFolder + pageName;
    if (s.OutputHtmlHelp) {
      run.AliasText += "IDH_" + MakeAnchorName(name) + "=html/" + pageName + kCrLf;
      if (style < 2) run.FileList.push_back("html/" + pageName);
    } else {
      path = GetTopicPageFileName(path, p.TopicProperty(name, "_FILEEXT_"));
      run.AddChangedPage(path);
    }
    page = PageOpening(run) + "<head>" + kCrLf;
  }

  // Compile output goes to this page or the single page; the old target is restored on every exit,
  // exceptions included.
  std::string* savedHtml = run.Compile.Html;
  run.Compile.Html = separate ? &page : &run.SinglePageText;
  try {
    // Level minus two, never below zero: levels 1 and 2 take style 0, level 4 takes style 2.
    const std::string headingLine = GetRtfHeadingStyle(std::max(0, run.Compile.Topic.Level - 2)) +
                                    EscapeRtfText(ShownTitle(title)) + " \\par \\pard\\plain ";
    // A Word heading topic gets its heading line only; a Word popup gets nothing, not even a head.
    if (s.OutputRtf && s.OutputWord && style == 3) {
      run.RtfBody += headingLine;
    } else if (!(s.OutputRtf && s.OutputWord && style == 2)) {
      // A Word document without the fixed zones titles each topic with its name.
      if (run.Compile.WordSkipsFixedZone) run.RtfBody += headingLine;
      std::string& out = separate ? page : run.SinglePageText;
      if (WriteTopicHead(run, position, title, out)) {
        run.Compile.Source = AddDefinitionLinks(source, title);
        CompileTopicText(run.Compile);
      }
    }
    if (s.OutputRtf) {
      // The last Word topic ends the document: no page break after it (the
      // driver closes the document's group itself).
      if (!(s.OutputWord && position == p.OutlineCount())) EndTopicRtf(run, style);
    }
    // Plain text gets a line break after each topic.
    if (s.OutputText && !s.OutputRtf) run.Text += kCrLf;
    if (separate) {
      run.Compile.Html = savedHtml;
      CloseAndWritePage(run, path, title, std::move(page));
    }
  } catch (...) {
    run.Compile.Html = savedHtml;
    if (TLog* log = p.Log()) log->EndTopic();
    throw;
  }
  run.Compile.Html = savedHtml;
  if (TLog* log = p.Log()) log->EndTopic();
  // The loop goes on unless the page asked to stop.
  return !run.RunAborted;
}

void TPageTopicWriter::WritePopupScript(TPublishRun& run, const std::string& title, const std::string& source) {
  TPublishProject& p = run.Project;
  TLog* log = p.Log();
  if (log) log->BeginTopic(title);
  ClearPageState(run);
  const std::string anchor = MakeAnchorName(p.TopicName(title));
  const std::string path = run.HtmlFolder + LowerCase(anchor) + ".js";
  run.AddChangedPage(path);
  // The page becomes the statement "anchor='...';"; JsString has the compiler write inside that
  // string.
  std::string text = anchor + "='";
  std::string* savedHtml = run.Compile.Html;
  run.Compile.Html = &text;
  run.Compile.JsString = true;
  // One restore for both the normal and the exception path.
  const auto restore = [&] {
    run.Compile.Html = savedHtml;
    run.Compile.JsString = false;
    if (log) log->EndTopic();
  };
  try {
    run.Compile.Source = source;
    CompileTopicText(run.Compile);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  text += std::string("';") + kCrLf;
  // Popup scripts are always written as UTF-8.
  WriteOutputFile(path, AnsiToUtf8(text));
}

void TPageTopicWriter::CloseAndWritePage(TPublishRun& run, const std::string& path, const std::string& title,
                                         std::string page) {
  page += Closing(run);
  // Closing reads popupDivisions_ before FinishPage clears it; pageTitle_ names the topic for
  // FinishPage's property lookups.
  pageTitle_ = title;
  std::string finished = FinishPage(run, path, std::move(page));
  WritePage(run, path, title, std::move(finished));
}

void TPageTopicWriter::WriteGeneratedTopicHead(TPublishRun& run, const std::string& name, std::string& out) {
  const TPublishState& s = run.State;
  ClearPageState(run);
  // Generated topics have no page features.
  features_ = TTopicPageFeatures{};
  if (s.OutputHtml && SeparatePages(s) && !run.SinglePage) {
    out += TitleAndCharset(run, ShownTitle(name));
    out += PageHeadLinks(run);
    out += std::string("$OKDBT$</head>") + kCrLf;
    out += BodyTag(run) + kCrLf;
  } else if (run.SinglePage)
    out += SinglePageAnchor(run, name);
  out += ContentsIndexLinks(run);
  // Only the context and title footnotes: no keywords, macros or browse code.
  if (s.OutputRtf && !s.OutputWord)
    run.RtfBody += "#{\\footnote # " + MakeAnchorName(name) + " }${\\footnote $ " + EscapeRtfText(ShownTitle(name)) +
                   " }" + kCrLf;
}

void TPageTopicWriter::CompileGeneratedTopics(TPublishRun& run) {
  TPublishProject& p = run.Project;
  const TPublishState& s = run.State;
  const bool separate = SeparatePages(s) && !run.SinglePage;
  // Set for the whole loop and cleared on every exit, exceptions included.
  run.GeneratedTopicMode = true;
  for (const std::string& name : p.GeneratedTopics()) {
    if (Trim(name).empty()) continue;
    ResetInterpreterState(run.Compile);
    SelectPageLanguage(run, name);
    run.Compile.Topic = TCompileTopic{};
    run.Compile.Topic.Title = name;
    run.Compile.Topic.Dynamic = true;
    // Generated topics carry no heading number.
    SetRtfHeadingNumber(std::string());
    std::string page, path;
    if (separate) {
      // Named as links to a generated topic name its page; the name is the
      // script's, so it stays a plain file name in the pages' folder.
      const std::string pageName = LowerCase(SafeFileNamePart(GetTopicTitlePageName(name)));
      path = run.HtmlFolder + pageName;
      if (s.OutputHtmlHelp) {
        run.AliasText += "IDH_" + MakeAnchorName(name) + "=html/" + pageName + kCrLf;
        // Listed once, even when two names give the same page.
        if (std::find(run.FileList.begin(), run.FileList.end(), "html/" + pageName) == run.FileList.end())
          run.FileList.push_back("html/" + pageName);
      } else {
        run.AddChangedPage(path);
      }
      page = PageOpening(run) + "<head>" + kCrLf;
    }
    std::string* savedHtml = run.Compile.Html;
    run.Compile.Html = separate ? &page : &run.SinglePageText;
    try {
      WriteGeneratedTopicHead(run, name, separate ? page : run.SinglePageText);
      std::string source = p.GeneratedTopicText(name);
      if (!s.OutputHtml) ReplaceIn(source, "_END_MAINBODY_", "");
      run.Compile.Source = source;
      CompileTopicText(run.Compile);
      // Only WinHelp gets a page break after each generated topic.
      if (s.OutputRtf && !s.OutputWord) EndTopicRtf(run, 1);
      if (s.OutputText && !s.OutputRtf) run.Text += kCrLf;
      if (separate) {
        run.Compile.Html = savedHtml;
        CloseAndWritePage(run, path, name, std::move(page));
      }
    } catch (...) {
      run.Compile.Html = savedHtml;
      run.GeneratedTopicMode = false;
      throw;
    }
    run.Compile.Html = savedHtml;
    // A page that Tidy rejected ends the run, as in the topic loop.
    if (run.RunAborted) break;
  }
  run.GeneratedTopicMode = false;
}
