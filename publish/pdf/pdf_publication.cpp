// The PDF publication driver.
#include "publish/pdf/pdf_publication.h"

#include <QTemporaryDir>

#include "platform/vcl/sysutils.h"
#include "project/object/compile_log.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/dyna_topic.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/field_context.h"
#include "publish/engine/publish_topic_context.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_outline.h"
#include "publish/pdf/pdf_text_measurer.h"
#include "publish/pdf/pdf_topic_renderer.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/program_version.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/topic_data.h"
#include "topic/markup/image_topic.h"

// ---------------------------------------------------------------- the program's project

namespace {
// A project counts as open only when it has a project file. Most TPdfSource methods give an empty
// answer when this returns null.
TkaskVrProject* OpenProject() { return VrProject() && !VrProject()->ProjectFile.empty() ? VrProject() : nullptr; }
}  // namespace

std::vector<TPdfTopicEntry> TPdfSource::Topics() {
  std::vector<TPdfTopicEntry> out;
  TkaskVrProject* p = OpenProject();
  if (p == nullptr) return out;
  const int count = p->GetPublishedTopicCount();
  // Positions are 1-based. Entry 1 only gets a title and a level; its other fields keep the
  // defaults of TPdfTopicEntry.
  for (int n = 1; n <= count; ++n) {
    TPdfTopicEntry e;
    e.Title = p->GetPublishedTopicTitle(n);
    e.Level = p->GetPublishedTopicLevel(n);
    if (n > 1) {
      int style = 0;
      bool inContents = true;
      GetTopicCompileInfo(e.Title, style, inContents);
      e.Style = style;
      e.InContents = inContents;
      e.Compiled = IsTopicCompiled(e.Title);
      e.Published = p->IsTopicPublished(e.Title);
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::string TPdfSource::CurrentTopic() {
  TkaskVrProject* p = OpenProject();
  return p == nullptr ? std::string() : p->CurrentTopic;
}

bool TPdfSource::ReadTopic(const std::string& title, std::string& markup) {
  if (OpenProject() == nullptr || GetTopicRecord(title) < 0) return false;
  markup = ReadTopicText(title);
  return true;
}

std::string TPdfSource::GlobalPage(const std::string& name) {
  TkaskVrProject* p = OpenProject();
  return p == nullptr ? std::string() : p->GetGlobalPageText(name);
}

void TPdfSource::BeginTopic(const std::string& title) {
  TkaskVrProject* p = OpenProject();
  if (p == nullptr) return;
  // On the first call of a run, remembers the topic the author was editing, so that an empty title
  // can restore it.
  if (!topicSet_) {
    editedTopic_ = p->CurrentTopic;
    topicSet_ = true;
  }
  p->CurrentTopic = title.empty() ? editedTopic_ : title;
  // Field codes then find the topic by its title on the outline.
  CurrentTopicPosition = 0;
  // An empty title ends the run's topic switching. Clearing topicSet_ makes the next run remember
  // the edited topic afresh.
  if (title.empty()) topicSet_ = false;
  ReadTopicFootnotes(title);
}

std::string TPdfSource::NotesComponent() {
  TkaskVrProject* p = OpenProject();
  if (p == nullptr) return {};
  const TFootnoteSettings& notes = ProjectWindow().Footnotes;
  if (!notes.AutoNote) return {};
  // Builds a REF field for the notes component from the note id and its title. The title is
  // translated only when a language is active.
  return "<<REF(notes.spr:id=" + notes.IdNote + ",Titre=" +
         (p->ActiveLanguage.empty() ? notes.TitreNote : p->TranslateText(notes.TitreNote)) + ")>>";
}

std::vector<std::string> TPdfSource::GeneratedTopics() {
  std::vector<std::string> out;
  for (int i = 0; i < DynaTopics().Count(); ++i) out.push_back(DynaTopics().GetNameAt(i));
  return out;
}

std::string TPdfSource::ResolvePicture(const std::string& name) {
  const std::string found = FindImageFile(name);
  return found.empty() ? name : found;
}

void TPdfSource::FindScript(const std::string& scriptCall, std::string& path, std::string& parameters) {
  FindScriptFile(scriptCall, path, parameters);
}

std::string TPdfSource::PopupText(const std::string& title) {
  if (OpenProject() == nullptr || GetTopicRecord(title) < 0 || GetTopicStyle(title) != 2) return {};
  const std::string text = ReadTopicText(title);
  // Only topics of style 2 give text here. An empty popup answers with a single space, so it stays
  // distinct from the empty answer for a topic that is not a popup.
  return text.empty() ? std::string(" ") : text;
}

bool TPdfSource::HasGlossaryKeyword(const std::string& title) { return TopicHasKeywordGroup(title, 'G'); }

TLog* TPdfSource::Log() {
  TkaskVrProject* p = OpenProject();
  return p == nullptr ? nullptr : p->Log.get();
}

std::string TPdfSource::ProgramVersion() { return ProgramFileVersion(); }

void TPdfSource::TopicWindowColours(const std::string& title, TColor& fixedZone, TColor& body) {
  // Both colours stay clNone when no project is open or the topic sets none.
  fixedZone = body = clNone;
  if (OpenProject() != nullptr) GetTopicWindowInfo(title, fixedZone, body);
}

int TPdfSource::TopicScreen(const std::string& title) {
  if (OpenProject() == nullptr) return 0;
  int margin = 0, screen = 0;
  GetTopicMarginAndScreen(title, margin, screen);
  return screen;
}

std::string TPdfSource::TopicProperty(const std::string& title, const std::string& name) {
  return OpenProject() == nullptr ? std::string() : ReadObjectProperty(title, name);
}

std::string TPdfSource::TopicStyleSheet(const std::string& title) {
  TkaskVrProject* p = OpenProject();
  return p == nullptr ? std::string() : p->GetTopicCss(title, "screen");
}

void TPdfSource::LoadStyleSheets(const std::string& topicCss) {
  LoadProjectStylesheets();
  // Merged: a rule of the topic wins over the project's rule of that class.
  if (!topicCss.empty()) GlobalStyleSheet().MergeText(topicCss);
}

// ---------------------------------------------------------------- the driver

std::string PdfPreviewFileName(const std::string& fileName) {
  // Example: "guide.pdf" gives "guide-apercu.pdf", and "guide" also gives "guide-apercu.pdf".
  if (EndsText(".pdf", fileName)) return fileName.substr(0, fileName.size() - 4) + "-apercu.pdf";
  return fileName + "-apercu.pdf";
}

namespace {

// The bookmark tree from the topic list: topics out of the contents, not
// compiled or not published are left out; a popup topic is left out, its
// children moving up one level.
void FillOutline(TPdfOutlineTree& tree, const std::vector<TPdfTopicEntry>& topics) {
  tree.Clear();
  if (topics.empty()) return;
  // Each element is the last node placed at a level, so parents[k] is the current parent for nodes
  // at level k + 2.
  std::vector<TPdfOutlineNode*> parents;  // parents[level - 1]
  // Later entries whose trimmed, lower-cased title repeats the first entry's title are excluded.
  const std::string rootText = LowerCase(Trim(topics[0].Title));
  int lift = 0;
  std::vector<int> popupLevels;  // levels of popup topics whose children move up
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const TPdfTopicEntry& e = topics[i];
    // An entry at or above a popup's level leaves that popup's subtree and removes the lift it
    // added.
    while (!popupLevels.empty() && e.Level <= popupLevels.back()) {
      popupLevels.pop_back();
      --lift;
    }
    // Excluded entries are still placed, then tagged. DeleteTagged later removes them together
    // with every node placed beneath them.
    const bool excluded = i > 0 && (LowerCase(Trim(e.Title)) == rootText || !e.InContents || !e.Compiled ||
                                    !e.Published);
    const bool popup = i > 0 && e.Style == 2;
    // Example: an entry at level 4 below one popup at level 2 is placed at level 3. std::max keeps
    // every level at 1 or more.
    const int level = std::max(1, e.Level - lift);
    if (popup) {
      // The popup gets no node of its own. Entries deeper than it are lifted one level until the
      // walk leaves it.
      popupLevels.push_back(e.Level);
      ++lift;
      continue;
    }
    TPdfOutlineNode* node = nullptr;
    if (level <= 1 || parents.empty()) {
      node = tree.AddRoot(e.Title);
      parents.assign(1, node);
    } else {
      // A level deeper than the chain so far attaches to the deepest parent. Example: with parents
      // at levels 1 and 2, an entry at level 5 gives parentLevel 2 and becomes a level-3 node.
      const std::size_t parentLevel = std::min<std::size_t>(static_cast<std::size_t>(level - 1), parents.size());
      node = parents[parentLevel - 1]->AddChild(e.Title);
      // Drops the deeper levels, so later entries cannot attach below nodes from an earlier
      // branch.
      parents.resize(parentLevel);
      parents.push_back(node);
    }
    if (excluded) node->Tag = 777;
  }
  // Deleting only at the end lets the children of excluded entries find their parents first, then
  // leave with them.
  tree.DeleteTagged(777);
}

// Publishes the writer to the scripts for the run, and takes it back on every exit.
class TScriptWriterScope {
 public:
  // The writer becomes visible to the scripts for as long as this object lives.
  TScriptWriterScope(TCompileState& state, TPdf* writer) : active_(state), state_(state) {
    state_.PdfWriter = writer;
  }
  // The destructor body runs before active_ is destroyed, so the pointer is cleared first, also
  // when an exception leaves the run.
  ~TScriptWriterScope() { state_.PdfWriter = nullptr; }

 private:
  TActiveCompileState active_;
  TCompileState& state_;
};

// Logged in the section open, else in a section of its own.
void LogError(TPdfSource& source, const std::string& text) {
  TLog* log = source.Log();
  // With no log or an empty text, nothing is recorded.
  if (log == nullptr || text.empty()) return;
  if (log->CurrentSection != nullptr) {
    log->AddTopicError(text);
    return;
  }
  // With no section open, a section named "PDF" is opened just for this error and closed again.
  log->BeginTopic("PDF");
  log->AddTopicError(text);
  log->EndTopic();
}

}  // namespace

TPdfOutcome PublishPdfRun(const TpdfParam& param, TPdfSource& source, TPdfProgress* progress,
                          TPdfOutlineTree* outline) {
  TPdfOutcome outcome;
  TPdfOutlineTree ownTree;
  // Uses the caller's tree when one is given, so the caller can read the outline after the run;
  // otherwise a local tree is used.
  TPdfOutlineTree& tree = outline != nullptr ? *outline : ownTree;
  // Every picture the run makes goes to a private folder, removed with it.
  QTemporaryDir scratch;
  // Returns before BeginPublication, so the closing BeginTopic and EndPublication calls at the end
  // of the function do not run.
  if (!scratch.isValid()) {
    outcome.Error = MsgPdfScratchFailed();
    LogError(source, outcome.Error);
    return outcome;
  }
  const std::string scratchFolder = scratch.path().toStdString();
  TCompileState state;
  try {
    source.BeginPublication();
    const std::vector<TPdfTopicEntry> topics = source.Topics();
    // A positive PreviewTopic publishes only the current topic, and the outline holds just that
    // topic.
    const bool preview = param.PreviewTopic > 0;
    const std::string current = source.CurrentTopic();
    if (preview) {
      tree.Clear();
      tree.AddRoot(current);
    } else {
      FillOutline(tree, topics);
    }

    TPdf writer(&tree);
    // Declared after the writer, so it is destroyed first and clears state.PdfWriter while the
    // writer still exists.
    TScriptWriterScope scope(state, &writer);
    writer.ImageFitMode = param.ImageFitMode;
    writer.GreyImages = param.GreyImages;
    // The parameter is in KiB and the writer takes bytes. Example: 200 becomes 204800.
    writer.SizeThreshold = param.SizeThreshold * 1024;
    writer.SmallImageQuality = param.SmallImageQuality;
    writer.LargeImageQuality = param.LargeImageQuality;
    writer.Background = param.PageFrame;
    writer.PictureFolder = scratchFolder;
    writer.PageWidth = param.PageWidth;
    writer.PageHeight = param.PageHeight;
    writer.ResetCanvas();
    writer.FooterNameAndNumber = param.FooterNameAndNumber;
    writer.ImageZoom = param.ImageZoom;
    writer.Compress = param.Compress;
    writer.OutlinesWanted = true;
    writer.Author = Trim(param.Author);
    writer.Title = Trim(param.Title);
    writer.Subject = Trim(param.Subject);
    writer.Version = "1.2";
    writer.Producer = "Varnel v" + source.ProgramVersion();
    writer.Creator = writer.Producer;
    writer.CreationDate = source.CreationDate();
    writer.TopMargin = param.TopMargin;
    writer.BottomMargin = param.BottomMargin;
    writer.LeftMargin = param.LeftMargin;
    writer.RightMargin = param.RightMargin;
    writer.HeaderOffset = param.HeaderOffset;
    writer.FooterOffset = param.FooterOffset;
    {
      TColor link = clNone;
      TPublishTopicContext colours;
      // The colour of the global style sheet's "a" rule replaces the writer's link colour only
      // when it parses to a colour other than clNone.
      if (colours.CssColorToColor(PdfCssPropertyValue("a", "color"), link) && link != clNone) writer.LinkColor = link;
    }
    if (progress != nullptr)
      writer.OnProgress = [progress](TPdf& w, const std::string& file, int total, int index) {
        progress->ShowImageProgress(file, total, index);
        if (progress->Cancelled()) w.Cancelled = true;
      };

    writer.BeginDocument(param.FileName);
    writer.WriteHeader();
    // Turned off again when the topic list holds an entry titled "Glossaire" at level 2 or deeper,
    // whether or not that entry is rendered.
    bool glossaryWanted = !param.GlossaryPage.empty();

    TPublishTopicContext context;
    TPdfTextMeasurer measurer;
    TImageTopic model(&context, &measurer);
    model.PdfOutput = true;
    // Each tab in the markup becomes TabWidth spaces.
    model.TabReplacement = std::string(static_cast<std::size_t>(writer.TabWidth), ' ');
    TPdfTopicRenderer renderer(writer, model, source, param, progress, scratchFolder);
    renderer.GlossaryWanted = glossaryWanted;
    // The total is two less than the number of entries, with a minimum of 1. Example: 10 entries
    // give 8, and three or fewer give 1.
    if (progress != nullptr) progress->Start(std::max(1, static_cast<int>(topics.size()) - 2));

    // Checked between topics, so a cancel takes effect once the topic being rendered is finished.
    auto cancelled = [&] { return writer.Cancelled || (progress != nullptr && progress->Cancelled()); };
    auto render = [&](const std::string& name, int number) {
      // A failed topic is logged and the run goes on with the next one.
      if (!renderer.Render(name, number)) LogError(source, renderer.LastError);
    };

    if (preview) {
      render(current, param.PreviewTopic);
    } else {
      // Starts at 1 to skip the root entry, and skips entries at level 1. A rendered topic's
      // number is its position in the list.
      for (std::size_t i = 1; i < topics.size() && !cancelled(); ++i) {
        const TPdfTopicEntry& e = topics[i];
        if (e.Level <= 1) continue;
        if (e.Style != 2 && e.Compiled && e.Published) render(e.Title, static_cast<int>(i));
        if (e.Title == "Glossaire") renderer.GlossaryWanted = glossaryWanted = false;
      }
      for (const std::string& name : source.GeneratedTopics()) {
        if (cancelled()) break;
        // The negative numbers below, rather than list positions, are passed for generated topics
        // (-7), the glossary (-3), the index (-2) and the contents (-1).
        render(name, -7);
      }
    }
    if (!cancelled() && glossaryWanted) {
      writer.GlossaryWanted = true;
      render(param.GlossaryPage, -3);
      // Stays true only when rendering gave the writer a glossary page number of 0 or more.
      writer.GlossaryWanted = writer.GlossaryPage >= 0;
    }
    // Cleared first, so the flag is false when no index page is named, rendering is cancelled, or
    // no index page results.
    writer.IndexPresent = false;
    if (!cancelled() && !param.IndexPage.empty()) {
      render(param.IndexPage, -2);
      writer.IndexPresent = writer.IndexPage >= 0;
    }
    // Handled the same way as the index: true only when a contents page was actually produced.
    writer.ContentsPresent = false;
    if (!cancelled() && !param.ContentsPage.empty()) {
      render(param.ContentsPage, -1);
      writer.ContentsPresent = writer.ContentsPage >= 0;
    }
    if (writer.PageCount() == 0 && !cancelled()) {
      // A document needs one page: an empty one stands for an empty publication.
      writer.NewPage("", false);
      writer.EndPage();
    }
    if (progress != nullptr) {
      // ProcessMessages lets the linking status show before Save, which may take a while.
      progress->ShowLinking();
      progress->ProcessMessages();
    }
    // On cancel, Save is skipped and a user abort is logged.
    if (cancelled()) {
      outcome.Cancelled = true;
      LogError(source, MsgUserAbort());
    } else {
      writer.Save();
      // Save can itself end with the writer marked cancelled, which is reported like a cancel
      // before saving.
      if (writer.Cancelled) {
        outcome.Cancelled = true;
        LogError(source, MsgUserAbort());
      } else {
        outcome.Ok = true;
        // The page count is taken after Save.
        outcome.Pages = writer.PageCount();
      }
    }
  } catch (const std::exception& e) {
    outcome.Ok = false;
    // The exception's text follows the general failure message.
    outcome.Error = MsgPdfPublishFailed() + " " + e.what();
    LogError(source, outcome.Error);
  } catch (...) {
    outcome.Ok = false;
    outcome.Error = MsgPdfPublishFailed();
    LogError(source, outcome.Error);
  }
  // Runs in every case except a failed scratch folder, after success, cancel or exception.
  if (progress != nullptr) {
    if (!outcome.Error.empty()) progress->ShowError(outcome.Error);
    progress->Finish();
  }
  try {
    // The author's topic is the current one again.
    source.BeginTopic({});
    source.EndPublication();
  } catch (...) {
  }
  return outcome;
}

namespace {
// Null until SetPdfProgressFactory installs a factory; PdfProgressFactory then answers with a
// default-constructed factory instead.
TPdfProgressFactory* installedProgressFactory = nullptr;
}  // namespace

TPdfProgressFactory& PdfProgressFactory() {
  static TPdfProgressFactory none;
  return installedProgressFactory != nullptr ? *installedProgressFactory : none;
}

// The pointer is stored as given, not owned, so the factory must stay alive while it is installed.
// Passing null restores the default.
void SetPdfProgressFactory(TPdfProgressFactory* factory) { installedProgressFactory = factory; }

bool PublishPdf(const TpdfParam& param) {
  TPdfSource source;
  std::unique_ptr<TPdfProgress> progress = PdfProgressFactory().MakeProgress();
  // The open project lists the topics to publish (its outline, its filters)
  // for the length of a run only.
  TkaskVrProject* project = OpenProject();
  if (project != nullptr) project->BeginPublication();
  // EndPublication on the project runs when PublishPdf returns or throws, after the run's own
  // EndPublication on the source.
  struct TEnd {
    TkaskVrProject* project;
    ~TEnd() {
      if (project != nullptr) project->EndPublication();
    }
  } end{project};
  // No tree is passed, so the run builds its outline in a local tree.
  return PublishPdfRun(param, source, progress.get()).Ok;
}
