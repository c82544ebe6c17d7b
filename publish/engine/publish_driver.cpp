#include "publish/engine/publish_driver.h"

#include <algorithm>
#include <set>
#include <optional>

#include "platform/vcl/sysutils.h"
#include "project/containers/xml_data.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/def_css.h"
#include "publish/engine/glossary_links.h"
#include "publish/engine/glyph_cache.h"
#include "publish/engine/contents_page.h"
#include "publish/engine/index_pages.h"
#include "publish/pages/def_link.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/search_pages.h"
#include "publish/engine/winhelp_index.h"
#include "publish/engine/published_pictures.h"
#include "publish/links/link_targets.h"
#include "publish/engine/rtf_heading_styles.h"
#include "publish/engine/rtf_tables.h"
#include "publish/renderers/engine_lists.h"
#include "script/library/library_state.h"
#include "services/files/file_routines.h"
#include "services/files/output_cleaning.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/publication_state/compile_variables.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "styles/model/html_css.h"

namespace {

TPublishProject* installedProject = nullptr;
TTitleTopicWriter defaultWriter;
TTopicWriter* installedWriter = &defaultWriter;
bool running = false;

const char* const kCrLf = "\r\n";

std::string Trimmed(std::string folder) {
  folder = NormalizeSeparators(folder);
  while (!folder.empty() && folder.front() == '/') folder.erase(0, 1);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string RunLanguageOf(const std::string& language) {
  if (language.size() < 3) return "fr";
  return LowerCase(language.substr(0, 2));
}

void WriteChangedPages(const TPublishRun& run) {
  std::string text = std::string("[Modified]") + kCrLf;
  for (const std::string& page : run.ChangedPages) text += page + "=0" + kCrLf;
  WriteFileAtomic(ChangedPagesFile(run.Project.ProjectFile(), run.Project.ProfileName()), text);
}

std::vector<TCleanRequest> CleaningBeforeRun(const TPublishRun& run, const TOutputFolders& f) {
  std::vector<TCleanRequest> r;
  // A single-topic run keeps the object pictures: the editor's previews
  // number theirs after the ones on disk.
  if (run.WholeRun) r.push_back({f.Html, {"*.css", "obj*.*", "dbt*.*", "*.bmp", "*.php"}, true});
  else r.push_back({f.Html, {"*.css", "*.bmp", "*.php"}, true});
  if (run.WholeRun) {
    r.push_back({f.Html, {"*.js"}, false});
    r.push_back({f.Images, {"obj*.*", "dbt*.*"}, false});
  }
  r.push_back({f.HtmlHelpHtml, {"*.php"}, false});
  if (run.WholeRun && run.State.OutputHtml) {
    r.push_back({run.State.OutputHtmlHelp ? f.HtmlHelpHtml : f.Html, {"*.htm", "*.js", "*.class"}, false});
  }
  return r;
}

void Clean(const TPublishRun& run, const std::vector<TCleanRequest>& requests) {
  CleanOutputFolders(requests, ExtractFilePath(run.Project.ProjectFile()), WorkFolder(), HomeFolder());
}

}  // namespace

TPublishProject* InstalledPublishProject() { return installedProject; }
void SetPublishProject(TPublishProject* project) { installedProject = project; }
TTopicWriter& TopicWriter() { return *installedWriter; }
void SetTopicWriter(TTopicWriter* writer) { installedWriter = writer ? writer : &defaultWriter; }
bool PublicationBusy() { return running; }

TOutputFolders OutputFolders(const std::string& root, const std::string& imageFolder) {
  TOutputFolders f;
  const std::string r = IncludeTrailingPathDelimiter(root);
  f.Hlp16 = r + "HLP16/";
  f.Hlp32 = r + "HLP32/";
  f.Html = r + "HTML/";
  const std::string images = Trimmed(imageFolder);
  f.Images = images.empty() ? f.Html : f.Html + images + "/";
  f.HtmlHelp = r + "HTMLHELP/";
  f.HtmlHelpHtml = r + "HTMLHELP/html/";
  f.Txt = r + "TXT/";
  f.Rtf = r + "RTF/";
  return f;
}

std::string ChangedPagesFile(const std::string& projectFile, const std::string& profile) {
  return ChangeFileExt(projectFile, "." + profile + (profile.empty() ? "crc" : ".crc"));
}

bool TTitleTopicWriter::CompileTopicPage(TPublishRun& run, int position) {
  const std::string title = run.Project.OutlineTitle(position);
  const TPublishState& s = run.State;
  if (run.SinglePage) {
    run.SinglePageText += "<h1>" + EscapeHtmlAttribute(title) + "</h1>" + kCrLf;
  } else if (s.OutputHtml) {
    const std::string page = run.Project.TopicPage(position);
    const std::string path = run.HtmlFolder + page;
    const bool help = s.OutputHtmlHelp;
    const std::string escaped = EscapeHtmlAttribute(title);
    std::string html = std::string("<!DOCTYPE html>") + kCrLf + "<html><head><meta charset=\"" +
                       (help ? "windows-1252" : "utf-8") + "\" /><title>" + escaped + "</title></head>" + kCrLf +
                       "<body><h1>" + escaped + "</h1></body></html>" + kCrLf;
    WriteOutputFile(path, help ? html : AnsiToUtf8(html));
    if (help) {
      run.FileList.push_back("html/" + page);
      run.AliasText += "IDH_" + MakeAnchorName(run.Project.TopicName(title)) + "=html/" + page + kCrLf;
    } else {
      run.AddChangedPage(path);
    }
  }
  if (s.OutputRtf) run.RtfBody += "{\\b " + title + "}\\par\\page" + kCrLf;
  if (s.OutputText) run.Text += title + kCrLf;
  return true;
}

void TTitleTopicWriter::WriteHtmlHelpContents(TPublishRun& run) { ::WriteHtmlHelpContents(run); }

void TTitleTopicWriter::WriteContentsPage(TPublishRun& run) {
  if (run.State.OutputRtf && !run.State.OutputWord) {
    run.RtfBody += WinHelpContentsTopic(run);
    return;
  }
  if (!run.State.OutputHtml || run.State.OutputHtmlHelp) return;
  contents_.clear();
  ::WriteContentsPage(run, *this, run.SinglePage ? run.SinglePageText : contents_, contentsPath_);
}

void TTitleTopicWriter::WriteContentsList(TPublishRun& run) {
  if (!run.State.OutputHtml || run.State.OutputHtmlHelp) return;
  ::WriteContentsList(run, run.SinglePage ? run.SinglePageText : contents_, contentsPath_);
  contents_.clear();
}

bool TTitleTopicWriter::WriteContentsEntry(TPublishRun& run, int position) {
  return WriteWinHelpContentsEntry(run, position);
}

void TTitleTopicWriter::EndContents(TPublishRun& run) {
  // The entries' font run ends with the contents topic.
  if (run.State.OutputRtf && !run.State.OutputWord)
    run.RtfBody += InterpretedCode(run, "<<FNT(END)>>") + "\\plain\\page" + kCrLf;
}

void TTitleTopicWriter::WriteEndOfRun(TPublishRun& run) {
  const TPublishState& s = run.State;
  if (s.OutputWebHelp || (s.OutputHtml && (!s.NoIndexPage || s.OutputHtmlHelp))) WriteIndexPages(run, *this);
  WriteWebHelpSearchPages(run, *this);
  WriteWinHelpEndTopics(run);
}

std::string HtmlHelpProjectText(TPublishRun& run) {
  TPublishProject& p = run.Project;
  const TPublishState& s = run.State;
  const std::string pub = LowerCase(p.PublicationName());
  std::string defaultPage = "html/index.htm";
  for (int i = 2; i <= p.OutlineCount(); ++i) {
    if (!p.IsPublished(i)) continue;
    if (i != 2) defaultPage = "html/" + p.TopicPage(i);
    break;
  }
  const std::string nav = s.HhContents ? "0x21520" : "0x21500";
  std::string t = std::string("[ALIAS]") + kCrLf + run.AliasText;
  t += std::string("[MAP]") + kCrLf + "#include " + pub + ".h" + kCrLf;
  t += std::string("[WINDOWS]") + kCrLf;
  std::vector<THelpWindow> windows = p.HelpWindows();
  if (windows.size() > 11) windows.resize(11);
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    const std::string rect = "[" + std::to_string(w->X) + "," + std::to_string(w->Y) + "," +
                             std::to_string(w->X + w->Width) + "," + std::to_string(w->Y + w->Height) + "]";
    const std::string files = "\"" + pub + ".hhc\",\"" + pub + ".hhk\"";
    if (!SameText(w->Name, "main")) {
      t += w->Name + "=\"" + w->Title + "\"," + files + ",,,,,,,,,0x200c," + rect + ",,,,,,,0" + kCrLf;
    } else if (w->Maximized) {
      t += "main=\"" + w->Title + "\"," + files + ",,\"" + defaultPage + "\",,,,," + nav + ",230,0x304e," + rect +
           ",0x1800000,,,,,,0" + kCrLf;
    } else {
      t += "main=\"" + w->Title + "\"," + files + ",\"\",\"" + defaultPage + "\",,,,," + nav + ",230,0x304e," +
           rect + ",0x800000,,,,,,0" + kCrLf;
    }
  }
  // Names in the options are relative to the project's folder: the help
  // compiler would store absolute ones inside the compiled file.
  t += std::string("[OPTIONS]") + kCrLf + "Flat = no" + kCrLf + "Auto Index = yes" + kCrLf + "Default Window=main" +
       kCrLf + "Display compile progress=Yes" + kCrLf + "Error log file=" + pub + ".txt" + kCrLf;
  if (s.HhContents) t += "Compiled file=" + pub + ".chm" + kCrLf;
  if (s.HhIndex) t += "Index file = " + pub + ".hhk" + kCrLf;
  if (s.HhFullText) t += std::string("Full-text search = Yes") + kCrLf;
  t += "title = " + p.HelpTitle() + kCrLf;
  if (s.HhContents) t += "Contents file = " + pub + ".hhc" + kCrLf;
  t += std::string("[FILES]") + kCrLf;
  for (const std::string& f : run.FileList) t += f + kCrLf;
  // And what the pages and scripts brought in besides (pictures of links,
  // pictures scripts copied).
  std::set<std::string> listed(run.FileList.begin(), run.FileList.end());
  const TStringList& extra = HtmlHelpProjectFiles();
  for (int i = 0; i < extra.Count(); ++i)
    if (listed.insert(extra[i]).second) t += extra[i] + kCrLf;
  return t;
}

std::string HtmlHelpHeaderText(TPublishRun& run) {
  TPublishProject& p = run.Project;
  std::string t;
  for (int i = 2; i <= p.OutlineCount(); ++i) {
    if (!p.IsPublished(i)) continue;
    const std::string title = p.OutlineTitle(i);
    t += "#define IDH_" + MakeAnchorName(p.TopicName(title)) + " " + std::to_string(p.ContextNumber(title)) + kCrLf;
  }
  return t;
}

void CompileProject(const std::string& file, int start) {
  TPublishProject* project = InstalledPublishProject();
  if (!project || !project->IsOpen()) return;
  // The run starts from the publish command's settings; what the run sets in
  // its own state (language, page root) stays with the run.
  TPublishRun run(*project);
  run.State = PublishState();
  CompileProject(run, TopicWriter(), file, start);
}


std::vector<std::string> LinkedProjectNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t semi = std::min(list.find(';', from), list.size());
    const std::string name = Trim(list.substr(from, semi - from));
    if (!name.empty()) names.push_back(name);
    from = semi + 1;
  }
  return names;
}

namespace {


// A name read from the settings used as a file name: without a folder part,
// so that it never reaches outside the folder it is joined to; "" otherwise.
std::string PlainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) return {};
  return name;
}

// A file moved over whatever holds its new name: the name belongs to it now.
void MoveOver(const std::string& from, const std::string& to) {
  if (!FileExists(from) || SameFile(from, to)) return;
  if (FileExists(to)) DeleteFile(to);
  RenameFile(from, to);
}

// The compiled help of linked projects beside this project's, refreshed when
// the linked project's file changed.
void CopyLinkedHelp(TPublishRun& run, const TOutputFolders& f, const std::vector<std::string>& linked) {
  const TPublishState& s = run.State;
  const char* const sub = s.Use32BitCompiler ? "HLP32/" : "HLP16/";
  const std::string target = s.Use32BitCompiler ? f.Hlp32 : f.Hlp16;
  for (const std::string& name : linked) {
    const std::string file = run.Project.ProjectFileOf(name);
    if (file.empty() || !FileExists(file) || PlainName(name).empty()) continue;
    for (const char* ext : {".hlp", ".cnt"}) {
      const std::string from = ExtractFilePath(file) + sub + name + ext;
      const std::string to = target + name + ext;
      if (!FileExists(from) || SameFile(from, to)) continue;
      if (FileExists(to) && !FileDatesDiffer(from, to) && FileSizeOf(from) == FileSizeOf(to)) continue;
      CopyFileAtomic(from, to);
    }
  }
}

// The web output of linked projects merged into this one: each project's
// start page and glossary renamed after its number.
void MergeLinkedWebOutputs(TPublishRun& run, const TOutputFolders& f, const std::vector<std::string>& linked) {
  TPublishProject& p = run.Project;
  const std::string ownFolder = ExtractFilePath(p.ProjectFile());
  int number = 0;
  for (const std::string& name : linked) {
    const std::string file = p.ProjectFileOf(name);
    if (file.empty() || !FileExists(file)) continue;
    const std::string folder = ExtractFilePath(file);
    // A project linked to itself would rename its own start page away.
    if (SameFile(folder, ownFolder)) continue;
    ++number;
    const std::string from = folder + "HTML/";
    if (!SameFile(from, f.Html))
      for (const std::string& relative : ListTreeRegularFiles(from)) CopyFileForced(from + relative, f.Html + relative);
    const std::string n = std::to_string(number);
    const std::string startPage = PlainName(p.StartPageOf(name));
    if (!startPage.empty()) MoveOver(f.Html + startPage + ".htm", f.Html + "index" + n + ".htm");
    MoveOver(f.Html + "glossary.htm", f.Html + "gloss" + n + ".htm");
  }
}

// The body tag of the single page.
std::string SinglePageBodyTag(const TPublishRun& run, const TPageBackground& background) {
  const TPublishState& s = run.State;
  if (s.HtmlLevel == 1) return "<body>";
  std::string attributes = run.BodyAttributes;
  std::string onload = run.OnloadCalls;
  if (!onload.empty()) onload += ";";
  if (run.PageNeedsAnimation && (s.OutputHtmlHelp || s.JavaScript)) onload += "jIA();";
  if (!onload.empty()) attributes += " onload=\"" + onload + "\"";
  if (!background.Image.empty() && background.Fixed) attributes = " bgproperties=\"fixed\" " + attributes;
  // A blank before the attributes, with a background too: "...png"class=..."
  // would not be read as two attributes.
  if (!attributes.empty() && attributes[0] != ' ') attributes = " " + attributes;
  if (!background.Image.empty())
    return "<body background=\"" + EscapeHtmlAttribute(background.Image) + "\"" + attributes + ">";
  return "<body" + attributes + ">";
}

void OpenSinglePage(TPublishRun& run, TTopicWriter& writer, const TOutputFolders& f) {
  TPublishProject& p = run.Project;
  TPublishState& s = run.State;
  // The page stays in the web output whatever the setting holds.
  s.StartPage = ExtractFileName(NormalizeSeparators(s.StartPage));
  if (s.StartPage.empty() || s.StartPage == "." || s.StartPage == "..") s.StartPage = p.ProjectName();
  run.SinglePage = true;
  run.SinglePagePath = f.Html + LowerCase(s.StartPage) + ".htm";
  if (run.TopicInWork.empty()) run.TopicInWork = p.EditorTopicTitle();
  writer.SelectPageLanguage(run, p.TopicName(run.TopicInWork));
  std::string t = writer.PageOpening(run);
  t += std::string("<head>") + kCrLf;
  t += writer.PageHeadLinks(run);
  t += run.HeadText;
  t += "$OKDBT$<title>" + EscapeHtmlAttribute(p.ProjectName()) + "</title>" + kCrLf;
  // Web pages are written in UTF-8 and say so.
  t += std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />") + kCrLf;
  t += std::string("</head>") + kCrLf;
  t += SinglePageBodyTag(run, writer.PageBackground(run)) + kCrLf;
  // An id: the name attribute of links is obsolete in HTML 5 and "#SUMMARY" finds either.
  t += std::string("<a id=\"SUMMARY\"></a>") + kCrLf;
  run.SinglePageText = std::move(t);
}

void CloseSinglePage(TPublishRun& run, TTopicWriter& writer) {
  run.SinglePageText += std::string("</body>") + kCrLf + "</html>" + kCrLf;
  const std::string text = writer.FinishPage(run, run.SinglePagePath, std::move(run.SinglePageText));
  run.SinglePageText.clear();
  WriteOutputFile(run.SinglePagePath, AnsiToUtf8(text));
  run.AddChangedPage(run.SinglePagePath);
}

// The theme a menu file asks for ("office" when it names none or cannot be read).
std::string MenuTheme(const std::string& menuFile) {
  std::string theme;
  try {
    TxdataDocument menu;
    menu.LoadFromFile(menuFile);
    theme = menu.GetAttribute("theme");
  } catch (const std::exception&) {
    theme.clear();
  }
  return theme.empty() ? std::string("office") : theme;
}

// The support files of the menus the topics used.
void WriteMenuSupport(TPublishRun& run, const TOutputFolders& f) {
  if (run.MenuFiles.empty()) return;
  const bool help = run.State.OutputHtmlHelp;
  const std::string target = help ? f.HtmlHelpHtml : f.Html;
  for (const char* image : {"jscookmenu_arrow.gif", "jscookmenu_arrowdown.gif", "jscookmenu_blank.gif"}) {
    CopyFileForced(WorkFolder() + "IMAGES.VRN/" + image, target + image);
    if (help) {
      const std::string entry = std::string("html/") + image;
      if (std::find(run.FileList.begin(), run.FileList.end(), entry) == run.FileList.end()) run.FileList.push_back(entry);
    }
    run.Project.AddImageName(image);
  }
  CopyFileForced(WorkFolder() + "SYSTEM.VRN/jscookmenu.js", target + "jscookmenu.js");
  run.AddChangedPage(target + "jscookmenu.js");
  for (const std::string& menu : run.MenuFiles) {
    if (!FileExists(menu)) continue;
    const std::string stem = ChangeFileExt(ExtractFileName(menu), "") + MenuTheme(menu);
    run.AddChangedPage(target + stem + ".js");
    run.AddChangedPage(target + stem + ".css");
  }
}

}  // namespace

void CompileProject(TPublishRun& run, TTopicWriter& writer, const std::string& file, int start) {
  if (running) throw std::runtime_error("Une publication est d\xE9j\xE0 en cours.");
  TPublishProject& p = run.Project;
  TPublishState& s = run.State;
  // 1. Lists of the run, output root.
  run.Fonts.clear();
  run.Colours.clear();
  ClearGlyphCache();
  run.FileList.clear();
  run.MenuFiles.clear();
  run.ChangedPages.clear();
  run.ChangedPageSet.clear();
  run.RunAborted = false;
  run.RunCompleted = 0;
  run.WholeRun = start < 2;
  run.SinglePage = false;
  run.SinglePageText.clear();
  run.Root = IncludeTrailingPathDelimiter(p.OutputRoot());
  // 2. Language.
  s.RunLanguage = RunLanguageOf(p.CurrentLanguage());
  // 3. The slide-show script shown on every page asks for its own page head.
  run.SlideShow = LowerCase(p.SettingsStreamText("Projet.nosource")).find("s5.spr") != std::string::npos;
  // 4. Definitions and named values of the run.
  OutputSheets().Clear();
  OutputSheets().LoadSheets(p.StyleSheets(), ExtractFilePath(p.ProjectFile()));
  CompileVariables().Clear();
  RunGlossary() = p.GlossaryTerms();
  DefinitionLinks().Clear();
  run.GeneratedTopicMode = false;
  // 5.
  run.FirstTopicIsHeading = p.OutlineCount() >= 2 && p.TopicStyle(2) == 3;
  // What scripts recorded about pictures belongs to one output.
  ForcedPictureTypes().Clear();
  HtmlHelpProjectFiles().Clear();
  SavedBitmapNames().Clear();
  // What scripts read back of the links met (glossary terms, external links) belongs to one run.
  DefinitionLinks().Clear();
  LinkState().ExternalLinks.clear();
  // 6. Colour 1 of the RTF table is black; the headings' font comes first.
  run.Colours.push_back("0");
  BuildRtfHeadingStyles(run.Fonts);
  // 10.
  s.PageRoot = LowerCase(s.PageRoot.substr(0, std::min<size_t>(4, s.PageRoot.size())));
  if (s.OutputHtmlHelp) s.HtmlLevel = 3;
  // 11. Page collectors and the once-per-run scripts.
  run.HeadText.clear();
  run.OnloadCalls.clear();
  run.BodyAttributes.clear();
  run.PageNeedsAnimation = false;
  run.RolloverScriptWritten = run.AnimationScriptWritten = run.ReservedScriptWritten = false;
  writer.BeginRun(run);
  const TOutputFolders f = OutputFolders(run.Root, p.ImageFolder());
  run.HtmlFolder = s.OutputHtmlHelp ? f.HtmlHelpHtml : f.Html;
  const std::vector<std::string> linked = LinkedProjectNames(s.LinkedProjects);

  // 7. From here on every exit goes through the end of run. The run's state
  // is the one in effect until then.
  std::optional<TPublicationScope> scope(std::in_place, s, true);
  const std::string savedRoot = PublicationRoot();
  SetPublicationRoot(run.Root);
  try {
    p.BeginPublication();
  } catch (...) {
    SetPublicationRoot(savedRoot);
    throw;
  }
  running = true;
  auto endOfRun = [&] {
    running = false;
    scope.reset();
    SetPublicationRoot(savedRoot);
    run.SinglePageText.clear();
    ResetCompileState();
    p.EndPublication(run.EditorTopicIndex);
  };
  try {
    // 8.
    run.EditorTopicIndex = p.EditorTopicIndex();
    // 9, 13. Every folder to clean is checked before a folder is made or a
    // file deleted; then the folders (creation errors ignored) and the cleaning.
    const std::vector<TCleanRequest> cleaning = CleaningBeforeRun(run, f);
    for (const TCleanRequest& request : cleaning) {
      const std::string why = RefusedCleanFolder(request.Folder, ExtractFilePath(p.ProjectFile()), WorkFolder(),
                                                 HomeFolder());
      if (!why.empty()) throw ERefusedFolder(why);
    }
    for (const std::string& folder : {f.Hlp16, f.Hlp32, f.Html, f.Images, f.HtmlHelp, f.HtmlHelpHtml, f.Txt, f.Rtf})
      ForceFolder(folder);
    Clean(run, cleaning);
    // 12.
    if (s.OutputRtf && !s.OutputWord) CopyLinkedHelp(run, f, linked);
    // 13.
    run.AliasText.clear();
    // 14.
    if (s.OutputHtml) MergeLinkedWebOutputs(run, f, linked);
    // 15.
    if (s.OutputHtml && !s.OutputHtmlHelp && s.PageRoot.empty() && !s.PagesByName) OpenSinglePage(run, writer, f);
    // 16, 17. Run files.
    if (s.OutputRtf) {
      run.RtfFile = file;
      run.RtfBody.clear();
      run.FontIndex("Arial");
      if (s.OutputWord) run.RtfBody += WordStyleSheet(run.Fonts);
    }
    if (s.OutputText) {
      run.TextFile = s.OutputRtf ? ChangeFileExt(file, ".TXT") : file;
      run.Text.clear();
    }
    // 18.
    p.ClearGeneratedTopics();
    writer.ClearCarryOver(run);
    // 19. The loop, on the run's compile state.
    ResetInterpreterState(run.Compile);
    run.Compile.WholeProject = run.WholeRun;
    run.Compile.Rtf = &run.RtfBody;
    run.Compile.Text = &run.Text;
    TActiveCompileState compiling(run.Compile);
    // The renderers' lists start empty; they write into the run's tables.
    ResetEngineLists(run.Compile);
    TRendererRunBinding rendering(run);
    TCompileLoop loop(run, writer);
    if (start >= 2) loop.CompileSingleTopic(start);
    else loop.CompileAllTopics();
    // 20.
    if (!run.RunAborted && run.RunCompleted) writer.CompileGeneratedTopics(run);
    // 21. The sheets, also after a stopped loop: the pages written link to them.
    const std::string sheetFolder = s.OutputHtmlHelp ? f.HtmlHelpHtml : f.Html;
    const auto picturePath = [&p](const std::string& name) { return p.PicturePath(name); };
    // A file beside the pages: listed for the help compiler, or among the changed pages.
    const auto besidePages = [&](const std::string& name) {
      if (s.OutputHtmlHelp) {
        const std::string entry = "html/" + name;
        if (std::find(run.FileList.begin(), run.FileList.end(), entry) == run.FileList.end())
          run.FileList.push_back(entry);
      } else if (s.OutputHtml) {
        run.AddChangedPage(sheetFolder + name);
      }
    };
    for (const std::string& sheet : OutputSheets().SaveSheets(sheetFolder, picturePath)) besidePages(sheet);
    // The sheets' pictures go with them.
    for (const std::string& picture : OutputSheets().ReferencedFiles())
      if (FileExists(sheetFolder + picture)) besidePages(picture);
    // 22.
    WriteMenuSupport(run, f);
    // 23.
    if (run.SinglePage) CloseSinglePage(run, writer);
    // 24. The RTF is written once, with its tables in place.
    if (s.OutputRtf) {
      const int arial = run.FontIndex("Arial");
      WriteFileAtomic(run.RtfFile, "{\\rtf1\\ansi\\deff" + std::to_string(arial) + kCrLf + BuildRtfFontTable(run.Fonts) +
                                       kCrLf + BuildRtfColorTable(run.Colours) + kCrLf + run.RtfBody + "}");
    }
    if (s.OutputText) WriteFileAtomic(run.TextFile, run.Text);
    // 25. The contents file comes before the project that names it.
    if (s.OutputHtmlHelp) {
      const std::string pub = LowerCase(p.PublicationName());
      if (s.HhContents) writer.WriteHtmlHelpContents(run);
      WriteFileAtomic(f.HtmlHelp + pub + ".hhp", HtmlHelpProjectText(run));
      WriteFileAtomic(f.HtmlHelp + pub + ".h", HtmlHelpHeaderText(run));
      Clean(run, {{f.HtmlHelpHtml, {"*.bmp"}, true}});
    }
    if (run.RunCompleted && s.OutputHtml && !s.OutputHtmlHelp) WriteChangedPages(run);
    // The pages were written without waiting for the disk one by one: the
    // output is made durable once, here.
    SyncOutputFiles();
  } catch (...) {
    endOfRun();
    throw;
  }
  endOfRun();
}
