/*
 * Builds the debug-mode compile log as one HTML string, Page, and keeps a copy on disk that is
 * complete after every step. StartLog resets the run and writes the header. BeginTopic opens a
 * section that the Add calls fill, and EndTopic renders that section into Page and writes it.
 * FinishLog appends the summary and the error list, then lets the file go. WriteLogFile writes
 * only the bytes added since its last write, over the old closing, when the file still ends as it
 * left it; otherwise it rewrites the whole page. ShowLogFile limits how often the viewer reloads.
 */
#include "project/object/compile_log.h"

#include <algorithm>
#include <unordered_set>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/dates.h"

namespace {
constexpr const char* kCrLf = "\r\n";
// This closing follows Page in every write. Its length is what WriteLogFile compares with the file
// size to tell that the file is as it left it.
constexpr const char* kClosing = "<a name=\"endlog\" id=\"endlog\"></a></body></html>";
// Minimum gap between two reloads of the viewer, unless a reload is forced.
constexpr std::uint64_t kReloadMs = 500;


// A link to the section whose id is the title: the characters a URL cannot
// carry as they are are percent-encoded, the rest HTML-escaped.
std::string Anchor(std::string_view title) {
  // Bytes of 0x80 and above pass unchanged. For example, the title "Mise en page" gives
  // "#Mise%20en%20page".
  std::string fragment;
  for (char c : title) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '%' || c == '"' || c == '<' || c == '>' || c == '#' || c == '`' || c == '\\' ||
        c == '^' || c == '{' || c == '}' || c == '|' || c == '[' || c == ']') {
      // Each byte gives "%" and two uppercase hex digits; for example, a space, 0x20, gives "%20".
      fragment += Format("%%%02X", u);
    } else {
      fragment += c;
    }
  }
  return "#" + EscapeHtmlAttribute(fragment);
}

// This viewer keeps every TLogViewer default. IsVisible is false, so showing and printing do
// nothing, and AskSaveFile answers empty.
class TNoViewer : public TLogViewer {};
}  // namespace

// The style block holds the base CSS even before any project CSS is given.
TLog::TLog() : viewer_(std::make_unique<TNoViewer>()) { SetExtraCss(""); }
TLog::~TLog() = default;

void TLog::SetViewer(std::unique_ptr<TLogViewer> viewer) {
  // A null argument puts the default viewer back, so viewer_ is never null and its callers need no
  // check.
  viewer_ = viewer ? std::move(viewer) : std::make_unique<TNoViewer>();
}

// LogFolder and LogName are kept. Resetting pageOnDisk_ and closing the file make the next write a
// whole one.
void TLog::Clear() {
  Sections.clear();
  CurrentSection = nullptr;
  Page.clear();
  pageOnDisk_ = -1;
  pageFile_.Close();
}

void TLog::SetExtraCss(const std::string& text) {
  ExtraCss = text;
  // Only pages started later pick up the new block, because StartLog copies StyleBlock into Page.
  StyleBlock = std::string("<style type=\"text/css\">") + kCrLf + GetBaseCss() + kCrLf + text + kCrLf + "</style>";
}

std::string TLog::GetBaseCss() {
  // The string is built once, on the first call, and shared by every later call.
  static const std::string css =
      "ul {margin: 0;padding: 0;list-style: none;}\r\n"
      "ul li { margin: 2px 0 6px 0;padding: 0;line-height: 20px; background-repeat: no-repeat;background-position: 0 "
      "0;}\r\n"
      "ul li {padding-left: 30px; }\r\n"
      "ol.script {border:1px solid #C4C4C4; margin:1em 0; padding:3px 5px 3px 35px; font-family:Courier; "
      "list-style-type:decimal-leading-zero}\r\n"
      "ol.script script {font-family:Courier}\r\n"
      "ol.script li {padding:0 5px; margin:2px 0; background:#F4F4F4}\r\n"
      "ol.script li.codetab1 {padding-left:5ex}\r\n"
      "ol.script li.codetab2 {padding-left:10ex}\r\n"
      "ol.script li.codetab3 {padding-left:15ex}\r\n"
      ".script .scriptchanged {font-weight:bold; background:#FFFFFF}\r\n"
      ".variable,.line-number {Color:#46ACDF; Font-Weight:bold}\r\n"
      ".script-error, .error {Color:#FF3300; Font-Weight:bolder}\r\n"
      "div.topic h2 {Font-Family:Courier New, Courier, mono; Font-Style:italic; Font-Size:large; "
      "Font-Weight:bolder; Border-Left-Width:6px;"
      "Border-Color:#669900; Border-Style:solid; Border-Top-Width:0; Border-Right-Width:0px; "
      "Border-Bottom-Width:1px; Padding-Left:10px; text-align:left; Padding-Right:6px}\r\n"
      ".composant {Font-Weight:bolder;}\r\n"
      "div.topic {Margin-Bottom:15px; Margin-Top:15px; Border-Top-Width:0; Border-Right-Width:0; "
      "Border-Bottom-Width:2px; Border-Left-Width:0; Border-Color:#C4C4C4; Border-Style:dotted}\r\n"
      "body {Margin:5%; Border-Top-Width:1px; Border-Right-Width:2px; Border-Bottom-Width:2px; "
      "Border-Left-Width:1px; Border-Color:#C4C4C4; Border-Style:double}\r\n"
      ".finaltopic, .final {Font-Family:Courier New, Courier, mono; Font-Size:medium; Font-Weight:bolder;}\r\n"
      ".finaltopic,.next-bottom {Font-Style:italic;text-align:right}\r\n"
      ".final {margin-top:30px}\r\n"
      "h1 {Font-Family:Courier New, Courier, mono; Font-Weight:bolder; Font-Size:x-large; text-align:center}\r\n"
      "#error-list {Font-Family:Courier New, Courier, mono;}\r\n"
      "#error-list a {Color:#FF3300; Font-Weight:bold}\r\n"
      "#error-list a:hover {Color:#9F0000; Font-Weight:bolder}\r\n"
      "#error-list a.variable  {Color:#46ACDF; Font-Weight:bold}\r\n"
      "#error-list a:hover.variable {Color:#004C7F; Font-Weight:bolder}\r\n"
      "#error-list h3 {text-align:center; Color:#FFFFFF; Background-Color:#FF3300;Margin-Bottom:0px; "
      "Border-Top-Width:1px; Border-Right-Width:1px; Border-Bottom-Width:1px; Border-Left-Width:1px; "
      "Border-Color:#DF1300; Border-Style:solid}\r\n"
      "#error-list ol {margin-top:0}\r\n"
      ".time, .format {Color:#669900;Font-Weight:bolder}\r\n"
      ".final a {Color:#066C9F}\r\n"
      ".final a:hover {Color:#46ACDF}";
  return css;
}

void TLog::StartLog(const std::string& projectFile) {
  Sections.clear();
  CurrentSection = nullptr;
  // FinishLog measures TotalMs from this tick.
  RunStartTick = GetTickCount();
  StartTime = Now();
  // For the project file "dir/Guide.x", the log folder is "dir/LOG.VRN/" and the page is
  // "dir/LOG.VRN/Guide.htm".
  LogName = ChangeFileExt(ExtractFileName(projectFile), "");
  LogFolder = ExtractFilePath(projectFile) + "LOG.VRN/";
  // The onload script jumps to #endlog, so each reload scrolls to the newest part of the page.
  Page = "<html><head>" + StyleBlock +
         "</head><body onload=\"javascript:document.location.href=document.location.href+'#endlog'\"><h1>" +
         EscapeHtmlAttribute(LogName) + "</h1><h3>" + DateTimeToStr(StartTime) + "</h3>" + kCrLf;
  // With -1, the first write of the run is a whole one and replaces any earlier run's page.
  pageOnDisk_ = -1;
  bytesWritten_ = 0;
  lastShowTick_ = 0;
  WriteLogFile();
  // True skips the 500 ms throttle, so the new page shows at once.
  ShowLogFile(true);
}

void TLog::BeginTopic(const std::string& title) {
  Sections.push_back(TLogTopic{title, {}, 0});
  // CurrentSection is taken again after push_back because the vector may have moved its elements.
  CurrentSection = &Sections.back();
  TopicStartTick = GetTickCount();
  // The div opened here is closed by EndTopic. Its id is the title that the summary's Anchor links
  // point to.
  Page += "<div id=\"" + EscapeHtmlAttribute(title) + "\" class=\"topic\"><h2>" + EscapeHtmlAttribute(title) + "</h2>";
}

void TLog::AddEntry(std::uint8_t kind, const std::string& text, int number) {
  // Entries made before BeginTopic or after EndTopic are dropped.
  if (CurrentSection == nullptr) return;
  std::vector<TLogEntry>& entries = CurrentSection->Entries;
  // Only a repeat of the last entry is skipped. For example, A, B, A keeps all three.
  if (!entries.empty() && entries.back().Kind == kind && entries.back().Text == text && entries.back().Number == number)
    return;
  entries.push_back({kind, text, number});
}

void TLog::AddTopicError(const std::string& text, int number) { AddEntry(1, text, number); }
void TLog::AddComponentEntry(const std::string& text, int ms) { AddEntry(2, text, ms); }
void TLog::AddScriptInfo(const std::string& text, int number) { AddEntry(3, text, number); }
void TLog::AddScriptError(const std::string& text, int line) { AddEntry(4, text, line); }

std::string TLog::SectionEntries(const TLogTopic& section) const {
  // Script lines (kinds 3 and 4) collect in block until a component entry takes them as its nested
  // list. For example, entries 3, 4, then 2 with 120 ms give one component line holding an ordered
  // list of two items.
  std::string out = "<ul>";
  std::string block;
  for (const TLogEntry& e : section.Entries) {
    switch (e.Kind) {
      case 0: out += "<li><span class=\"string\">" + EscapeHtmlAttribute(e.Text) + "</span></li>" + kCrLf; break;
      case 1: out += "<li class=\"topic-error\"><span class=\"error\">" + EscapeHtmlAttribute(e.Text) + "</span></li>" + kCrLf; break;
      case 3: block += "<li class=\"script-info\">" + EscapeHtmlAttribute(e.Text) + "</li>" + kCrLf; break;
      case 4:
        block += "<li class=\"script-error\"><span class=\"line-number\">" + MsgOnLineNo() + IntToStr(e.Number) +
                 "</span> - " + EscapeHtmlAttribute(e.Text) + "</li>" + kCrLf;
        break;
      case 2:
        // The class "script" picks up the ol.script rules of the base CSS.
        if (!block.empty()) block = "<ol class=\"script\">" + block + "</ol>" + kCrLf;
        // A component whose time is not positive is not listed, and the script lines gathered for
        // it are cleared along with it.
        if (e.Number > 0)
          out += "<li class=\"" + EscapeHtmlAttribute(e.Text) + "\"><span class=\"composant\">" + EscapeHtmlAttribute(e.Text) + "</span> " +
                 MsgCodeGeneratedIn() + " <span class=\"time\">" + FormatDurationMs(e.Number) + "</span>" + block +
                 "</li>" + kCrLf;
        block.clear();
        break;
      default: break;
    }
  }
  return out + "</ul>";
}

void TLog::EndTopic() {
  if (CurrentSection == nullptr) return;
  // The topic's time runs from the tick that BeginTopic set.
  CurrentSection->ElapsedMs = static_cast<long long>(GetTickCount() - TopicStartTick);
  // A section's entries become HTML only here, once the topic ends.
  Page += SectionEntries(*CurrentSection) + kCrLf + "<p class=\"finaltopic\">" + MsgTranslationDoneIn() +
          " <span class=\"time\">" + FormatDurationMs(CurrentSection->ElapsedMs) + "</span></p>" + kCrLf + "</div>";
  // Entries arriving after this are dropped until the next BeginTopic.
  CurrentSection = nullptr;
  WriteLogFile();
  ShowLogFile();
}

void TLog::FinishLog() {
  // TotalMs is measured from the tick that StartLog set.
  TotalMs = static_cast<long long>(GetTickCount() - RunStartTick);
  Page += std::string(kCrLf) + "<div class=\"final\">" + MsgPublishFormat() + " : <span class=\"format\">" +
          EscapeHtmlAttribute(OutputKind) + "</span><br />";
  const long long count = static_cast<long long>(Sections.size());
  Page += std::to_string(count) + " " + MsgTopicsPublishedIn() + " <span class=\"time\">" + FormatDurationMs(TotalMs) +
          "</span><br />" + kCrLf;
  long long sum = 0;
  const TLogTopic* slowest = nullptr;
  for (const TLogTopic& s : Sections) {
    sum += s.ElapsedMs;
    // Topics with 0 ms are never picked, and a tie keeps the earlier topic. For example, times of
    // 120, 300 and 300 pick the second topic.
    if (s.ElapsedMs > 0 && (slowest == nullptr || s.ElapsedMs > slowest->ElapsedMs)) slowest = &s;
  }
  // Integer division: 721 ms over 3 topics shows 240. The count check keeps an empty run from
  // dividing by zero.
  Page += MsgAveragePerTopic() + " <span class=\"time\">" + FormatDurationMs(count > 0 ? sum / count : 0) +
          "</span><br />" + kCrLf;
  if (slowest != nullptr)
    Page += "<a href=\"" + Anchor(slowest->Name) + "\">" + EscapeHtmlAttribute(slowest->Name) + "</a> " + MsgSlowestWith() +
            " <span class=\"time\">" + FormatDurationMs(slowest->ElapsedMs) + "</span><br />" + kCrLf;
  // Each line once, in the order first met; the set keeps a long run with
  // many errors linear.
  std::vector<std::string> lines;
  std::unordered_set<std::string> seen;
  for (const TLogTopic& s : Sections)
    for (const TLogEntry& e : s.Entries) {
      // Only topic errors (kind 1) and script errors (kind 4) are listed.
      if (e.Kind != 1 && e.Kind != 4) continue;
      std::string line =
          "<li><a href=\"" + Anchor(s.Name) + "\">" + EscapeHtmlAttribute(s.Name) + " &gt; " + EscapeHtmlAttribute(e.Text) + "</a></li>" + kCrLf;
      // Each line carries its topic's name, so the same text under two different topics is listed
      // twice.
      if (seen.insert(line).second) lines.push_back(std::move(line));
    }
  if (!lines.empty()) {
    // The count shown is the number of distinct lines.
    Page += "<div id=\"error-list\"><h3>" + std::to_string(lines.size()) + " " + MsgErrorCount() +
            "</h3><ol class=\"script\">" + kCrLf;
    for (const std::string& line : lines) Page += line;
    Page += "</ol></div>";
  }
  // The summary goes over the closing like a topic (the whole page when the
  // file is not as the last write left it), and the file is let go.
  WriteLogFile();
  // Once the file is closed, any later WriteLogFile finds it not open and rewrites the whole page.
  pageFile_.Close();
  ShowLogFile(true);
}

std::string TLog::PageText() const { return Page + kClosing; }

void TLog::WriteLogFile() {
  // Nothing is written before a log folder has been set.
  if (LogFolder.empty()) return;
  const std::string file = PageFile();
  const std::string closing = kClosing;
  // Only the new part of the page goes to disk, over the old closing, when
  // the file is as the last write left it; else the whole page. The file
  // stays open from one topic to the next, so that a topic costs one
  // positioned write and no lookup of the path.
  if (pageOnDisk_ >= 0 && static_cast<std::size_t>(pageOnDisk_) <= Page.size() && pageFile_.IsOpen() &&
      pageFile_.Size() == pageOnDisk_ + static_cast<std::int64_t>(closing.size())) {
    // For example, with pageOnDisk_ at 1000 and Page now 1800 bytes long, the file must hold 1000
    // bytes plus the closing. The 800 new bytes and a fresh closing then go in at offset 1000, and
    // pageOnDisk_ becomes 1800.
    std::string tail;
    tail.reserve(Page.size() - static_cast<std::size_t>(pageOnDisk_) + closing.size());
    tail.append(Page, static_cast<std::size_t>(pageOnDisk_)).append(closing);
    // A failed positioned write falls through to the whole rewrite below.
    if (pageFile_.WriteAt(pageOnDisk_, tail)) {
      bytesWritten_ += tail.size();
      pageOnDisk_ = static_cast<std::int64_t>(Page.size());
      return;
    }
  }
  // The open file is let go before the whole page replaces it; it is opened again on the new file
  // afterwards.
  pageFile_.Close();
  try {
    // This creates "LOG.VRN/" when it does not exist yet.
    ForceFolder(LogFolder);
    // The page is output that every run writes anew: replaced whole, so that
    // a viewer never reads half of it, but without waiting for the disk.
    WriteOutputFile(file, PageText());
    // BytesWritten counts whole writes as well as appended ones.
    bytesWritten_ += Page.size() + closing.size();
    pageOnDisk_ = static_cast<std::int64_t>(Page.size());
    // The whole write put a new file in place: the next topics grow that one.
    if (!pageFile_.Open(file)) pageOnDisk_ = -1;
  } catch (const Exception&) {
    // A log that cannot be written leaves the run going.
    pageOnDisk_ = -1;
  }
}

void TLog::ShowLogFile(bool now) {
  // A hidden viewer, including the default one, is never asked to reload.
  if (!viewer_->IsVisible()) return;
  const std::uint64_t tick = GetTickCount();
  // A lastShowTick_ of 0 means nothing has been shown yet, so the first call goes through. For
  // example, after a reload at 10000, a call at 10300 is skipped and one at 10600 reloads. A
  // skipped reload is not made up later.
  if (!now && lastShowTick_ != 0 && tick - lastShowTick_ < kReloadMs) return;
  lastShowTick_ = tick;
  viewer_->Navigate(PageFile());
}

void TLog::SaveLogAs() {
  const std::string file = viewer_->AskSaveFile(LogFolder);
  // A cancelled save dialog writes nothing.
  if (file.empty()) return;
  try {
    // The copy includes the closing, so it is a complete page even in the middle of a run.
    WriteFileAtomic(file, PageText());
  } catch (const Exception&) {
    // As the page itself: a copy that cannot be written is not an error of the run.
  }
}

void TLog::PrintLog() {
  // With no visible viewer, the call does nothing.
  if (viewer_->IsVisible()) viewer_->Print();
}

void TLog::SetViewerVisible(bool visible) { viewer_->SetVisible(visible); }
