/*
 * Builds the help outputs for a publication request. Keywords are refreshed first; for a completed
 * request, earlier WinHelp files are deleted, the contents file is written, the WinHelp compiler
 * is chosen, the project is compiled through CompileProject, and the WinHelp compiler runs. Then
 * the web style sheets are themed and copied, pictures are converted to JPEG, HTML Help is
 * prepared and compiled, results are shown, the WinHelp error file is annotated and the document
 * is opened. request.RunCompleted carries success from step to step; most later steps check it
 * with run.RunAborted, and a failed conversion clears it for those that follow. A std::exception
 * ends the steps and is logged and shown; GotoFirstError runs last either way.
 */
#include "publish/help/build_output.h"

#include <QString>
#include <QStringList>

#include "platform/process/process_runner.h"
#include "platform/process/program_launch.h"
#include "platform/vcl/sysutils.h"
#include "project/object/compile_log.h"
#include "project/store/help_project_options.h"
#include "publish/engine/def_css.h"
#include "publish/engine/jpeg_conversion.h"
#include "publish/engine/publish_driver.h"
#include "publish/help/context_number_files.h"
#include "publish/help/contents_file.h"
#include "publish/help/help_build_view.h"
#include "publish/help/help_compilers.h"
#include "publish/help/help_project.h"
#include "publish/help/output_opening.h"
#include "publish/help/winhelp_project.h"
#include "services/files/external_programs.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "styles/model/html_css.h"

namespace {

const char* const kCrLf = "\r\n";

// A note for the author in the compile log, in a section of its own.
void LogNote(TPublishRun& run, const std::string& section, const std::string& text) {
  TLog* log = run.Project.Log();
  if (log == nullptr) return;
  log->BeginTopic(section);
  log->AddTopicError(text);
  log->EndTopic();
  // The log file is written at once, so the note is on disk even if the run stops afterwards.
  log->WriteLogFile();
}

QString OnDisk(const std::string& path) { return QString::fromStdString(FsPath(path).string()); }

// The project's style sheets, relative ones under the output root.
std::vector<std::string> StyleSheetPaths(THelpProject& help, const std::string& root) {
  std::vector<std::string> sheets;
  for (const std::string& entry : help.StyleSheets()) {
    if (Trim(entry).empty()) continue;
    // An entry that exists as given is kept; any other is taken as relative to the output root,
    // for example "css/a.css" becomes the root followed by "css/a.css".
    sheets.push_back(FileExists(entry) ? entry : root + NormalizeSeparators(entry));
  }
  return sheets;
}

// Bitmaps of a converted picture folder go, but for the zoom pictures, and
// only once their JPEG stands beside them: a picture is never lost.
void DeleteConvertedBitmaps(const std::string& folder) {
  TStringList files;
  // The tree search matches a part of the name: the extension is checked here.
  SearchFilesInTree(IncludeTrailingPathDelimiter(folder), ".bmp", files);
  for (int i = 0; i < files.Count(); ++i) {
    const std::string file = files[i];
    if (LowerCase(ExtractFileExt(file)) != ".bmp") continue;
    // The "zoom" prefix is matched without regard to case, so "Zoom1.bmp" stays; "pic.bmp" goes
    // only if "pic.jpg" exists.
    if (StartsText("zoom", ExtractFileName(file))) continue;
    if (FileExists(ChangeFileExt(file, ".jpg"))) DeleteFile(file);
  }
}

void CompileWinHelp(TPublishRun& run, THelpBuildRequest& request, const std::string& rtf, const std::string& hpj,
                    const std::string& folder, const std::string& compiler) {
  THelpProject& help = HelpProject();
  THelpBuildView& view = HelpBuildView();
  const TPublishState& s = run.State;
  if (!KeepExistingHelpProject) {
    TWinHelpRun winHelp;
    winHelp.RtfFile = rtf;
    winHelp.OutputRoot = run.Root;
    winHelp.Use32BitCompiler = s.Use32BitCompiler;
    winHelp.UseExtensionDll = s.UseExtensionDll;
    winHelp.SecondDllUsed = run.WinHelp.SecondDllUsed;
    winHelp.NoContentsPage = s.NoContentsPage;
    winHelp.NoIndexPage = s.NoIndexPage;
    winHelp.Bitmaps = run.WinHelp.Bitmaps;
    winHelp.BaggagePictures = run.WinHelp.BaggagePictures;
    // The HPJ is rewritten unless the kept one is reused; the writer may set SecondDllUsed, which
    // is copied back for the error-file annotation.
    WriteHpjFile(help, winHelp, hpj, 0);
    run.WinHelp.SecondDllUsed = winHelp.SecondDllUsed;
  }
  const std::string program = FindConfiguredProgram(compiler);
  if (program.empty()) {
    // Nothing on Linux compiles WinHelp: the author is told so, never led to
    // believe a help file was made.
    const std::string notice = MsgNoWinHelpCompiler();
    LogNote(run, MsgWinHelpCompilation(), notice);
    view.SetStatusText(notice);
  } else {
    // Only the 32-bit call is given the request to open the help viewer.
    const TProgramCall call = s.Use32BitCompiler ? WinHelp32Call(program, request.RunHelpViewer, hpj, folder)
                                                 : WinHelp16Call(program, hpj, folder);
    QStringList arguments;
    for (const std::string& a : call.Arguments) arguments.append(AnsiToQString(a));
    // Its diagnostics go to its error file, which is completed below.
    WaitForProgram(OnDisk(call.Program), arguments, kConsoleTimeLimitMs, nullptr, OnDisk(call.Folder));
  }
  // Cleared after one compile attempt, whether a compiler ran or not.
  request.RunHelpViewer = false;
  // The help file reads the project's INI beside it.
  const std::string ini = run.Root + help.ProjectName() + ".INI";
  // The INI is copied beside the RTF, with the RTF's base name.
  if (FileExists(ini)) CopyFileForced(ini, ChangeFileExt(rtf, ".INI"));
  if (request.UpdateHelpContext) view.UpdateHelpContext();
  const std::string hlp = ChangeFileExt(rtf, ".HLP");
  // The size is reported only when a help file exists, which may be one left by an earlier build.
  if (FileExists(hlp))
    view.SetStatusText(Format(MsgCreatingSizeFmt(), ExtractFileName(hlp), FormatSizeKo(FileSizeOf(hlp))));
}

void CompileHtmlHelp(TPublishRun& run, THelpBuildRequest& request) {
  THelpProject& help = HelpProject();
  THelpBuildView& view = HelpBuildView();
  const std::string folder = run.Root + "HTMLHELP/";
  WriteHelpIdFiles(help, folder);
  const std::string pub = LowerCase(run.Project.PublicationName());
  // The project file name is the publication name in lower case.
  const std::string hhp = folder + pub + ".hhp";
  const std::string configured = help.ReadConfig("HHW", "");
  // When the workshop is configured and found, it is started detached on the project and nothing
  // is compiled here.
  if (help.ReadConfigBool("HHW-workshop", false) && FileExists(configured)) {
    StartDetachedProgram(OnDisk(configured), {OnDisk(hhp)}, OnDisk(folder));
    return;
  }
  const std::string compiler = ChmCompilerProgram(configured);
  if (compiler.empty()) {
    const std::string text = MsgNoChmCompiler();
    LogNote(run, MsgPublishHtmlHelp(), text);
    view.ShowMessage(text);
    return;
  }
  // A ".chm" of an earlier run must not pass for the result of this one.
  const std::string chm = folder + pub + ".chm";
  // Deleting first lets the success check require a file made by this compile.
  DeleteFile(chm);
  NameCompiledFile(hhp, pub + ".chm");
  TConsoleOutcome outcome;
  const TConsoleJudge judge = [&chm](TConsoleOutcome& o) { return ChmCompileSucceeded(o, chm); };
  const bool ok = view.RunConsole(help.ProjectName() + " > HtmlHelp", ChmCompilerCall(compiler, hhp), judge, true,
                                  outcome);
  if (!ok) {
    LogNote(run, MsgPublishHtmlHelp(), outcome.Failure);
    return;
  }
  // The result is opened only after a successful compile.
  if (request.ViewChm) OpenHtmlHelpOutput();
}

}  // namespace

void AnnotateWinHelpErrorFile(const std::string& errorFile, bool use32BitCompiler, bool useExtensionDll,
                              bool secondDllUsed) {
  // Without an error file there is nothing to annotate.
  if (!FileExists(errorFile)) return;
  TStringList lines;
  lines.SetText(ReadFileBytes(errorFile));
  // Each note goes before the ones already put in, so the last one heads the file.
  const std::string lineBreak = kCrLf;
  if (useExtensionDll) {
    lines.Insert(0, lineBreak);
    lines.Insert(0, Format(MsgUsesFmt(), use32BitCompiler ? "TEBRX32.DLL" : "TEBRIX.DLL"));
  }
  if (secondDllUsed) lines.Insert(0, Format(MsgUsesFmt(), "VRN32EXT.DLL"));
  // With both DLL notes the file then reads: the creating or not-compiled line, a blank line, the
  // second-DLL line, the extension DLL line, a blank line, then the original text.
  lines.Insert(0, lineBreak);
  const std::string hlp = ChangeFileExt(errorFile, ".HLP");
  if (FileExists(hlp)) {
    lines.Insert(0, Format(MsgCreatingSizeFmt(), ExtractFileName(hlp), FormatSizeKo(FileSizeOf(hlp))));
  } else {
    lines.Insert(0, MsgProjectNotCompiled());
  }
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + kCrLf;
  // The lines are joined with CRLF and the file is replaced in one write.
  WriteFileAtomic(errorFile, text);
}

void BuildOutput(THelpBuildRequest& request, int topicIndex) {
  TPublishProject* project = InstalledPublishProject();
  // With no project open nothing runs, not even the move to the first error.
  if (project == nullptr || !project->IsOpen()) return;
  TPublishRun run(*project);
  // The run works on a copy of the global publish state.
  run.State = PublishState();
  BuildOutput(run, TopicWriter(), request, topicIndex);
}

void BuildOutput(TPublishRun& run, TTopicWriter& writer, THelpBuildRequest& request, int topicIndex) {
  THelpProject& help = HelpProject();
  THelpBuildView& view = HelpBuildView();
  TPublishState& s = run.State;
  const std::string root = IncludeTrailingPathDelimiter(run.Project.OutputRoot());
  const std::string pub = run.Project.PublicationName();
  // WinHelp means RTF output that is not for Word.
  const bool winHelp = s.OutputRtf && !s.OutputWord;
  const bool use32 = s.Use32BitCompiler;
  const std::string winHelpFolder = root + (use32 ? "HLP32/" : "HLP16/");
  const std::string hpj = winHelpFolder + pub + ".hpj";
  std::string file = request.OutputFile;
  // Only WinHelp gets a default output file; otherwise the file may stay empty and the steps that
  // need it skip.
  if (file.empty() && winHelp) file = winHelpFolder + pub + ".RTF";
  try {
    // 1, 2.
    help.RefreshKeywords();
    const std::vector<std::string> sheets = StyleSheetPaths(help, root);

    std::string compiler;
    if (request.RunCompleted) {
      // 3. Files of an earlier WinHelp compile go, asked for or not.
      if (!file.empty())
        for (const char* ext : {".PH", ".GID", ".CNT"}) DeleteFile(ChangeFileExt(file, ext));
      // 4.
      if (request.MakeContentsFile && winHelp) {
        int entries = 0;
        // The progress total counts outline lines from 2 with level 2 or deeper.
        for (int i = 2; i <= help.OutlineCount(); ++i)
          if (help.OutlineLevel(i) >= 2) ++entries;
        view.BeginProgress(".CNT", entries);
        try {
          WriteContentsFile(help, file, s.LinkedProjects, [&view] {
            view.StepProgress();
            ProcessPendingMessages();
          });
        } catch (...) {
          // The progress display is closed before the exception goes on, so a failure does not
          // leave it open.
          view.EndProgress();
          throw;
        }
        view.EndProgress();
      }
      // 5.
      std::string configured = request.CompilerPath;
      // With no compiler path in the request, the configured one is used, defaulting to the 16- or
      // 32-bit compiler in the work folder.
      if (configured.empty())
        configured = help.ReadConfig(use32 ? "Compilateur 32 bits" : "Compilateur 16 bits",
                                     help.WorkFolder() + (use32 ? "HCRTF.EXE" : "HCP.EXE"));
      compiler = use32 ? WinHelp32Compiler(configured, help.WorkFolder())
                       : WinHelp16Compiler(configured, help.WorkFolder());
      const std::string dll = ExtensionDllName(use32);
      // The WinHelp state is reset each run, then given window prefixes that name the extension
      // DLL.
      run.WinHelp = {};
      run.WinHelp.WindowPrefixes[0] = "\\{ewl " + dll + ",";
      run.WinHelp.WindowPrefixes[1] = "\\{ewc " + dll + ",";
      run.WinHelp.WindowPrefixes[2] = "\\{ewr " + dll + ",";
      // 6.
      if (!FileExists(file)) KeepExistingRtf = false;
      if (!FileExists(hpj)) KeepExistingHelpProject = false;
      if (KeepExistingRtf) request.RunCompleted = 1;
      // 8. A kept RTF is compiled again as it is.
      if (!(winHelp && KeepExistingRtf)) {
        CompileProject(run, writer, file, topicIndex);
        request.RunCompleted = run.RunCompleted;
      } else {
        // The output root is set here because CompileProject, which would set it, does not run.
        run.Root = root;
      }
      // 9.
      if (!request.RunCompleted) {
        // The stop dialog shows the topic in work and the error, and the outline moves to that
        // topic.
        view.ShowStopDialog(MsgHtmlCompileError(), MsgPublishStoppedIn() + " : " + run.TopicInWork + kCrLf + kCrLf +
                                                       run.ErrorText);
        view.ShowStoppedTopic(help.OutlineIndexOf(run.TopicInWork));
      }
      // 10.
      if (request.RunCompleted && winHelp && !s.OutputText)
        CompileWinHelp(run, request, file, hpj, winHelpFolder, compiler);
    }
    // Taken before the conversion steps below can change RunCompleted.
    const bool completed = request.RunCompleted != 0 && !run.RunAborted;

    // 12. The web output's style sheets, with the theme's values.
    if (request.WebChosen) {
      view.EraseHtmlModified();
      for (const std::string& sheet : sheets) {
        const std::string name = ExtractFileName(sheet);
        // A missing sheet, or one the output already holds, is not themed; each sheet's images are
        // copied flat into the HTML folder.
        if (!FileExists(sheet) || OutputSheets().HasSheet(name)) continue;
        THtmlCss css;
        css.LoadFromFile(sheet);
        css.SaveToFileThemed(root + "HTML/" + name);
        const TStringList& images = css.Images();
        for (int i = 0; i < images.Count(); ++i) {
          const std::string source = help.ResolveImagePath(images[i]);
          if (FileExists(source)) CopyFileForced(source, root + "HTML/" + ExtractFileName(images[i]));
        }
      }
    }
    // 13.
    const std::string ext = LowerCase(request.ImageExtension);
    // The extension "?" also asks for conversion; bitmaps are deleted only after a successful
    // conversion.
    if (request.WebChosen && (ext == ".jpg" || ext == "?") && completed) {
      std::string images = root + "HTML/" + NormalizeSeparators(run.Project.ImageFolder());
      images = ExcludeTrailingPathDelimiter(images);
      request.RunCompleted = ConvertImagesToJpeg(images) ? 1 : 0;
      if (request.RunCompleted) DeleteConvertedBitmaps(images);
    }
    // 14.
    if (s.OutputHtmlHelp && request.RunCompleted && !run.RunAborted) {
      const std::string pages = root + "HTMLHELP/html/";
      for (const std::string& sheet : sheets)
        if (FileExists(sheet)) CopyFileForced(sheet, pages + ExtractFileName(sheet));
      if (request.HtmlHelpFixedZone) {
        const std::string script = help.WorkFolder() + "SYSTEM.VRN/nonscroll.js";
        if (FileExists(script)) CopyFileForced(script, root + "HTMLHELP/nonscroll.js");
      }
      // A failed conversion stops the HTML Help compile; NoCompile skips it too.
      request.RunCompleted = ConvertImagesToJpeg(pages) ? 1 : 0;
      if (request.RunCompleted && !request.NoCompile) CompileHtmlHelp(run, request);
      ProcessPendingMessages();
    }
    // Computed again, since the conversions above may have cleared RunCompleted.
    const bool done = request.RunCompleted != 0 && !run.RunAborted;
    // 15.
    if (request.WebChosen && (request.TestAfter || topicIndex != 0) && done) {
      const int current = help.CurrentOutlineIndex();
      if (s.ShowPopups && current > 0 && help.TopicInfo(help.OutlineTitle(current)).Style == 2) {
        view.SelectOutlineEntry(2);
        ProcessPendingMessages();
      }
      // The argument is true only for a whole-publication run (topic index 0).
      view.ShowWebResult(topicIndex == 0);
    }
    // 16.
    if (s.OutputRtf && done)
      AnnotateWinHelpErrorFile(winHelpFolder + pub + ".err", use32, s.UseExtensionDll, run.WinHelp.SecondDllUsed);
    // 17.
    if (request.OpenDocument && done && !file.empty() && FileExists(file)) OpenDocumentForAuthor(file);
    // 18.
    if (request.RunCompleted) view.SetHtmlModified(false);
  } catch (const std::exception& e) {
    // A file that cannot be written ends the step; the author reads why.
    request.RunCompleted = 0;
    // The section is named after the stopped publication, and the exception's text is the note.
    LogNote(run, MsgPublishStoppedIn() + " " + pub, e.what());
    view.ShowMessage(e.what());
  }
  // 19.
  help.GotoFirstError();
}
