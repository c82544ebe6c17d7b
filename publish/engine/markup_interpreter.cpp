/*
 * Turns one markup code ("<<...>>") into the text of the active outputs. Interpret cuts the code
 * into views of its body and arguments, asks the grammar for its kind and passes it to Dispatch.
 * Dispatch first tracks conditional visibility, then handles tables, paragraphs, the fixed zone,
 * entities and notes itself. It hands other kinds to renderers registered per kind through
 * RegisterCodeRenderer. All of them read and change the shared TCompileState (visibility, the
 * stack of open tables, open RTF groups and HTML runs, pending text, the failure record), so start
 * and end codes must pair up: each end pops or closes what its start pushed.
 */
#include "publish/engine/markup_interpreter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "platform/vcl/sysutils.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/conditions.h"
#include "publish/engine/def_css.h"
#include "styles/model/html_css.h"
#include "publish/engine/editor_previews.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/list_numbering.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/table_model.h"
#include "topic/markup/topic_context.h"

namespace {

const char* const kCrLf = "\r\n";

// One static map serves the whole process. A kind with no entry, or with an empty function,
// renders as an empty string.
std::unordered_map<int, TCodeRenderer>& Renderers() {
  static std::unordered_map<int, TCodeRenderer> renderers;
  return renderers;
}

// The output switches as the interpreter tests them.
struct TOutputs {
  bool Html, Rtf, Word, WinHelp, Text, TextOnly, Preview, HtmlTables;
};
// The outputs are read afresh on each Interpret, so a change to the publish state applies from the
// next code. Word and WinHelp split the RTF output. HtmlTables holds only for HTML levels 0 and 3,
// so other HTML levels write no table markup.
TOutputs Outputs() {
  const TPublishState& s = PublishState();
  TOutputs o{};
  o.Html = s.OutputHtml;
  o.Rtf = s.OutputRtf;
  o.Word = s.OutputRtf && s.OutputWord;
  o.WinHelp = s.OutputRtf && !s.OutputWord;
  o.Text = s.OutputText;
  o.TextOnly = s.OutputText && !s.OutputHtml && !s.OutputRtf;
  o.Preview = s.OutputHtml && PreviewActive();
  o.HtmlTables = s.OutputHtml && (s.HtmlLevel == 0 || s.HtmlLevel == 3);
  return o;
}

// Debug mode comes from the compile state or, when one is loaded, from the project.
bool DebugModeOn(const TCompileState& cs) {
  if (cs.DebugMode) return true;
  TkaskVrProject* project = VrProject();
  return project != nullptr && project->DebugMode;
}

void LogTopicError(const std::string& text) { DefaultTopicContext().AddTopicError(text); }

// An internal failure: the code yields nothing and is reported.
struct ECodeFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The failure is always recorded in the state. The message reaches the topic errors only in debug
// mode, with the exception's text in brackets when there is any.
void RecordFailure(TCompileState& cs, const std::string& code, const std::string& why) {
  cs.Failed = true;
  cs.FailedCode = code;
  cs.FailedTopic = cs.Topic.Title;
  cs.Failures.push_back((cs.Topic.Title.empty() ? std::string() : cs.Topic.Title + " : ") + code);
  if (DebugModeOn(cs)) LogTopicError(MsgCodeFailed() + code + (why.empty() ? std::string() : " (" + why + ")"));
}

// A code as the interpreter reads it: views into the code's text.
struct TCodeView {
  int Kind = 0;
  std::string_view Code, Body, Arguments;
  std::string Class;  // the paragraph class an alignment renderer gave back
};

// The caller keeps the request, so whatever the renderer writes into it, such as Class, remains
// readable afterwards.
std::string CallRenderer(TCompileState& cs, TRenderRequest& request) {
  auto& renderers = Renderers();
  const auto it = renderers.find(request.Kind);
  if (it == renderers.end() || !it->second) return {};
  return it->second(cs, request);
}

// The views are copied into a request, and the class the renderer sets is handed back in v.Class;
// ParagraphStart adds it to the paragraph's classes.
std::string CallRenderer(TCompileState& cs, TCodeView& v) {
  auto& renderers = Renderers();
  const auto it = renderers.find(v.Kind);
  if (it == renderers.end() || !it->second) return {};
  TRenderRequest request;
  request.Kind = v.Kind;
  request.Code = v.Code;
  request.Body = v.Body;
  request.Arguments = v.Arguments;
  std::string out = it->second(cs, request);
  v.Class = std::move(request.Class);
  return out;
}

// A renderer of another kind, for an open run of a class's font.
std::string FontRunFor(TCompileState& cs, const std::string& classes, const std::string& text) {
  if (!HasCodeRenderer(mk::FNT)) return {};
  TRenderRequest r;
  r.Kind = mk::FNT;
  r.Arguments = DefaultTopicContext().ClassesToFontParams(classes) + ":" + text;
  r.Body = "FNT(" + r.Arguments + ")";
  r.Code = "<<" + r.Body + ">>";
  return CallRenderer(cs, r);
}

// Pixels as twips; any int the text gives fits.
long long Twips(int pixels) { return static_cast<long long>(pixels) * kTwipsPerPixel; }

// "#RRGGBB" of a decimal colour value (blue in the high byte).
std::string HtmlColour(int value) {
  static const char hex[] = "0123456789ABCDEF";
  const unsigned v = static_cast<unsigned>(value);
  // The low byte is written first. For example 255 (0x0000FF) gives "#FF0000", and 0xFF0000 gives
  // "#0000FF".
  const unsigned channels[3] = {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
  std::string out = "#";
  for (unsigned c : channels) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// The class of a row or cell code: between "." and ":" of its body, when the
// "." comes before the ":".
std::string CodeClass(std::string_view body) {
  // For example "TR.head:x" gives "head". "TR:x.y" gives "" because the dot follows the colon.
  // "TR.head" with no colon takes everything after the dot.
  const std::size_t colon = body.find(':');
  const std::size_t dot = body.find('.');
  if (dot == std::string::npos || (colon != std::string::npos && dot > colon)) return {};
  return Trim(body.substr(dot + 1, colon == std::string::npos ? std::string::npos : colon - dot - 1));
}

std::string ClassAttribute(const std::string& cls) {
  return cls.empty() ? std::string() : " class=\"" + EscapeHtmlAttribute(cls) + "\"";
}

THyperTable* InnermostTable(TCompileState& cs) { return cs.Tables.empty() ? nullptr : cs.Tables.back().get(); }

// ---------------------------------------------------------------- tables
// What a table code gives the text output: the scanner writes the pending
// text of a code whose result is not empty (text output writes no other
// channel).
std::string TextPiece(TCompileState& cs, const std::string& piece) {
  // Records the piece as the pending text and whether it ends with CR LF. A row end's line break
  // sets TextLineEnded; a tab or caption without one clears it.
  cs.PendingText = piece;
  cs.TextLineEnded = piece.size() >= 2 && piece.compare(piece.size() - 2, 2, kCrLf) == 0;
  return piece;
}

std::string TableStart(TCompileState& cs, std::string_view body, const TOutputs& o) {
  // The per-table fields of the compile state are cleared before the new table's code is read, so
  // nothing from the previous table leaks into this one.
  cs.BlockCode = true;
  cs.InTable = true;
  cs.FirstRowPending = true;
  cs.HeaderRow = cs.Border = false;
  cs.WidthPercent.clear();
  cs.Caption.clear();
  cs.Summary.clear();
  cs.RowAttributes.clear();
  cs.RowDefinition.clear();

  // One reader of the table code for the whole system: the topic model's.
  const TTableau tableCode(body, nullptr);
  const std::string cls = tableCode.GetClass();
  // Which options the code gives, for the attributes written only then.
  std::string_view options;
  // Options are what follows the first "!" after the colon. A non-blank second comma item means an
  // alignment was given; an "@" anywhere in the options means a vertical position was given.
  if (const std::size_t colon = body.find(':'); colon != std::string_view::npos) {
    const std::size_t bang = body.find('!', colon);
    if (bang != std::string_view::npos) options = body.substr(bang + 1);
  }
  const std::vector<std::string> items = SplitArguments(options, ',');
  const bool alignGiven = items.size() > 1 && !Trim(items[1]).empty();
  const bool valignGiven = options.find('@') != std::string_view::npos;

  cs.Border = tableCode.GetBorder();
  cs.HeaderRow = tableCode.GetHeaderRow();
  // The width percentage is clamped to 0..999. A value of 0 means the table width is in pixels.
  const int percent = std::clamp(tableCode.GetWidthPercent(), 0, 999);
  if (percent > 0) cs.WidthPercent = std::to_string(percent);
  const std::string& caption = tableCode.GetCaption();
  const std::size_t eq = caption.find('=');
  // The caption holds "caption=summary": "Prices=Yearly prices" gives caption "Prices" and summary
  // "Yearly prices". Without "=", all of it is the caption.
  cs.Caption = caption.substr(0, eq);
  if (eq != std::string::npos) cs.Summary = caption.substr(eq + 1);
  if (alignGiven) cs.RowAttributes = "align=\"" + LowerCase(tableCode.GetCaptionAlignmentName()) + "\"";
  if (valignGiven) {
    if (!cs.RowAttributes.empty()) cs.RowAttributes += ' ';
    cs.RowAttributes += "valign=\"" + LowerCase(tableCode.GetCaptionPositionName()) + "\"";
  }
  std::string bgcolor;
  TColor background = 0;
  if (tableCode.GetBackground(background)) bgcolor = " bgcolor=\"" + HtmlColour(static_cast<int>(background)) + "\"";

  auto table = std::make_unique<THyperTable>();
  int previous = 0;
  // Column edges are cumulative. Edges 100, 250 and 400 give widths "100", "150" and "150", and
  // the table width is 400, the last edge.
  for (int c = 0; c < tableCode.GetColumnCount(); ++c) {
    const int edge = tableCode.GetColumnEdge(c);
    table->ColumnWidths.push_back(std::to_string(static_cast<long long>(edge) - previous));
    previous = edge;
  }
  table->TableWidth = previous;
  table->WidthInPercent = percent > 0;

  std::string out;
  if (o.HtmlTables) {
    // A percentage width under 100 on a table with columns is reported as a topic error, but the
    // table is still written.
    if (table->WidthInPercent && table->TableWidth < 100 && table->TableWidth >= 0 && !table->ColumnWidths.empty())
      LogTopicError(MsgNarrowPercentTable() + " : <<" + std::string(body) + ">>");
    out = "<table" + ClassAttribute(cls) + (cs.Border ? " border=\"1\"" : " border=\"0\" cellspacing=\"0\" cellpadding=\"0\"");
    out += " width=\"" + (table->WidthInPercent ? cs.WidthPercent + "%" : std::to_string(table->TableWidth)) + "\"";
    if (!cs.Summary.empty()) out += " summary=\"" + EscapeHtmlAttribute(cs.Summary) + "\"";
    out += bgcolor + ">";
    if (!cs.Caption.empty()) out += "<caption>" + EscapeHtmlAttribute(cs.Caption) + "</caption>" + kCrLf;
    out += kCrLf;
  } else if (o.Rtf) {
    if (!cs.Caption.empty()) {
      // The caption is drawn in the class's caption font when an FNT renderer exists. Otherwise it
      // is written as escaped plain text. Either way a paragraph end follows.
      std::string run = FontRunFor(cs, cls.empty() ? "caption" : cls + " caption", cs.Caption);
      out += run.empty() ? EscapeRtfText(cs.Caption) : run;
      out += "\\par";
    }
    // The row definition (gap, left offset, then one \cellx per column edge in twips) is stored in
    // the state, because each later Word row start repeats it.
    cs.RowDefinition = " \\trgaph70\\trleft-70 ";
    for (int c = 0; c < tableCode.GetColumnCount(); ++c)
      cs.RowDefinition += "\\cellx" + std::to_string(Twips(tableCode.GetColumnEdge(c)));
    out += "\\trowd" + cs.RowDefinition;
  } else if (o.TextOnly && !cs.Caption.empty()) {
    // The caption titles the rows that follow, on a line of its own.
    out = TextPiece(cs, cs.Caption + kCrLf);
  }
  table->CurrentColumn = 0;
  // The new table becomes the innermost one, the table that row and cell codes address until its
  // end pops it.
  cs.Tables.push_back(std::move(table));
  return out;
}

std::string TableEnd(TCompileState& cs, const TOutputs& o) {
  cs.BlockCode = true;
  // A table end with no open table pops nothing and only resets the flags and writes the closing
  // markup.
  if (!cs.Tables.empty()) cs.Tables.pop_back();
  // A nested table's end leaves its parent's cell.
  cs.InTable = !cs.Tables.empty();
  if (o.HtmlTables) return std::string("</table>") + kCrLf;
  if (o.Word) return std::string(" \\pard \\widctlpar\\intbl \\row \\pard \\widctlpar ") + kCrLf;
  if (o.WinHelp) return std::string("\\par\\pard") + kCrLf;
  // Text output: the last row ended the line.
  if (o.TextOnly) cs.TextLineEnded = true;
  return {};
}

std::string RowStart(TCompileState& cs, std::string_view body, const TOutputs& o) {
  cs.BlockCode = true;
  // Row and cell codes outside any table still write their markup; only the per-table bookkeeping
  // is skipped.
  THyperTable* table = InnermostTable(cs);
  if (table != nullptr) {
    table->RowOpen = true;
    table->TextCells = 0;
  }
  if (o.HtmlTables) {
    if (table != nullptr) table->CurrentColumn = 0;
    std::string out = " <tr" + ClassAttribute(CodeClass(body));
    if (!cs.RowAttributes.empty()) out += ' ' + cs.RowAttributes;
    return out + ">" + kCrLf;
  }
  if (o.Word) {
    // The first Word row starts on the definition written with the table start. Later rows close
    // the previous row with \row and repeat the stored definition.
    if (cs.FirstRowPending) return "\\pard\\plain \\widctlpar\\intbl ";
    return " \\widctlpar\\intbl \\row \\trowd " + cs.RowDefinition + "\\intbl ";
  }
  if (o.WinHelp) return std::string("\\intbl") + kCrLf;
  return {};
}

std::string RowEnd(TCompileState& cs, const TOutputs& o) {
  cs.BlockCode = true;
  if (THyperTable* table = InnermostTable(cs)) table->RowOpen = false;
  // Any row end clears FirstRowPending, so header cells can only occur in a table's first row.
  cs.FirstRowPending = false;
  if (o.HtmlTables) return std::string(" </tr>") + kCrLf;
  if (o.WinHelp) return std::string("\\row") + kCrLf;
  // Text output: one line per row.
  if (o.TextOnly) return TextPiece(cs, kCrLf);
  return {};
}

std::string CellStart(TCompileState& cs, std::string_view body, const TOutputs& o) {
  cs.BlockCode = true;
  // CellContent is reset here. Interpret then raises it for each later code other than a cell end,
  // and while it is still 0 the HTML cell end writes "&nbsp;" so the cell is not empty.
  cs.CellContent = 0;
  THyperTable* table = InnermostTable(cs);
  if (table != nullptr) table->CellOpen = true;
  const std::string cls = CodeClass(body);
  if (o.HtmlTables) {
    std::string colour;
    // The colour is the decimal number after the last "@". For example "@255" gives
    // "background-color:#FF0000".
    if (const std::size_t at = body.rfind('@'); at != std::string_view::npos) {
      const std::string value = Trim(body.substr(at + 1));
      if (!value.empty()) colour = "background-color:" + HtmlColour(StrToIntZero(value));
    }
    const std::string width = table != nullptr ? CellWidthText(*table) : std::string();
    std::string style = width.empty() ? std::string() : "width:" + width;
    if (!colour.empty()) style += (style.empty() ? "" : ";") + colour;
    const std::string styleAttribute = style.empty() ? std::string() : " style=\"" + style + "\"";
    // A cell is a header only in the first row of a table whose code asked for a header row, and
    // only within the defined columns.
    const bool header = table != nullptr && cs.FirstRowPending && cs.HeaderRow &&
                        table->CurrentColumn < static_cast<int>(table->ColumnWidths.size());
    if (table != nullptr) {
      // The cell end closes what was opened here.
      table->CellIsHeader = header;
      // The column index stops at the last column, so any extra cells in a row keep the last
      // index.
      if (table->CurrentColumn + 1 < static_cast<int>(table->ColumnWidths.size())) ++table->CurrentColumn;
    }
    return std::string(header ? "  <th" : "  <td") + ClassAttribute(cls) + (header ? " scope=\"col\"" : "") +
           styleAttribute + ">";
  }
  // Text output: the cells of a row are separated by a tab.
  if (o.TextOnly) {
    cs.TextLineEnded = false;
    // The first cell of a row writes nothing, and each later one writes a tab, so three cells give
    // two tabs.
    return table != nullptr && table->TextCells++ > 0 ? TextPiece(cs, "\t") : std::string();
  }
  if (o.Rtf && !cls.empty()) {
    const std::string run = FontRunFor(cs, cls, "");
    if (!run.empty()) {
      // The flag tells the cell end to close the RTF group this font run opened, as long as
      // RtfRunDepth is positive.
      cs.RtfCellStyle = true;
      return " " + run;
    }
  }
  return {};
}

std::string CellEnd(TCompileState& cs, const TOutputs& o) {
  cs.BlockCode = true;
  THyperTable* table = InnermostTable(cs);
  const bool header = table != nullptr && table->CellIsHeader;
  if (table != nullptr) table->CellOpen = table->CellIsHeader = false;
  if (o.HtmlTables) {
    // A cell with no code since its start gets "&nbsp;" before its closing tag, which matches the
    // th or td opened at the start.
    return std::string(cs.CellContent == 0 ? "&nbsp;" : "") + (header ? "</th>" : "</td>") + kCrLf;
  }
  if (o.Rtf) {
    std::string out;
    if (cs.RtfCellStyle && cs.RtfRunDepth > 0) {
      out = std::string("}") + kCrLf;
      --cs.RtfRunDepth;
    }
    cs.RtfCellStyle = false;
    return out + "\\cell ";
  }
  return {};
}

// ---------------------------------------------------------------- paragraphs and the fixed zone
std::string FixedZoneStart(TCompileState& cs, const TOutputs& o) {
  cs.ParagraphCodeSeen = true;
  // FixedZoneFlag is a global. While it is set, RTF paragraph ends write nothing and leave the
  // layout to the zone codes.
  FixedZoneFlag = true;
  cs.EndOfZone = false;
  if (o.Html) {
    if (o.Preview) return {};
    const TPublishState& s = PublishState();
    // Web help, and HTML Help with a fixed zone, use the div id "nsr"; other HTML uses "nsr2". Any
    // pending zone-start HTML is written once and cleared.
    const bool nsr = s.OutputWebHelp || (s.OutputHtmlHelp && s.FixedZone);
    std::string out = std::string("<div id=\"") + (nsr ? "nsr" : "nsr2") + "\">" + cs.ZoneStartHtml;
    cs.ZoneStartHtml.clear();
    return out;
  }
  if (o.Rtf) return std::string("\\keepn ") + (cs.Topic.Margin == 1 ? "\\li-150" : "");
  return {};
}

std::string FixedZoneEnd(TCompileState& cs, std::string_view body, const TOutputs& o) {
  const std::size_t colon = body.find(':');
  // The text after the colon is kept for the zone end; a code without a colon clears it.
  cs.ZoneEndText = colon == std::string_view::npos ? std::string() : Trim(body.substr(colon + 1));
  cs.ParagraphCodeSeen = false;
  // WinHelp with a defined background draws the zone end as a background table built into the
  // state's fragments, and the code itself yields only "#".
  if (o.WinHelp && cs.Topic.Background > 0) {
    std::vector<std::string> background;
    if (DefaultTopicContext().GetBackgroundDefinition(cs.Topic.Background, background)) {
      cs.EndOfZone = true;
      BuildRtfBackgroundTable(cs, background, true);
      return "#";
    }
  }
  if (o.Rtf) {
    cs.EndOfZone = true;
    std::string out = ShownTopicKind == 2 ? std::string() : std::string("\\par\\pard");
    if (cs.Topic.Margin == 1) out += "\\li-150";
    return out;
  }
  if (o.Html) {
    cs.EndOfZone = true;
    if (o.Preview) return {};
    // Outside HTML Help, runs, fonts and spans still open are closed into the page text, when
    // visible, before the zone's div ends. OpenRuns holds closing tags, which are written from the
    // last one pushed.
    if (!PublishState().OutputHtmlHelp) {
      std::string closing;
      while (!cs.OpenRuns.empty()) {
        closing += cs.OpenRuns.back();
        cs.OpenRuns.pop_back();
      }
      for (; cs.OpenFonts > 0; --cs.OpenFonts) closing += "</font>";
      for (; cs.OpenSpans > 0; --cs.OpenSpans) closing += "</span>";
      if (cs.Html != nullptr && cs.Visible) *cs.Html += closing;
    }
    return "</div><div id=\"mainbody\">";
  }
  cs.EndOfZone = true;
  return {};
}

std::string ParagraphStart(TCompileState& cs, TCodeView& request, const TOutputs& o) {
  // A second alignment code while a paragraph is open writes nothing, so HTML paragraphs never
  // nest.
  if (cs.AlignedOpen) return {};
  cs.AlignedOpen = true;
  cs.ParagraphCodeSeen = true;
  cs.PendingRtfBreak = true;
  // The renderer's result is the alignment value. In HTML only the quoted words "center", "right"
  // and "justify" map to classes: "\"right\"" gives class "p-right", and a text-align rule is
  // registered in the output sheets.
  std::string value = CallRenderer(cs, request);
  if (!o.Html) return value;
  std::string alignClass;
  for (const char* word : {"center", "right", "justify"}) {
    if (value == std::string("\"") + word + "\"") {
      alignClass = std::string("p-") + word;
      OutputSheets().SetCssValue(".", "." + alignClass, word, "text-align");
    }
  }
  const std::string classes = Trim(alignClass + " " + request.Class);
  std::string out = "<p" + ClassAttribute(classes) + ">";
  // At HTML level 0 a positive CentredCount also opens a center element, which ParagraphEnd closes
  // while decrementing the count.
  if (cs.CentredCount > 0 && PublishState().HtmlLevel == 0) out += "<center>";
  return out;
}

std::string ParagraphEnd(TCompileState& cs, const TOutputs& o) {
  const bool wasOpen = cs.AlignedOpen;
  cs.AlignedOpen = false;
  if (o.Rtf) {
    if (FixedZoneFlag) return {};
    std::string out;
    if (cs.FrameOutput) out += "\\par";
    // A group left pending for this paragraph is closed before the paragraph end, and only while
    // an RTF group is still open.
    if (cs.PendingGroupClose && cs.RtfRunDepth > 0) {
      out += "}";
      --cs.RtfRunDepth;
    }
    cs.PendingGroupClose = false;
    return out + "\\par\\pard" + kCrLf;
  }
  if (o.Html) {
    // KeepCount, raised by each Intact code outside RTF, drops by one at each HTML paragraph end.
    if (cs.KeepCount > 0) --cs.KeepCount;
    std::string out;
    if (cs.CentredCount > 0) {
      --cs.CentredCount;
      if (PublishState().HtmlLevel == 0) out += "</center>";
    }
    // A paragraph end without a paragraph start closes nothing.
    if (wasOpen) out += "</p>";
    return out;
  }
  return {};
}

// ---------------------------------------------------------------- entities and notes
// The numeric reference of a code point; references HTML forbids (NUL,
// controls, surrogates, beyond Unicode) become the replacement character.
int HtmlCodePoint(long n) {
  // For example 65 stays 65, while 0x80, 0xD800 and 0x110000 all give 0xFFFD.
  if (n <= 0 || n > 0x10FFFF) return 0xFFFD;
  if ((n < 32 && n != 9 && n != 10 && n != 13) || (n >= 0x7F && n <= 0x9F)) return 0xFFFD;
  if (n >= 0xD800 && n <= 0xDFFF) return 0xFFFD;
  return static_cast<int>(n);
}

std::string RtfFallbackChar(long n) {
  // A code point outside the first plane, or one with no single-byte code, falls back to a blank.
  const unsigned char c = n > 0 && n <= 0xFFFF ? UnicodeToAnsiCode(static_cast<std::uint16_t>(n)) : ' ';
  return EscapeRtfText(std::string(1, static_cast<char>(c == 0 ? ' ' : c)));
}

// RTF "\u" takes a signed 16-bit value; characters beyond the first plane go
// as their two surrogates. "\uc1": one fallback character follows each.
std::string RtfUnicode(long n) {
  auto one = [](long unit, const std::string& fallback) {
    const long signedUnit = unit > 32767 ? unit - 65536 : unit;
    return "\\u" + std::to_string(signedUnit) + " " + fallback;
  };
  if (n > 0xFFFF && n <= 0x10FFFF) {
    // For example 0x1F600: v = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit
    // is 0xDC00 + 0x200 = 0xDE00. Both exceed 32767 and so are written negative, each with "?" as
    // its fallback.
    const long v = n - 0x10000;
    return "\\uc1" + one(0xD800 + (v >> 10), "?") + one(0xDC00 + (v & 0x3FF), "?");
  }
  if (n <= 0 || n > 0x10FFFF) n = 0xFFFD;
  return "\\uc1" + one(n, RtfFallbackChar(n));
}

std::string Entity(TCompileState& cs, std::string_view body, const TOutputs& o) {
  // The body's first character is skipped and the rest is read as a decimal code point.
  const long n = static_cast<long>(StrToIntZero(Trim(body.substr(1))));
  if (o.Html) {
    // During a publication with the tidy check, except for HTML Help, the reference starts with
    // TidyEntityMarker instead of "&#".
    const bool guard = PublicationRunning() && PublishState().TidyCheck && !PublishState().OutputHtmlHelp;
    return std::string(guard ? TidyEntityMarker() : "&#") + std::to_string(HtmlCodePoint(n)) + ";";
  }
  if (o.Rtf) return RtfUnicode(n);
  if (o.TextOnly) {
    const unsigned char c = n > 0 && n <= 0xFFFF ? UnicodeToAnsiCode(static_cast<std::uint16_t>(n)) : ' ';
    const std::string ch(1, static_cast<char>(c == 0 ? ' ' : c));
    // Text output appends the character to the pending text as well as returning it.
    cs.PendingText += ch;
    return ch;
  }
  return {};
}

std::string Note(TCompileState& cs, std::string_view body, const TOutputs& o) {
  if (o.TextOnly) return {};
  cs.BlockCode = true;
  const std::string name = Trim(body.substr(1));
  TTopicContext& context = DefaultTopicContext();
  const int number = name.empty() ? 0 : context.NoteNumber(name);
  if (number <= 0) return {};
  // The name travels in the script's parameter list and into the page.
  std::string id = o.Html ? EscapeHtmlAttribute(name) : name;
  // Commas and equals signs would cut the script's parameter list, so they become blanks in the
  // id.
  for (char& c : id)
    if (c == ',' || c == '=') c = ' ';
  const std::string num = context.RomanNoteNumbers() ? IntToRoman(number) : std::to_string(number);
  TRenderRequest r;
  r.Kind = mk::REF;
  // The note goes out as a synthetic REF code calling "setnote.spr", so it is written only when a
  // REF renderer is registered. A name unknown to the context (number 0 or less) writes nothing.
  r.Arguments = "setnote.spr:id=" + id + ",before=" + context.NotePrefix() + ",after=" + context.NoteSuffix() +
                ",num=" + num + ",bulle=" + (ProjectWindow().Footnotes.BulleNote ? "true" : "");
  r.Body = "REF(" + r.Arguments + ")";
  r.Code = "<<" + r.Body + ">>";
  return CallRenderer(cs, r);
}

std::string FontEnd(TCompileState& cs, const TOutputs& o) {
  if (o.Rtf) {
    // An FNT END with no open RTF group writes nothing. Otherwise it closes one group and drops
    // the last entry of FontRunStack.
    if (cs.RtfRunDepth <= 0) return {};
    --cs.RtfRunDepth;
    if (!cs.FontRunStack.empty()) cs.FontRunStack.pop_back();
    return "}";
  }
  if (o.Html) {
    if (cs.OpenRuns.empty()) return {};
    // In HTML the last closing tag that a font run pushed is written. With none open, nothing is
    // written.
    std::string tag = std::move(cs.OpenRuns.back());
    cs.OpenRuns.pop_back();
    return tag;
  }
  return {};
}

std::string Interpret(TCompileState& cs, std::string_view code);

std::string Dispatch(TCompileState& cs, TCodeView& r, const TOutputs& o) {
  const std::string_view body = r.Body;
  switch (r.Kind) {
    case mk::If:
      // Each If pushes whether the enclosing level was visible, and a hidden level stays hidden
      // whatever the condition. For example, If false, If true, EndIf, EndIf keeps the inner
      // branch hidden and restores visibility only at the last EndIf.
      cs.Conditions.push_back(cs.Visible ? 1 : 0);
      if (cs.Visible) cs.Visible = EvalCondition(std::string(r.Arguments));
      return {};
    case mk::Else:
      // Only a visible enclosing level has a branch to show.
      if (cs.Conditions.empty() || cs.Conditions.back() == 1) cs.Visible = !cs.Visible;
      return {};
    case mk::EndIf:
      if (cs.Conditions.empty()) {
        // An EndIf with no open If makes the text visible again.
        cs.Visible = true;
      } else {
        cs.Visible = cs.Conditions.back() != 0;
        cs.Conditions.pop_back();
      }
      return {};
    case mk::GBL:
      // An empty GBL argument sets the global block flag; any argument clears it.
      GlobalBlockFlag = r.Arguments.empty();
      return {};
    default:
      break;
  }
  // The visibility codes above are handled even in hidden text. Every other code in a hidden
  // branch writes nothing and is not dispatched.
  if (!cs.Visible) return {};
  switch (r.Kind) {
    case mk::Align: case mk::Spacing: case mk::Indent: case mk::Intact: case mk::ParagraphEnd: case mk::Frame:
    case mk::FixedZoneStart: case mk::FixedZoneEnd:
      // Paragraph and zone codes swallow the line break that follows them.
      cs.BlockCode = true;
      break;
    default:
      break;
  }
  switch (r.Kind) {
    case mk::FNT:
      // "END", in any case and trimmed, closes a run. Any other FNT argument opens one through the
      // renderer.
      if (SameText(Trim(r.Arguments), "END")) return FontEnd(cs, o);
      return CallRenderer(cs, r);
    case mk::FIG: case mk::WDG: case mk::DS3: case mk::BMP: case mk::BSP: case mk::P256: case mk::DBT:
    case mk::ANI: case mk::ICB: case mk::MAP: case mk::BAN: case mk::AVI:
      return o.TextOnly ? std::string() : CallRenderer(cs, r);
    case mk::CHK: case mk::INP:
      // Checkboxes and inputs render only for RTF with the extension DLL enabled. TXT and DLL need
      // only the DLL.
      return o.Rtf && PublishState().UseExtensionDll ? CallRenderer(cs, r) : std::string();
    case mk::TXT: case mk::DLL:
      return PublishState().UseExtensionDll ? CallRenderer(cs, r) : std::string();
    case mk::Alias: {
      const std::string markup = DefaultTopicContext().GetAliasMarkup(Trim(body));
      // An alias expands to markup that is interpreted one level deeper, so an alias that leads
      // back to itself is stopped by the depth limit.
      return markup.empty() ? std::string() : Interpret(cs, markup);
    }
    case mk::ONG:
      cs.BlockCode = true;
      return CallRenderer(cs, r);
    case mk::WEB: {
      std::string out = CallRenderer(cs, r);
      // For WEB, BlockCode is set for HTML and cleared otherwise, overriding whatever the renderer
      // left.
      cs.BlockCode = o.Html;
      return out;
    }
    case mk::ROJ:
      // Written as text where it is not followed (the scanner reads the
      // parameter itself to include it).
      if (o.Html) return EscapeHtmlAttribute(r.Arguments);
      if (o.Rtf) return EscapeRtfText(r.Arguments);
      return std::string(r.Arguments);
    case mk::Division:
      cs.BlockCode = true;
      return o.TextOnly ? std::string() : CallRenderer(cs, r);
    case mk::TableStart: return TableStart(cs, body, o);
    case mk::TableEnd: return TableEnd(cs, o);
    case mk::CellStart: return CellStart(cs, body, o);
    case mk::CellEnd: return CellEnd(cs, o);
    case mk::RowStart: return RowStart(cs, body, o);
    case mk::RowEnd: return RowEnd(cs, o);
    case mk::FixedZoneStart: return FixedZoneStart(cs, o);
    case mk::FixedZoneEnd: return FixedZoneEnd(cs, body, o);
    case mk::Align: return ParagraphStart(cs, r, o);
    case mk::Spacing: case mk::Indent:
      return o.Rtf ? CallRenderer(cs, r) : std::string();
    case mk::Frame: {
      if (!o.Rtf) return {};
      std::string out = CallRenderer(cs, r);
      // FrameOutput records whether the frame wrote anything; the RTF paragraph end then adds an
      // extra \par.
      cs.FrameOutput = !out.empty();
      return out;
    }
    case mk::Intact:
      if (o.Rtf) return std::string("\\keep ") + kCrLf;
      // Outside RTF, Intact writes nothing and only raises KeepCount.
      ++cs.KeepCount;
      return {};
    case mk::ParagraphEnd: return ParagraphEnd(cs, o);
    case mk::NotKnown:
      // An unknown code is shown as escaped text in HTML and RTF, and dropped elsewhere.
      if (o.Html) return EscapeHtmlAttribute(r.Code);
      if (o.Rtf) return EscapeRtfText(r.Code);
      return {};
    case mk::TAB:
      if (o.Html || !o.Rtf) return {};
      cs.BlockCode = true;
      // For example "TAB(720)" gives "\tx720 ", and it is written only for RTF.
      return "\\tx" + std::to_string(StrToIntZero(Trim(r.Arguments))) + " ";
    case mk::Entity: return Entity(cs, body, o);
    case mk::NoteReference: return Note(cs, body, o);
    case mk::JMP: case mk::SCR: case mk::BTN: case mk::CBT: case mk::REF: case mk::MCR:
      return CallRenderer(cs, r);
    default:
      // PDF, "@@@", "###", BPG and the kinds only the topic parser makes.
      return {};
  }
}

// Between the first "<<" and the last ">>"; a code without its ">>" runs to
// the end of the text.
std::string_view CodeBody(std::string_view code) {
  // For example "<<FNT(a)>>" and "<<FNT(a)" both give "FNT(a)". Text with no "<<" is its own body.
  const std::size_t open = code.find("<<");
  if (open == std::string_view::npos) return code;
  const std::size_t close = code.rfind(">>");
  if (close == std::string_view::npos || close < open + 2) return code.substr(open + 2);
  return code.substr(open + 2, close - open - 2);
}

std::string_view ArgumentsView(std::string_view body) {
  // The last ")" closes the arguments: "FNT(a(b))" gives "a(b)", "FNT(a" gives "a", and a body
  // without "(" has no arguments.
  const std::size_t open = body.find('(');
  if (open == std::string_view::npos) return {};
  const std::size_t close = body.rfind(')');
  if (close == std::string_view::npos || close < open) return body.substr(open + 1);
  return body.substr(open + 1, close - open - 1);
}

std::string Interpret(TCompileState& cs, std::string_view code) {
  // The depth limit records the failure the way RecordFailure does, but it logs the error whatever
  // the debug mode, with the code cut to 200 characters.
  if (cs.Depth >= kMaxCodeDepth) {
    cs.Failed = true;
    cs.FailedCode = code;
    cs.FailedTopic = cs.Topic.Title;
    cs.Failures.push_back((cs.Topic.Title.empty() ? std::string() : cs.Topic.Title + " : ") + std::string(code));
    LogTopicError(MsgCodeTooDeep() + std::string(code.substr(0, 200)));
    return {};
  }
  TCodeView r;
  r.Code = code;
  r.Body = CodeBody(code);
  r.Arguments = ArgumentsView(r.Body);
  // The grammar is given a test for defined alias names, so it can tell an alias from an unknown
  // code.
  r.Kind = GetMarkupCode(r.Body, [](std::string_view name) {
    return !DefaultTopicContext().GetAliasMarkup(name).empty();
  });
  if (r.Kind != mk::CellEnd) ++cs.CellContent;
  const TOutputs o = Outputs();
  // The depth is lowered on every path, exceptions included. A throwing handler or renderer makes
  // the code yield "" and is recorded with its message.
  ++cs.Depth;
  try {
    std::string out = Dispatch(cs, r, o);
    --cs.Depth;
    return out;
  } catch (const std::exception& e) {
    --cs.Depth;
    RecordFailure(cs, std::string(code), e.what());
  } catch (...) {
    --cs.Depth;
    RecordFailure(cs, std::string(code), {});
  }
  return {};
}

}  // namespace

std::string MarkupCodeArguments(const std::string& body) { return std::string(ArgumentsView(body)); }

TCodeRenderer RegisterCodeRenderer(int kind, TCodeRenderer renderer) {
  auto& renderers = Renderers();
  TCodeRenderer previous;
  if (const auto it = renderers.find(kind); it != renderers.end()) previous = std::move(it->second);
  // Registering an empty function removes the kind. The previous renderer is returned so a caller
  // can put it back.
  if (renderer) renderers[kind] = std::move(renderer);
  else renderers.erase(kind);
  return previous;
}

bool HasCodeRenderer(int kind) {
  const auto& renderers = Renderers();
  const auto it = renderers.find(kind);
  return it != renderers.end() && static_cast<bool>(it->second);
}

std::string InterpretMarkupCode(std::string_view code) { return Interpret(ActiveCompileState(), code); }
std::string InterpretMarkupCode(TCompileState& state, std::string_view code) {
  // A state that is not the active one is made active through TActiveCompileState for the duration
  // of the call.
  if (&state == &ActiveCompileState()) return Interpret(state, code);
  TActiveCompileState active(state);
  return Interpret(state, code);
}

// ---------------------------------------------------------------- WinHelp backgrounds
bool IsBackgroundFixed(const std::vector<std::string>& background) {
  if (background.empty()) return false;
  const std::vector<std::string> items = SplitArguments(background[0], ',');
  // The background counts as fixed when the second comma item of its first line is "fixed", in any
  // case.
  return items.size() > 1 && SameText(Trim(items[1]), "fixed");
}

std::string GetBackgroundFirstImage(const std::vector<std::string>& background) {
  if (background.size() < 3) return {};
  const std::string& row = background[2];
  // The first image is the third line up to its first ";" or ",", trimmed; a definition with fewer
  // than three lines has none.
  return Trim(row.substr(0, row.find_first_of(";,")));
}

void BuildRtfBackgroundTable(TCompileState& cs, const std::vector<std::string>& background, bool zoneEnd) {
  // The fragments are cleared first, so a definition with fewer than two lines leaves none at all.
  cs.Fragments.clear();
  if (background.size() < 2) return;
  const std::vector<std::string> size = SplitArguments(background[1], ',');
  // The second line gives width and height in pixels, written as the row's two \cellx edges in
  // twips; a missing height gives 0.
  const int width = StrToIntZero(Trim(size[0]));
  const int height = size.size() > 1 ? StrToIntZero(Trim(size[1])) : 0;
  cs.Fragments.push_back(std::string(zoneEnd ? "\\par\\pard" : "") + "\\li-150\\trowd\\cellx" +
                         std::to_string(Twips(width)) + "\\cellx" + std::to_string(Twips(height)) + "\\intbl ");
  // Lines from the third onward (indexes 2 to 16, so at most 15) each give one fragment ending in
  // \line. The first empty line ends the list.
  for (std::size_t line = 2; line < background.size() && line < 17; ++line) {
    if (background[line].empty()) break;
    std::string fragment;
    for (const std::string& item : SplitArguments(background[line], ',')) {
      const std::vector<std::string> parts = SplitArguments(item, ';');
      const std::string name = AnsiUpperCase(Trim(parts[0]));
      if (name.empty()) continue;
      bool known = false;
      // Each bitmap name, upper-cased, is recorded once in WinHelpBitmaps.
      for (const std::string& b : cs.WinHelpBitmaps) known = known || b == name;
      if (!known) cs.WinHelpBitmaps.push_back(name);
      // Each item is "name;count;rows", with count and rows clamped to 1..40. "SKY;3;2" gives
      // three pictures, a \line, then three more.
      const int count = std::clamp(parts.size() > 1 ? StrToIntZero(Trim(parts[1])) : 1, 1, 40);
      const int rows = std::clamp(parts.size() > 2 ? StrToIntZero(Trim(parts[2])) : 1, 1, 40);
      const std::string picture = "\\{bmc " + EscapeRtfText(name) + " \\}";
      std::string text;
      for (int row = 0; row < rows; ++row) {
        if (row > 0) text += "\\line";
        // An item's text stops growing once it passes 50000 characters, whatever its count and
        // rows.
        for (int i = 0; i < count && text.size() <= 50000; ++i) text += picture;
        if (text.size() > 50000) break;
      }
      fragment += text;
    }
    cs.Fragments.push_back(fragment + "\\line");
  }
  // The closing cell fragment ends the table that the first fragment opened.
  cs.Fragments.push_back("\\cell\\ ");
}
