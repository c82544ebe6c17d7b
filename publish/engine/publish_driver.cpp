#include "publish/engine/publish_driver.h"

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/def_css.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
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

// Stand-in: the font and colour tables in their plainest form until the RTF
// table writers exist.
std::string RtfFontTable(const std::vector<std::string>& fonts) {
  std::string t = "{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) t += "{\\f" + std::to_string(i) + "\\fnil " + fonts[i] + ";}";
  return t + "}";
}
std::string RtfColourTable(const std::vector<std::string>& colours) {
  std::string t = "{\\colortbl";
  for (const std::string& c : colours) {
    const long v = std::strtol(c.c_str(), nullptr, 10);
    t += "\\red" + std::to_string(v & 0xFF) + "\\green" + std::to_string((v >> 8) & 0xFF) + "\\blue" +
         std::to_string((v >> 16) & 0xFF) + ";";
  }
  return t + "}";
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
  if (s.OutputHtml) {
    const std::string page = run.Project.TopicPage(position);
    const std::string path = run.HtmlFolder + page;
    const bool help = s.OutputHtmlHelp;
    const std::string escaped = EscapeHtmlAttribute(title);
    std::string html = std::string("<!DOCTYPE html>") + kCrLf + "<html><head><meta charset=\"" +
                       (help ? "windows-1252" : "utf-8") + "\" /><title>" + escaped + "</title></head>" + kCrLf +
                       "<body><h1>" + escaped + "</h1></body></html>" + kCrLf;
    WriteFileAtomic(path, help ? html : AnsiToUtf8(html));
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
  TPublishRun run(*project);
  run.State = PublishState;
  CompileProject(run, TopicWriter(), file, start);
}

void CompileProject(TPublishRun& run, TTopicWriter& writer, const std::string& file, int start) {
  if (running) throw std::runtime_error("Une publication est d\xE9j\xE0 en cours.");
  TPublishProject& p = run.Project;
  TPublishState& s = run.State;
  // 1. Lists of the run, output root.
  run.Fonts.clear();
  run.Colours.clear();
  run.FileList.clear();
  run.MenuFiles.clear();
  run.ChangedPages.clear();
  run.ChangedPageSet.clear();
  run.RunAborted = false;
  run.RunCompleted = 0;
  run.WholeRun = start < 2;
  run.Root = IncludeTrailingPathDelimiter(p.OutputRoot());
  // 2. Language; 4. run values; 6. colours; 10. page root.
  s.RunLanguage = RunLanguageOf(p.CurrentLanguage());
  CompileVariables().Clear();
  OutputSheets().Clear();
  // What scripts recorded about pictures belongs to one output.
  ForcedPictureTypes().Clear();
  HtmlHelpProjectFiles().Clear();
  SavedBitmapNames().Clear();
  run.Colours.push_back("0");
  s.PageRoot = LowerCase(s.PageRoot.substr(0, std::min<size_t>(4, s.PageRoot.size())));
  if (s.OutputHtmlHelp) s.HtmlLevel = 3;
  const TOutputFolders f = OutputFolders(run.Root, p.ImageFolder());
  run.HtmlFolder = s.OutputHtmlHelp ? f.HtmlHelpHtml : f.Html;

  // 7. From here on every exit goes through the end of run.
  p.BeginPublication();
  const TPublishState saved = PublishState;
  const std::string savedRoot = PublicationRoot();
  PublishState = s;
  PublicationRunning = true;
  SetPublicationRoot(run.Root);
  running = true;
  auto endOfRun = [&] {
    running = false;
    PublicationRunning = false;
    PublishState = saved;
    SetPublicationRoot(savedRoot);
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
    run.AliasText.clear();
    // 16, 17. Run files.
    if (s.OutputRtf) {
      run.RtfFile = file;
      run.RtfBody.clear();
      run.FontIndex("Arial");
    }
    if (s.OutputText) {
      run.TextFile = s.OutputRtf ? ChangeFileExt(file, ".TXT") : file;
      run.Text.clear();
    }
    // 19. The loop.
    TCompileLoop loop(run, writer);
    if (start >= 2) loop.CompileSingleTopic(start);
    else loop.CompileAllTopics();
    // 20.
    if (!run.RunAborted && run.RunCompleted) writer.CompileGeneratedTopics(run);
    // 24. The RTF is written once, with its tables in place.
    if (s.OutputRtf) {
      const int arial = run.FontIndex("Arial");
      WriteFileAtomic(run.RtfFile, "{\\rtf1\\ansi\\deff" + std::to_string(arial) + kCrLf + RtfFontTable(run.Fonts) +
                                       kCrLf + RtfColourTable(run.Colours) + kCrLf + run.RtfBody + "}");
    }
    if (s.OutputText) WriteFileAtomic(run.TextFile, run.Text);
    // 25.
    if (s.OutputHtmlHelp) {
      const std::string pub = LowerCase(p.PublicationName());
      WriteFileAtomic(f.HtmlHelp + pub + ".hhp", HtmlHelpProjectText(run));
      WriteFileAtomic(f.HtmlHelp + pub + ".h", HtmlHelpHeaderText(run));
      Clean(run, {{f.HtmlHelpHtml, {"*.bmp"}, true}});
    }
    if (run.RunCompleted && s.OutputHtml && !s.OutputHtmlHelp) WriteChangedPages(run);
  } catch (...) {
    endOfRun();
    throw;
  }
  endOfRun();
}
