#include "publish/engine/publish_command.h"

#include <cmath>
#include <stdexcept>

#include "platform/vcl/sysutils.h"
#include "project/containers/restore_points.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "publish/engine/publication_root.h"
#include "script/library/table_registry.h"
#include "publish/engine/publish_driver.h"
#include "publish/help/build_output.h"
#include "publish/help/console_run.h"
#include "publish/help/help_build_view.h"
#include "publish/help/help_compilers.h"
#include "publish/help/output_opening.h"
#include "publish/pdf/pdf_publication.h"
#include "services/toolbox/field_codes.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/text/text_scramblers.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/winhelp_macros.h"
#include "project/store/help_project_options.h"
#include "project/store/project_file.h"

namespace {
TPublishCommandView defaultView;
TPublishCommandView* installedView = nullptr;

// The command's own flags, read by the output build step through its request.
THelpBuildRequest& Flags() {
  static THelpBuildRequest flags;
  return flags;
}
bool commandRunning = false;

const char* const kEmptyFilter = "(vide)";
const char* const kNbsp = "\xA0";

// The key of a PDF page script that is not wanted, or was not found: a
// non-breaking space, which shows the page as not wanted from then on (an
// empty value would read back as the default script).
std::string NotFoundScriptKey() { return kNbsp; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!Trim(line).empty()) out.push_back(Trim(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!Trim(line).empty()) out.push_back(Trim(line));
  return out;
}

// Reading and writing one section, booleans as "0"/"1".
struct TSection {
  TIniFile32* Ini;
  std::string Name;
  std::string S(const std::string& key, const std::string& def) const { return Ini->ReadString(Name, key, def); }
  int I(const std::string& key, int def) const { return Ini->ReadInteger(Name, key, def); }
  bool B(const std::string& key, bool def) const { return Ini->ReadBool(Name, key, def); }
  void W(const std::string& key, const std::string& v) const { Ini->WriteString(Name, key, v); }
  void W(const std::string& key, int v) const { Ini->WriteInteger(Name, key, v); }
  void W(const std::string& key, bool v) const { Ini->WriteBool(Name, key, v); }
  void W(const std::string& key, const char* v) const { Ini->WriteString(Name, key, v); }
};

// "Pdf_password" is kept scrambled; a value of an older version, stored in
// clear, is still read (a scrambled value is upper-case hexadecimal, which
// the descrambler alone turns back into text).
std::string ReadPassword(const TSection& s) {
  const std::string stored = s.S("Pdf_password", "");
  if (stored.empty()) return stored;
  const std::string scrambled = s.S("Pdf_password_enc", "");
  if (scrambled == "1") return DecryptText(stored);
  return stored;
}
void WritePassword(const TSection& s, const std::string& password) {
  s.W("Pdf_password", password.empty() ? std::string() : EncryptText(password));
  s.W("Pdf_password_enc", password.empty() ? std::string() : std::string("1"));
}

// Folder creation errors are ignored: the writers report what they cannot write.
void MakeFolder(const std::string& folder) {
  try {
    ForceFolder(folder);
  } catch (const std::exception&) {
  }
}


}  // namespace

TPublishCommandView& PublishCommandView() { return installedView ? *installedView : defaultView; }
void SetPublishCommandView(TPublishCommandView* view) { installedView = view; }

const std::vector<TPageSizeItem>& PageSizeItems() {
  static const std::vector<TPageSizeItem> items = {
      {"Lettre US (21,59 x 27,94 cm)", 2159, 2794, 612, 792},
      {"L\xE9gal (21,59 x 35,56 cm)", 2159, 3556, 612, 1008},
      {"Executive (18,41 x 26,67 cm)", 1841, 2667, 522, 756},
      {"Folio ( 21,59 x 33,02 cm)", 2159, 3302, 612, 936},
      {"A3 (29,7 x 42 cm)", 2970, 4200, 841, 1190},
      {"A4 (21 x 29,7 cm)", 2100, 2970, 595, 842},
      {"A5 (14,8 x 21 cm)", 1480, 2100, 419, 595},
      {"B4 (25 x 35,3 cm)", 2500, 3503, 708, 992},
      {"B5 (17,65 x 25 cm)", 1765, 2500, 500, 708},
      {"Taille personnalis\xE9" "e", 0, 0, 0, 0},
  };
  return items;
}

int SelectPageSizeItem(int w, int h) {
  const auto& items = PageSizeItems();
  for (int i = 0; i < static_cast<int>(items.size()) - 1; ++i)
    if ((items[i].Width == w && items[i].Height == h) || (items[i].Width == h && items[i].Height == w)) return i;
  return 9;
}

TPdfPageSize PdfPageSize(const TOutputTypeSettings& s) {
  TPdfPageSize size;
  const auto& items = PageSizeItems();
  if (s.PdfPageSize >= 0 && s.PdfPageSize < 9) {
    size.Width = items[s.PdfPageSize].PointsW;
    size.Height = items[s.PdfPageSize].PointsH;
  } else {
    size.Width = static_cast<int>(std::lround(s.PdfWidth / 3.53));
    size.Height = static_cast<int>(std::lround(s.PdfHeight / 3.53));
  }
  if (s.PdfLandscape) std::swap(size.Width, size.Height);
  return size;
}

namespace {

// The boolean and whole-number keys of each page: read with their defaults,
// stored as they are. Page -1: the PDF protection keys, stored even when
// the dialog is refused.
struct TBoolKey {
  int Page;
  const char* Key;
  bool TOutputTypeSettings::*Member;
  bool Default;
};
const TBoolKey kBoolKeys[] = {
    {otWinHelp, "H_W95", &TOutputTypeSettings::Win95, true},
    {otWinHelp, "H_RUN", &TOutputTypeSettings::RunHlp, true},
    {otWinHelp, "H_CNT", &TOutputTypeSettings::MakeCnt, true},
    {otWinHelp, "H_DLL", &TOutputTypeSettings::NoExtensionDll, true},
    {otWinHelp, "H_HPJ", &TOutputTypeSettings::KeepHpj, false},
    {otWinHelp, "H_RTF", &TOutputTypeSettings::KeepRtf, false},
    {otWinHelp, "H_MAJ", &TOutputTypeSettings::UpdateHelpContext, false},
    {otWeb, "HTML auto-test", &TOutputTypeSettings::TestAfter, true},
    {otWeb, "tidy", &TOutputTypeSettings::Tidy, true},
    {otWeb, "XML", &TOutputTypeSettings::XmlProlog, false},
    {otWeb, "HTML Sommaire", &TOutputTypeSettings::WebContents, true},
    {otWeb, "HTML Index", &TOutputTypeSettings::WebIndex, true},
    {otWeb, "HTML Rendu", &TOutputTypeSettings::MaxRendering, true},
    {otWeb, "HTML multiples", &TOutputTypeSettings::SinglePage, false},
    {otWeb, "htmlBuildall", &TOutputTypeSettings::WebBuildAll, true},
    {otWeb, "POPUP", &TOutputTypeSettings::Popups, true},
    {otWeb, "ZONEFIXE", &TOutputTypeSettings::FixedZone, true},
    {otWeb, "webhelp", &TOutputTypeSettings::WebHelp, false},
    {otHtmlHelp, "HHW_RUN", &TOutputTypeSettings::RunChm, true},
    {otHtmlHelp, "HHW_Content", &TOutputTypeSettings::HhContents, true},
    {otHtmlHelp, "HHW_Index", &TOutputTypeSettings::HhIndex, true},
    {otHtmlHelp, "HHW_Full", &TOutputTypeSettings::HhFullText, true},
    {otHtmlHelp, "htmlhelpbuildall", &TOutputTypeSettings::HhBuildAll, true},
    {otPrinted, "DOC_FRM", &TOutputTypeSettings::DocRtf, true},
    {otPrinted, "DOC_FIXE", &TOutputTypeSettings::DocNoFixedZone, true},
    {otPrinted, "DOC_NUM", &TOutputTypeSettings::DocNumbered, true},
    {otPrinted, "OpenDoc", &TOutputTypeSettings::OpenDoc, true},
    {otPdf, "Pdf_NomNumero", &TOutputTypeSettings::PdfNameNumber, true},
    {otPdf, "img_gray_pdf", &TOutputTypeSettings::PdfGrey, false},
    {otPdf, "Pdf_Comp", &TOutputTypeSettings::PdfCompress, true},
    {otPdf, "Pdf_Run", &TOutputTypeSettings::PdfRun, true},
    {-1, "Pdf_autorise_all", &TOutputTypeSettings::PdfAllowAll, true},
    {-1, "Pdf_print_top", &TOutputTypeSettings::PdfPrintHigh, true},
    {-1, "Pdf_print_lower", &TOutputTypeSettings::PdfPrintLow, true},
    {-1, "Pdf_copy", &TOutputTypeSettings::PdfCopy, true},
    {-1, "Pdf_modify", &TOutputTypeSettings::PdfModify, true},
    {-1, "Pdf_annot", &TOutputTypeSettings::PdfAnnotate, true},
};
struct TIntKey {
  const char* Key;
  int TOutputTypeSettings::*Member;
  int Default;
};
// All on the PDF page.
const TIntKey kPdfIntKeys[] = {
    {"Pdf_top", &TOutputTypeSettings::PdfTop, 250},        {"Pdf_bot", &TOutputTypeSettings::PdfBottom, 250},
    {"Pdf_left", &TOutputTypeSettings::PdfLeft, 250},      {"Pdf_right", &TOutputTypeSettings::PdfRight, 250},
    {"Pdf_Taux1", &TOutputTypeSettings::PdfRate1, 5},      {"Pdf_Taille", &TOutputTypeSettings::PdfThreshold, 10},
    {"Pdf_Taux2", &TOutputTypeSettings::PdfRate2, 5},      {"size_img_pdf", &TOutputTypeSettings::PdfImageFit, 1},
    {"Pdf_zoom", &TOutputTypeSettings::PdfZoom, 90},
};

void StoreKeysOf(const TSection& s, const TOutputTypeSettings& o, int page) {
  for (const TBoolKey& k : kBoolKeys)
    if (k.Page == page) s.W(k.Key, o.*k.Member);
  if (page == otPdf)
    for (const TIntKey& k : kPdfIntKeys) s.W(k.Key, o.*k.Member);
}

}  // namespace

TOutputTypeSettings LoadOutputTypeSettings(TIniFile32& ini, const std::string& section) {
  TOutputTypeSettings o;
  const TSection s{&ini, section};
  const TSection c{&ini, "CONFIG"};
  for (const TBoolKey& k : kBoolKeys) o.*k.Member = s.B(k.Key, k.Default);
  for (const TIntKey& k : kPdfIntKeys) o.*k.Member = s.I(k.Key, k.Default);
  if (!o.Win95) o.MakeCnt = false;
  // Web.
  o.StartPage = LowerCase(s.S("Page acceuil", "index")).substr(0, 8);
  o.DocType = s.I("doctype", 0);
  if (o.DocType < 0 || o.DocType > 3) o.DocType = 0;
  o.HtmlLevelChoice = 3;  // the dialog always opens on "HTML 4.0"
  o.HtmlRoot = s.S("HTML racines", "HTML").substr(0, 4);
  // HTML Help.
  o.HhwPath = c.S("HHW", "C:\\Program Files\\HTML Help Workshop\\hhw.exe");
  o.HhwWorkshop = c.B("HHW-workshop", false);
  o.HhNonScroll = c.B("HHW_NonScroll", false);
  o.HhRoot = s.S("Racine HTMLHELP", "HTML").substr(0, 4);
  // PDF: the stored size is the portrait one; the list item follows it.
  o.PdfWidth = s.I("Pdf_L", 2100);
  o.PdfHeight = s.I("Pdf_H", 2970);
  o.PdfLandscape = s.I("Pdf_orient", 0) == 1;
  o.PdfPageSize = SelectPageSizeItem(o.PdfWidth, o.PdfHeight);
  // A script key holding a non-breaking space means "none": an empty value
  // would read back as the default script.
  auto script = [&s](const char* key, const char* def) {
    const std::string text = s.S(key, def);
    return text == kNbsp ? std::string() : text;
  };
  o.PdfBlank = s.B("Pdf_vierge", false);
  o.PdfBackgroundScript = script("Pdf_fscript", "pdfClassicFond.spr");
  o.PdfBackgroundChoice = o.PdfBlank ? 0 : (Trim(o.PdfBackgroundScript).empty() ? 1 : 2);
  o.PdfContents = script("Pdf_Som", "pdfSommaire.spr");
  o.PdfIndex = script("Pdf_idx", "pdfIndex.spr");
  o.PdfGlossary = script("Pdf_Glo", "glossaryterme.spr");
  o.PdfPassword = ReadPassword(s);
  // Below the pages.
  o.Filter = s.S("filtre", "");
  o.VersionMajor = s.I("vMaj", 1);
  o.VersionMinor = s.I("vMin", 0);
  o.VersionBuild = s.I("vbuild", 0);
  o.VersionPublished = s.B("vpub", false);
  return o;
}

namespace {
// Several keys stored with one write of the file: each key saved on its own
// rewrote the whole application INI and waited for the disk, some thirty
// times before every publication.
template <typename Store>
void StoreTogether(TIniFile32& ini, Store store) {
  const bool autoSave = ini.AutoSave;
  ini.AutoSave = false;
  try {
    store();
  } catch (...) {
    ini.AutoSave = autoSave;
    throw;
  }
  ini.AutoSave = autoSave;
  if (autoSave) ini.UpdateFile();
}

void StorePageKeys(TIniFile32& ini, const std::string& section, const TOutputTypeSettings& o, int page,
                   bool profileMode) {
  const TSection s{&ini, section};
  const TSection c{&ini, "CONFIG"};
  StoreKeysOf(s, o, page);
  switch (page) {
    case otWeb:
      s.W("doctype", o.DocType);
      s.W("htmlfilename", true);
      s.W("FRAME", false);
      s.W("HTML racines", o.HtmlRoot.empty() ? std::string("HTML") : o.HtmlRoot.substr(0, 4));
      s.W("JavaScript", true);
      s.W("HTML compilation", o.HtmlLevelChoice);
      s.W("Page acceuil", LowerCase(o.StartPage).substr(0, 8));
      break;
    case otHtmlHelp:
      c.W("HHW", o.HhwPath);
      s.W("Racine HTMLHELP", o.HhRoot.substr(0, 4));
      c.W("HHW_NonScroll", o.HhNonScroll);
      s.W("htmlfilename_chm", true);
      break;
    case otPdf: {
      s.W("Pdf_TaillePage", o.PdfPageSize);
      s.W("Pdf_orient", o.PdfLandscape ? 1 : 0);
      s.W("Pdf_vierge", o.PdfBackgroundChoice == 0);
      // A page script that is not wanted, or cannot be found, shows the page
      // as not wanted.
      auto script = [&](const std::string& text) {
        if (Trim(text).empty() || text == kNbsp) return NotFoundScriptKey();
        if (profileMode) return text;
        std::string path, parameters;
        FindScriptFile(text, path, parameters);
        return path.empty() || !FileExists(path) ? NotFoundScriptKey() : text;
      };
      s.W("Pdf_Som", script(o.PdfContents));
      s.W("Pdf_idx", script(o.PdfIndex));
      s.W("Pdf_Glo", script(o.PdfGlossary));
      // Only "Script" keeps a background script: "Vierge" has none and
      // "Reprendre celui des rubriques" leaves each topic its own.
      s.W("Pdf_fscript", o.PdfBackgroundChoice == 2 && !Trim(o.PdfBackgroundScript).empty()
                             ? o.PdfBackgroundScript
                             : NotFoundScriptKey());
      // Portrait sizes are stored; the orientation says how the page turns.
      s.W("Pdf_L", std::min(o.PdfWidth, o.PdfHeight));
      s.W("Pdf_H", std::max(o.PdfWidth, o.PdfHeight));
      break;
    }
    default:
      break;
  }
}
}  // namespace

void StoreOutputTypePage(TIniFile32& ini, const std::string& section, const TOutputTypeSettings& o, int page,
                         bool profileMode) {
  StoreTogether(ini, [&] { StorePageKeys(ini, section, o, page, profileMode); });
}

void StorePdfProtection(TIniFile32& ini, const std::string& section, const TOutputTypeSettings& o) {
  StoreTogether(ini, [&] {
    const TSection s{&ini, section};
    WritePassword(s, o.PdfPassword);
    StoreKeysOf(s, o, -1);
  });
}

void ResetPublishFlags(int topicIndex) {
  TPublishState& s = PublishState();
  THelpBuildRequest& f = Flags();
  s.ShowPopups = false;
  f.WebChosen = f.OpenDocument = f.TestAfter = false;
  s.OutputPdf = s.OutputHtmlHelp = false;
  f.HtmlHelpFixedZone = false;
  f.MakeContentsFile = false;
  s.FixedZone = true;
  f.RunCompleted = 0;
  s.OutputWord = false;
  f.NoCompile = false;
  if (VrProject() != nullptr && topicIndex >= 0) VrProject()->SaveCurrentTopicIfOpen();
  s.Use32BitCompiler = SetWinHelpOutputPaths();
}

namespace {

// Puts back what the command changed, whichever way it leaves.
struct TCommandEnd {
  bool savedNoContents, savedNoIndex;
  std::string savedRoot;
  std::string savedLanguage;
  std::string savedFolder;
  bool busy = false;
  ~TCommandEnd() {
    PublishState().NoContentsPage = savedNoContents;
    PublishState().NoIndexPage = savedNoIndex;
    SetPublicationRoot(savedRoot);
    if (TkaskVrProject* p = VrProject(); p != nullptr && !savedLanguage.empty()) p->SetCurrentLanguage(savedLanguage);
    SetCurrentDir(savedFolder);
    if (busy) PublishCommandView().SetBusyCursor(false);
    // The tables the scripts of the run changed are saved and closed.
    TableRegistry().CloseTables();
    ProjectWindow().PublicationEnded();
    commandRunning = false;
  }
};

void SetUpWinHelp(const TOutputTypeSettings& o, TPublishState& s, THelpBuildRequest& f) {
  KeepExistingHelpProject = false;
  KeepExistingRtf = false;
  s.OutputRtf = true;
  s.OutputText = s.OutputHtml = false;
  f.RunHelpViewer = o.RunHlp;
  s.UseExtensionDll = !o.NoExtensionDll;
  const std::string work = WorkFolder();
  TIniFile32* ini = GetAppIni();
  const std::string key = o.Win95 ? "Compilateur 32 bits" : "Compilateur 16 bits";
  const std::string exe = o.Win95 ? "HCRTF.EXE" : "HCP.EXE";
  std::string compiler = ini ? ini->ReadString("CONFIG", key, work + exe) : work + exe;
  if (UpperCase(compiler).find(exe) == std::string::npos) compiler = work + exe;
  f.CompilerPath = compiler;
  s.Use32BitCompiler = SetWinHelpOutputPaths();
  if (s.Use32BitCompiler && f.MakeContentsFile) s.NoContentsPage = true;
  f.OutputFile.clear();
}

void SetUpWeb(const TOutputTypeSettings& o, TPublishState& s, THelpBuildRequest& f, const std::string& root,
              int topicIndex) {
  s.XmlProlog = o.XmlProlog;
  f.WebChosen = true;
  f.TestAfter = o.TestAfter;
  s.TidyCheck = o.Tidy;
  s.OutputHtml = true;
  s.OutputRtf = s.OutputText = false;
  // Pages are named after the topics or grouped in one page: no root.
  s.PageRoot.clear();
  s.PagesByName = !o.SinglePage;
  MakeFolder(root + "HTML");
  s.MaxRendering = o.MaxRendering;
  s.JavaScript = s.AnimatedGifs = true;
  s.HtmlLevel = o.HtmlLevelChoice == 0 ? 0 : o.HtmlLevelChoice == 3 ? 3 : 1;
  s.ShowPopups = false;
  s.FixedZone = false;
  s.FrameSet = false;
  // Web help is the site with its contents, index and search pages: the
  // project's options that leave them out do not apply to it.
  s.OutputWebHelp = o.WebHelp;
  if (o.WebHelp) s.NoContentsPage = s.NoIndexPage = s.NoContentsOption = false;
  if (topicIndex > 0) s.NoContentsPage = s.NoIndexPage = true;
  s.WebContents = o.WebContents && !s.NoContentsPage;
  s.WebIndex = o.WebIndex && !s.NoIndexPage;
  s.StartPage = o.StartPage;
  f.OutputFile.clear();
  f.ImageExtension = GetImageOutputSettings().Extension;
}

void SetUpHtmlHelp(const TOutputTypeSettings& o, TPublishState& s, THelpBuildRequest& f) {
  s.NoContentsPage = true;
  s.OutputHtmlHelp = true;
  s.PagesByName = true;
  s.ShowPopups = true;
  s.FrameSet = false;
  s.OutputHtml = true;
  s.OutputRtf = s.OutputText = false;
  s.PageRoot = o.HhRoot.substr(0, 4);
  s.WebContents = s.WebIndex = false;
  s.MaxRendering = true;
  s.HtmlLevel = 3;
  s.AnimatedGifs = o.AnimatedGifs;
  s.HhContents = o.HhContents;
  s.HhIndex = o.HhIndex;
  s.HhFullText = o.HhFullText;
  f.ViewChm = o.RunChm;
  s.FixedZone = false;
  f.HtmlHelpFixedZone = o.HhNonScroll;
  f.ImageExtension = ".gif";
  f.OutputFile.clear();
}

void SetUpPrinted(const TOutputTypeSettings& o, TPublishState& s, THelpBuildRequest& f, const std::string& root,
                  const std::string& publication) {
  f.OpenDocument = o.OpenDoc;
  if (o.DocRtf) {
    s.UseExtensionDll = false;
    s.OutputRtf = s.OutputWord = true;
    s.OutputText = s.OutputHtml = false;
    s.FixedZone = !o.DocNoFixedZone;
    s.NumberHeadings = o.DocNumbered;
    MakeFolder(root + "RTF");
    f.OutputFile = root + "RTF/" + publication + ".rtf";
  } else {
    s.OutputText = true;
    s.OutputRtf = s.OutputWord = s.OutputHtml = false;
    MakeFolder(root + "TXT");
    f.OutputFile = root + "TXT/" + publication + ".txt";
  }
}

}  // namespace

namespace {

// "script.spr:Title": the page's title after the script unless it holds one.
std::string PdfPageScript(const std::string& script, const std::string& title) {
  if (Trim(script).empty()) return {};
  return AddNameSuffix(script, title, ':');
}

// One language's PDF: the settings as the publication's parameters, the
// file deleted when the run fails, secured and shown when asked.
// True when the PDF file was written.
bool PublishPdfLanguage(const TOutputTypeSettings& o, TkaskVrProject& project, const std::string& contentsTitle,
                        const std::string& root, int topicIndex, bool lastLanguage) {
  TpdfParam param;
  ForceFolder(root + "PDF");
  param.FileName = root + "PDF/" + project.GetPublicationName() + ".pdf";
  if (topicIndex > 0) param.FileName = PdfPreviewFileName(param.FileName);
  param.PreviewTopic = topicIndex;
  param.GreyImages = o.PdfGrey;
  param.ImageFitMode = o.PdfImageFit;
  const std::string contents =
      project.TranslateText(contentsTitle.empty() ? MsgTableOfContents() : contentsTitle);
  // A one-topic preview is the topic alone: it opens on the topic, not on a
  // contents page made for it.
  if (topicIndex <= 0) {
    param.ContentsPage = PdfPageScript(o.PdfContents, contents);
    param.IndexPage = PdfPageScript(o.PdfIndex, "Index");
    param.GlossaryPage = PdfPageScript(o.PdfGlossary, "Glossaire");
  }
  param.PageFrame = o.PdfBackgroundChoice == 2 ? o.PdfBackgroundScript : std::string();
  param.FooterNameAndNumber = o.PdfNameNumber;
  param.ImageZoom = o.PdfZoom;
  param.SizeThreshold = o.PdfThreshold;
  param.SmallImageQuality = 100 - o.PdfRate2;
  param.LargeImageQuality = 100 - o.PdfRate1;
  param.PlainPages = o.PdfBackgroundChoice == 0;
  param.Subject = project.TranslateText(project.AppIni ? project.AppIni->ReadString(project.GetProjectName(),
                                                                                    "Infos Projet", "")
                                                       : std::string());
  param.Author = SubstituteFields("[#8]");
  param.Title = SubstituteFields("[#7]");
  param.Compress = o.PdfCompress;
  const TPdfPageSize size = PdfPageSize(o);
  param.PageWidth = size.Width;
  param.PageHeight = size.Height;
  param.TopMargin = static_cast<int>(std::lround(o.PdfTop / 3.53));
  param.BottomMargin = static_cast<int>(std::lround(o.PdfBottom / 3.53));
  param.LeftMargin = static_cast<int>(std::lround(o.PdfLeft / 3.53));
  param.RightMargin = static_cast<int>(std::lround(o.PdfRight / 3.53));
  param.HeaderOffset = static_cast<int>(std::lround(param.TopMargin / 2.0)) + 8;
  param.FooterOffset = static_cast<int>(std::lround(param.BottomMargin / 2.0));

  // A cancelled or failed run leaves the file as it was: the last good
  // publication stays.
  if (!PublishPdf(param)) return false;
  // A one-topic preview is shown in the main window: never secured, never
  // opened in another program.
  if (topicIndex > 0 || !o.PdfRun || !lastLanguage || !FileExists(param.FileName)) return true;
  if (!o.PdfPassword.empty()) {
    // The secured copy takes the file's name only when pdftk wrote it.
    TPdfPermissions permissions;
    permissions.All = o.PdfAllowAll;
    permissions.Printing = o.PdfPrintHigh;
    permissions.DegradedPrinting = o.PdfPrintLow;
    permissions.CopyContents = o.PdfCopy;
    permissions.ModifyContents = o.PdfModify;
    permissions.ModifyAnnotations = o.PdfAnnotate;
    const std::string secured = param.FileName + ".sec.pdf";
    TConsoleOutcome outcome;
    const TConsoleJudge judge = [&secured](TConsoleOutcome& out) { return PdftkSucceeded(out, secured); };
    if (RunConsoleProgram(PdftkCall(PdftkProgram(), param.FileName, o.PdfPassword, permissions), outcome,
                          kConsoleTimeLimitMs, judge) &&
        FileExists(secured)) {
      DeleteFile(param.FileName);
      RenameFile(secured, param.FileName);
    }
  }
  OpenPdfFile(param.FileName);
  return true;
}

// What a whole publication of the page's output writes: its file, or the
// folder of its pages.
std::string WrittenOutput(const TOutputTypeSettings& o, const TPublishState& s, const THelpBuildRequest& f,
                          const std::string& root, const std::string& publication) {
  switch (o.Page) {
    case otWinHelp:
      return root + (s.Use32BitCompiler ? "HLP32/" : "HLP16/");
    case otWeb:
      return root + "HTML/";
    case otHtmlHelp: {
      const std::string chm = root + "HTMLHELP/" + publication + ".chm";
      return !f.NoCompile && FileExists(chm) ? chm : root + "HTMLHELP/";
    }
    case otPrinted:
      return f.OutputFile;
    case otPdf:
      return root + "PDF/" + publication + ".pdf";
  }
  return root;
}

}  // namespace

bool PublishCommandRunning() { return commandRunning || PublicationBusy(); }

void PublishProject(unsigned char startOnWinHelpPage, int mode, int topicIndex) {
  TPublishCommandView& view = PublishCommandView();
  TkaskVrProject* project = VrProject();
  TIniFile32* ini = GetAppIni();
  if (project == nullptr || project->ProjectFile.empty() || ini == nullptr) return;
  // A second publication while one runs would share its state and folders.
  if (commandRunning || PublicationBusy()) {
    view.ShowMessage(MsgPublicationAlreadyRunning());
    return;
  }
  commandRunning = true;
  TPublishState& state = PublishState();
  THelpBuildRequest& flags = Flags();
  TCommandEnd end{state.NoContentsPage, state.NoIndexPage, PublicationRoot(), project->GetCurrentLanguage(),
                  GetCurrentDir()};
  ProjectWindow().PublicationStarting(topicIndex);
  project->SaveProjectData();
  state.OutputWebHelp = false;
  ResetPublishFlags(topicIndex);
  // The project's "Ne pas créer la Table des matières" and "Ne pas créer le
  // Glossaire": every output starts from them; some outputs force them for
  // the run, and the end of the command puts back the run's two values (the
  // option itself stays, for the page names read after the run).
  state.NoContentsPage = state.NoContentsOption = ProjectData().MakeContents == 0;
  state.NoIndexPage = ProjectData().MakeGlossary == 0;
  // "Projets liés": their outputs join this project's.
  std::string linked = Trim(LinkedProjects());
  if (!linked.empty() && linked.back() == ';') linked.pop_back();
  state.LinkedProjects = linked;

  const std::string section = project->GetProjectName();
  TOutputTypeSettings o = LoadOutputTypeSettings(*ini, section);
  o.Win95 = state.Use32BitCompiler;  // the box shows the configured compiler
  if (!o.Win95) o.MakeCnt = false;
  o.PdfProtectionTab = PdftkAvailable();
  o.ProfileMode = mode == 777;
  o.Page = startOnWinHelpPage == 1 ? otWinHelp : otWeb;
  o.WebSeparator = HtmlSeparator();
  o.VistaCompatible = project->GetHlpVistaOption();
  o.TocFontName = project->GetChmTocFontName();
  o.TocFontSize = project->GetChmTocFontSize();
  o.UpdateHelpContext = flags.UpdateHelpContext;
  {
    TStringList filters;
    project->GetCompileFilterNames(&filters);
    o.Filters = {kEmptyFilter};
    for (int i = 0; i < filters.Count(); ++i) o.Filters.push_back(filters[i]);
    if (o.Filter.empty()) o.Filter = o.Filters.front();
  }

  bool accepted = false;
  bool noCompileRequested = false;
  if (mode == -1 || mode == 777) {
    accepted = view.ShowOutputTypeDialog(o);
  } else if (mode == 222) {
    mode = 2;
    o.Page = otHtmlHelp;
    noCompileRequested = true;
    accepted = true;
  } else if (mode >= 0 && mode < 6) {
    if (mode <= otPdf) o.Page = mode;
    accepted = true;
  }
  if (!accepted && mode != -1) return;  // modes 6 and above publish nothing and store nothing
  if (!accepted) {
    // Closing the dialog keeps the PDF protection settings and nothing else.
    mode = 777;
    topicIndex = -1;
  }
  StorePdfProtection(*ini, section, o);
  view.SetBusyCursor(true);
  end.busy = true;

  // The languages to publish.
  std::vector<std::string> languages;
  if (topicIndex > 0) {
    languages.push_back(project->GetCurrentLanguage());
  } else if (topicIndex == 0) {
    const std::vector<std::string> all = Lines(project->GetProjectLanguages());
    if (!all.empty()) {
      // The first language, then the others, each once; a translation with
      // topics still to translate (status 3) is flagged.
      const std::string first = project->GetFirstLanguage();
      std::vector<TPublishLanguage> offered{{first, false}};
      for (const std::string& language : all) {
        if (Trim(language).empty() || language == first) continue;
        bool seen = false;
        for (const TPublishLanguage& o : offered) seen = seen || o.Name == language;
        if (!seen) offered.push_back({language, project->CountTopicsWithStatus(language, "3") > 0});
      }
      TColor lagging = 0;
      if (!project->GetStatusColorByNumber("3", lagging)) lagging = 0x0000FF;
      if (!view.ChooseLanguages(offered, project->GetCurrentLanguage(), lagging, languages) || languages.empty())
        topicIndex = -1;
    } else {
      languages.push_back(project->GetFirstLanguage());
    }
  }
  if (topicIndex == -1) return;

  ini->WriteString(section, "filtre", o.Filter);
  if (o.Filter != kEmptyFilter && !o.Filter.empty()) project->SetRunFilter(o.Filter);
  if (languages.empty()) languages.push_back(project->GetFirstLanguage());
  SetHtmlSeparator(o.WebSeparator);

  const std::string baseRoot = IncludeTrailingPathDelimiter(
      PublicationRoot().empty() ? project->ProjectFolder : PublicationRoot());
  std::string written, unfinished;  // the outputs of the languages, as the author reads them
  for (size_t li = 0; li < languages.size(); ++li) {
    project->SetCurrentLanguage(languages[li]);
    std::string root = baseRoot;
    const std::string code = project->GetLanguageCode();
    auto makeFolders = [](const std::string& folder) {
      MakeFolder(folder);
      MakeFolder(folder + "IMAGES.VRN");
      MakeFolder(folder + "DATABASE.VRN");
    };
    if (!code.empty() && root.find("/" + code + "/") == std::string::npos) {
      root += code + "/";
      makeFolders(root);
    }
    const std::string profile = project->ActiveProfile;
    if (!profile.empty() && root.find("/" + profile + "/") == std::string::npos) {
      root += profile + "/";
      makeFolders(root);
    }
    SetPublicationRoot(root);
    state.RunLanguage = LowerCase(languages[li].substr(0, 2));
    ini->WriteBool(section, "htmlBuildall", o.WebBuildAll);
    ini->WriteBool(section, "htmlhelpbuildall", o.HhBuildAll);

    // The version: only a changed project counts a new build.
    if (topicIndex == 0 && project->IsModified()) {
      if (ini->ReadBool(section, "vpub", false)) {
        ini->WriteString(section, "datepub", DateTimeToStr(Now()));
        CreateRestorePoint(project->ProjectFile,
                           MsgOfficialVersion() + " " + project->GetProjectVersion() + "!", true);
      }
      if (o.VersionBuild + 1 < 32700) {
        ++o.VersionBuild;
        ini->WriteInteger(section, "vbuild", o.VersionBuild);
        project->SetProjectVersion(std::to_string(ini->ReadInteger(section, "vMaj", 1)) + "." +
                                   std::to_string(ini->ReadInteger(section, "vMin", 0)) + "." +
                                   std::to_string(o.VersionBuild));
      }
    }
    project->SetModified(false);
    flags.RunCompleted = 1;
    flags.MakeContentsFile = o.MakeCnt;
    flags.UpdateHelpContext = o.UpdateHelpContext;
    state.OutputPdf = false;
    CompileVariables().Clear();

    if (mode == 777) {
      for (int page = otWinHelp; page <= otPdf; ++page) StoreOutputTypePage(*ini, section, o, page, true);
      project->SetHlpVistaOption(o.VistaCompatible);
      project->SetChmTocFontName(o.TocFontName);
      project->SetChmTocFontSize(o.TocFontSize);
      continue;
    }
    StoreOutputTypePage(*ini, section, o, o.Page, false);
    switch (o.Page) {
      case otWinHelp:
        project->SetHlpVistaOption(o.VistaCompatible);
        SetUpWinHelp(o, state, flags);
        break;
      case otWeb:
        SetUpWeb(o, state, flags, root, topicIndex);
        break;
      case otHtmlHelp:
        project->SetChmTocFontName(o.TocFontName);
        project->SetChmTocFontSize(o.TocFontSize);
        SetUpHtmlHelp(o, state, flags);
        break;
      case otPrinted:
        SetUpPrinted(o, state, flags, root, project->GetPublicationName());
        break;
      case otPdf:
        state.OutputPdf = true;
        state.OutputText = state.OutputRtf = state.OutputHtml = false;
        break;
    }
    flags.NoCompile = noCompileRequested;
    bool completed;
    if (o.Page == otPdf) {
      completed = PublishPdfLanguage(o, *project, ini->ReadString(section, "Table des Mati\xE8res", ""), root,
                                     topicIndex, li + 1 == languages.size());
    } else {
      BuildOutput(flags, topicIndex);
      completed = flags.RunCompleted != 0;
    }
    std::string& where = completed ? written : unfinished;
    where += (where.empty() ? "" : " ; ") + WrittenOutput(o, state, flags, root, project->GetPublicationName());
  }
  if (mode == 777) return;
  // The author reads what a whole publication wrote and where, also when
  // nothing opens it afterwards; a topic's preview shows itself.
  if (topicIndex == 0) {
    if (!unfinished.empty()) HelpBuildView().SetStatusText(MsgPublicationNotFinished() + unfinished);
    else if (!written.empty()) HelpBuildView().SetStatusText(MsgPublicationWritten() + written);
  }
  // The media files of the web pages serve every language: copied into the
  // other languages' folders. With one language there is nowhere to copy
  // them, and the site's tree is not walked for them.
  TStringList media;
  for (const char* ext : {".xml", ".txt", ".htc", ".mp3", ".swf"}) {
    if (languages.size() < 2) break;
    TStringList found;
    SearchFilesInTree(baseRoot + "HTML/", ext, found);
    for (int i = 0; i < found.Count(); ++i)
      if (LowerCase(ExtractFileExt(found[i])) == ext) media.Add(found[i]);
  }
  for (size_t li = 1; li < languages.size() && media.Count() > 0; ++li) {
    const std::string target = baseRoot + languages[li].substr(0, 2) + "/HTML/";
    if (!DirectoryExists(target)) continue;
    for (int i = 0; i < media.Count(); ++i) CopyFileForced(media[i], target + ExtractFileName(media[i]));
  }
  // The PDF publication's work pictures.
  TStringList pictures;
  SearchFilesInTree(baseRoot + "PDF/", ".", pictures);
  for (int i = 0; i < pictures.Count(); ++i) {
    const std::string ext = LowerCase(ExtractFileExt(pictures[i]));
    if (ext == ".bmp" || ext == ".png" || ext == ".jpg") DeleteFile(pictures[i]);
  }
}
