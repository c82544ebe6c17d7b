#pragma once
// The publish command: what every "publish" action of the main window, the
// ribbon and the publishing profiles runs. It loads the output-type settings
// of the project's section of the application INI, shows the output-type
// dialog or skips it, stores the settings, and publishes the chosen output
// once per language (BuildOutput for every output but PDF).
//
// The forms it shows (the output-type dialog, the language chooser) live in
// the user interface and are reached through TPublishCommandView; the project
// it publishes through TPublishCommandHost. Both have defaults: no dialog
// (accepted as loaded, one language) and the open project object.
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

// The output types, numbered as the pages of the output-type dialog.
enum TOutputType { otWinHelp = 0, otWeb = 1, otHtmlHelp = 2, otPrinted = 3, otPdf = 4 };

// Every control of the output-type dialog that the command loads and reads
// back. Sizes and margins are hundredths of a centimetre; a landscape page
// keeps its portrait width and height ("Pdf_L" < "Pdf_H" for the stock
// sizes), the orientation apart.
struct TOutputTypeSettings {
  int Page = otWeb;  // the page shown, which is the output published
  // WinHelp.
  bool Win95 = true, RunHlp = true, MakeCnt = true, NoExtensionDll = true, VistaCompatible = true;
  bool KeepHpj = false, KeepRtf = false, UpdateHelpContext = false;
  // Web site.
  std::string StartPage = "index";
  int DocType = 0;       // 0 XHTML 1.0 Transitional, 1 Strict, 2 Frameset, 3 HTML 5
  int HtmlLevelChoice = 1;  // 0 Netscape, 1 "HTML 2", 3 "HTML 4.0"
  bool TestAfter = true, Tidy = true, XmlProlog = false, WebContents = true, WebIndex = true;
  bool MaxRendering = true, SinglePage = false, WebBuildAll = true, Popups = true, FixedZone = true;
  std::string HtmlRoot = "HTML";
  // Web help: the site with its contents, index and search pages ("webhelp").
  bool WebHelp = false;
  // HTML Help.
  std::string HhwPath;
  bool HhwWorkshop = false;
  bool RunChm = true, HhContents = true, HhIndex = true, HhFullText = true, HhNonScroll = false;
  std::string HhRoot = "HTML";
  bool HhBuildAll = true;
  bool AnimatedGifs = true;
  std::string TocFontName, TocFontSize;
  // Printed documentation.
  bool DocRtf = true, DocNoFixedZone = true, DocNumbered = true, OpenDoc = true;
  // PDF.
  int PdfPageSize = 5;
  int PdfWidth = 2100, PdfHeight = 2970;
  bool PdfLandscape = false;
  int PdfTop = 250, PdfBottom = 250, PdfLeft = 250, PdfRight = 250;
  bool PdfBlank = false;
  // 0 blank ("Vierge"), 1 the topics' own ("Reprendre celui des rubriques"), 2 "Script".
  int PdfBackgroundChoice = 2;
  std::string PdfBackgroundScript = "pdfClassicFond.spr";
  bool PdfNameNumber = true;
  int PdfRate1 = 5, PdfThreshold = 10, PdfRate2 = 5;
  int PdfImageFit = 1;
  int PdfZoom = 90;
  bool PdfGrey = false;
  std::string PdfContents = "pdfSommaire.spr", PdfIndex = "pdfIndex.spr", PdfGlossary = "glossaryterme.spr";
  std::string PdfPassword;
  bool PdfAllowAll = true, PdfPrintHigh = true, PdfPrintLow = true, PdfCopy = true, PdfModify = true,
       PdfAnnotate = true;
  bool PdfCompress = true, PdfRun = true;
  bool PdfProtectionTab = false;  // the protection tab is offered (pdftk can be run)
  // Below the pages.
  std::vector<std::string> Filters;  // "(vide)" first
  std::string Filter;
  int VersionMajor = 1, VersionMinor = 0, VersionBuild = 0;
  bool VersionPublished = false;
  // Profile mode: "Publier..." reads "Enregistrer"; the contents-font
  // controls are hidden.
  bool ProfileMode = false;
  std::string WebSeparator;  // the single page's topic separator
};

// The page sizes of the PDF page list, hundredths of a centimetre, portrait.
struct TPageSizeItem {
  const char* Caption;
  int Width, Height;      // 0 for "Taille personnalisée"
  int PointsW, PointsH;   // the PDF page in points
};
const std::vector<TPageSizeItem>& PageSizeItems();
// The item whose size matches w x h in either order; 9 ("Taille
// personnalisée") when none does.
int SelectPageSizeItem(int w, int h);

// The PDF page in points for the settings: the stock size of the list item,
// else the custom size (hundredths of a centimetre / 3.53); turned for
// landscape.
struct TPdfPageSize {
  int Width = 0, Height = 0;
};
TPdfPageSize PdfPageSize(const TOutputTypeSettings& settings);

// The settings of the project's section (and "CONFIG") of the INI, with
// their defaults; and the keys one page stores. In profile mode the PDF
// page scripts are stored without looking for their files.
class TIniFile32;
TOutputTypeSettings LoadOutputTypeSettings(TIniFile32& ini, const std::string& section);
void StoreOutputTypePage(TIniFile32& ini, const std::string& section, const TOutputTypeSettings& settings, int page,
                         bool profileMode);
// The PDF protection keys, stored even when the dialog is refused.
void StorePdfProtection(TIniFile32& ini, const std::string& section, const TOutputTypeSettings& settings);

// A language the chooser offers.
struct TPublishLanguage {
  std::string Name;       // the language text, as the project keeps it
  bool Outdated = false;  // some topic of this language waits for its translation
};

// The user-interface side of the command.
class TPublishCommandView {
 public:
  virtual ~TPublishCommandView() = default;
  // Shows the output-type dialog modally on the settings; true when
  // "Publier..." (or "Enregistrer") accepted it. Default: accepted as is.
  virtual bool ShowOutputTypeDialog(TOutputTypeSettings& settings) { (void)settings; return true; }
  // The language chooser over the project's languages (the first language,
  // then the others; `Outdated` when topics wait for their translation),
  // `current` ticked, lagging lines in `outdatedColour`: fills `chosen`;
  // false when refused or nothing was ticked. Default: the current language.
  virtual bool ChooseLanguages(const std::vector<TPublishLanguage>& languages, const std::string& current,
                               TColor outdatedColour, std::vector<std::string>& chosen) {
    (void)languages;
    (void)outdatedColour;
    chosen = {current};
    return true;
  }
  // A message for the author (French).
  virtual void ShowMessage(const std::string& text) { (void)text; }
  // The hourglass while the languages are published.
  virtual void SetBusyCursor(bool busy) { (void)busy; }
};
TPublishCommandView& PublishCommandView();
void SetPublishCommandView(TPublishCommandView* view);  // nullptr: the default

// Publishes the open project. startOnWinHelpPage 1 opens the dialog on the
// WinHelp page, else on the web page. mode: -1 the dialog decides; 0 to 4 the
// page of that number, no dialog; 5 the page the dialog opens on; 222 HTML
// Help sources without compiling; 777 the dialog stores a profile's settings
// and nothing is published; anything else publishes nothing. topicIndex 0
// the whole project; above 0 that outline entry alone (a preview).
// A call made while a publication runs is refused with a message.
void PublishProject(unsigned char startOnWinHelpPage, int mode, int topicIndex);
// True from the start of PublishProject to its end (dialogs, every language
// and the checks after the run included): a second call would be refused.
bool PublishCommandRunning();

// The publication state and the command's flags cleared before a command.
void ResetPublishFlags(int topicIndex);
