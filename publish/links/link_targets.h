#pragma once
// Where links lead in web and HTML Help output, and the pieces of a link
// element. Every renderer that makes something lead somewhere (jumps, macro
// links, buttons, pictures with a link, image-map areas, banners) takes its
// href from GetHtmlLinkTarget or GetTopicHref, and its element from
// AddImageLinkPieces or AddTextLinkPieces, which fill the compile state's
// fragment list (the renderer then returns "#").
//
// One page-name routine serves every link: a topic of the outline is linked
// by the very name its page writer gives its page, so that a link and its
// page cannot disagree whatever the URL separator, the page root or the
// language. Hrefs and titles are escaped for double-quoted attributes when
// the element is written, never before.
//
// What the links ask of the project goes through TLinkProject, so that the
// rules can be tested without an open project.
#include <string>
#include <vector>

struct TCompileState;

// A WinHelp window of the project: its name and geometry in pixels.
struct TLinkWindow {
  std::string Name;
  int Width = 0, Height = 0, Left = 0, Top = 0;
};

class TLinkProject {
 public:
  virtual ~TLinkProject() = default;
  virtual std::string ProjectName();
  // The topic exists in the project.
  virtual bool TopicExists(const std::string& title);
  // 2 for a popup topic, 3 for a heading.
  virtual int TopicStyle(const std::string& title);
  virtual bool IsPublished(const std::string& title);
  // The WinHelp window slot of the topic (0: the main window).
  virtual int TopicWindow(const std::string& title);
  virtual TLinkWindow Window(int slot);
  // The slot of a window name, 0 when none.
  virtual int WindowIndex(const std::string& name);
  // The access key of the topic (topic properties, section "accesskey").
  virtual std::string AccessKey(const std::string& title);
  // The file name (no folder) of the page the page writer gives the topic;
  // empty when the topic is not in the outline.
  virtual std::string TopicPage(const std::string& title);
  // The page of a topic of another project ("" when unknown).
  virtual std::string OtherProjectPage(const std::string& project, const std::string& reference);
  // The web address the links to another project's pages start with.
  virtual std::string UrlBase(const std::string& project);
  // The title shown for a topic or file (alternate title, file name).
  virtual std::string DisplayTitle(const std::string& titleOrFile);
  // The web target of a macro held by a topic (see ConvertMacroToLink).
  virtual std::string ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle);
  // The last converted macro opens a file ("EF(", "EP(").
  virtual bool MacroOpensFile();
  // A media file (sound, video) copied beside the pages; its href.
  virtual std::string CopyMediaFile(const std::string& file);
  // The popup colours as RRGGBB and the border width.
  virtual std::string PopupColour();
  virtual std::string PopupBorderColour();
  virtual int PopupBorderWidth();
  // The page uses the thickbox script (page option "thickbox.js").
  virtual bool UsesThickbox();
  // The language written in hreflang.
  virtual std::string PageLanguage();
};
TLinkProject& LinkProject();
// Installs the project links ask (nullptr: the open project's); not owned.
void SetLinkProject(TLinkProject* project);

// What one link leaves for the next step of the same link.
struct TLinkState {
  std::string TargetTopic;  // the topic the last converted link leads to
  std::string AccessKey;    // consumed by AddTextLinkPieces
  // The last macro GetHtmlLinkTarget converted opens a file ("EF(", "EP(");
  // consumed by AddTextLinkPieces, so that no later link inherits it.
  bool FileLink = false;
  // "caption=URL" of every external link met, once each (the link report).
  std::vector<std::string> ExternalLinks;
};
TLinkState& LinkState();
void ResetLinkState();

// The id of a topic's anchor on the single page, as its page writer writes it.
std::string TopicAnchorId(const std::string& name);

// The href of a WinHelp-style macro ("#" when it leads nowhere).
std::string GetHtmlLinkTarget(const std::string& macro);
// The href of a topic, "topic>bookmark", a file, "project^topic" or a
// "javascript:" text, after the page naming of the run.
std::string GetTopicHref(const std::string& target);

// A picture, inside a link when `target` is not empty. `pictureAttributes` is
// an attribute text holding src="..." or a bare file name; `extra` is written
// into the img element.
void AddImageLinkPieces(TCompileState& state, const std::string& pictureAttributes, const std::string& target,
                        const std::string& extra);
// A text link. `caption` may carry "^" and colours or a frame name (and "¨"
// and a class); `glyph` is "|" for none. `captionIsMarkup` when the caption
// is converted markup already (it is then neither escaped nor substituted).
void AddTextLinkPieces(TCompileState& state, bool bracketed, const std::string& caption, const std::string& target,
                       const std::string& glyph, bool captionIsMarkup = false);

// The bullet of a text link: for "TEBRIX|n" or "TEBRIX|#n" (n from 1 to 2999)
// the glyph picture "vrn<n>.gif", copied from the work folder's
// "IMAGES.VRN/GIF" into the output's picture folder, as an img element;
// nothing for "|" or another glyph set.
std::string GlyphBullet(const std::string& glyph);
// The caption with every occurrence of the access key's letter put in "<em>"
// (upper case when the caption holds it in upper case anywhere).
std::string EmphasiseAccessKey(const std::string& caption, const std::string& key);
// A colour of a link caption (a palette index or "$" and hexadecimal, as a
// BGR colour value) as RRGGBB; empty when it is neither.
std::string LinkColourHex(const std::string& text);
