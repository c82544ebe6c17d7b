/*
 * Holds the four shared flags as plain globals and moves them between compile states. Each
 * TActiveCompileState parks the live globals into the state that was active, loads its own state's
 * parked values, and on destruction parks them back and reloads the previous state's. Activations
 * therefore have to end in the reverse order of their start. While no activation is open, a static
 * idle state stands in. ResetInterpreterState clears a state's per-run fields and its fixed-zone,
 * global-block and raw-HTML flags: the live globals when the state is active, its parked copies
 * otherwise.
 */
#include "publish/engine/compile_state.h"

#include "platform/vcl/sysutils.h"
#include "services/publication_state/publish_state.h"

bool FixedZoneFlag = false;
bool GlobalBlockFlag = false;
int ShownTopicKind = 0;

std::string CellWidthText(const THyperTable& table) {
  // A negative column, or one at or past the end of ColumnWidths, gives an empty text instead of
  // indexing out of range.
  if (table.CurrentColumn < 0 || table.CurrentColumn >= static_cast<int>(table.ColumnWidths.size())) return {};
  const std::string& width = table.ColumnWidths[static_cast<std::size_t>(table.CurrentColumn)];
  // Integer division: a 450-pixel table gives 4, so a 120-pixel column becomes 120/4 = 30%. Below
  // 100 pixels this is 0 and pixels are used instead, which also avoids dividing by zero.
  const int hundredth = table.TableWidth / 100;
  if (!table.WidthInPercent || hundredth <= 0) return width + "px";
  return std::to_string(StrToIntDef(width, 0) / hundredth) + "%";
}

TCompileState::TCompileState() = default;
TCompileState::~TCompileState() = default;
TCompileState::TCompileState(TCompileState&&) noexcept = default;
TCompileState& TCompileState::operator=(TCompileState&&) noexcept = default;

namespace {
// Function-local static, built on first use; it is what ActiveCompileState returns while no
// activation is open.
TCompileState& IdleState() {
  static TCompileState state;
  return state;
}
// The innermost activation's state; nullptr means the idle state is active.
TCompileState* active = nullptr;

// Copies the live globals into the state's parked fields; Load is its exact inverse, and both must
// cover the same four flags for a state's values to survive its inactive time.
void Park(TCompileState& s) {
  s.ParkedFixedZone = FixedZoneFlag;
  s.ParkedGlobalBlock = GlobalBlockFlag;
  s.ParkedRawHtml = InRawHtml;
  s.ParkedTopicKind = ShownTopicKind;
}
void Load(const TCompileState& s) {
  FixedZoneFlag = s.ParkedFixedZone;
  GlobalBlockFlag = s.ParkedGlobalBlock;
  InRawHtml = s.ParkedRawHtml;
  ShownTopicKind = s.ParkedTopicKind;
}
}  // namespace

TCompileState& ActiveCompileState() { return active != nullptr ? *active : IdleState(); }

// Order matters: the outgoing state (the previous activation or the idle state) is parked before
// the new state's values overwrite the globals, and only then does active switch.
TActiveCompileState::TActiveCompileState(TCompileState& state) : previous_(active), state_(state) {
  Park(ActiveCompileState());
  Load(state_);
  active = &state_;
}

// Mirror of the constructor: saves this state's flags, restores the previous pointer, then reloads
// the globals from whatever is now active (the idle state when previous_ was nullptr).
TActiveCompileState::~TActiveCompileState() {
  Park(state_);
  active = previous_;
  Load(ActiveCompileState());
}

void SetRawHtmlZone(bool on) { InRawHtml = on; }

void ResetInterpreterState(TCompileState& s) {
  s.Source.clear();
  s.Visible = true;
  s.Conditions.clear();
  s.InComment = s.BlockCode = s.TextLineEnded = false;
  s.CellContent = 0;
  s.Tables.clear();
  s.InTable = s.FirstRowPending = s.HeaderRow = s.Border = false;
  s.WidthPercent.clear();
  s.Caption.clear();
  s.Summary.clear();
  s.RowAttributes.clear();
  s.RowDefinition.clear();
  s.RtfCellStyle = false;
  s.RtfRunDepth = 0;
  s.AlignedOpen = s.ParagraphCodeSeen = false;
  s.CentredCount = s.KeepCount = 0;
  s.PendingRtfBreak = s.PendingGroupClose = s.FrameOutput = false;
  s.EndOfZone = false;
  s.ZoneEndText.clear();
  s.ZoneStartHtml.clear();
  s.PreDepth = 0;
  s.JsString = s.RawPassThrough = s.ClearingBreak = false;
  s.Fragments.clear();
  s.PendingText.clear();
  s.RawText.clear();
  s.OpenRuns.clear();
  s.FontRunStack.clear();
  s.CurrentFontState.clear();
  s.OpenFonts = s.OpenSpans = s.OpenHeadings = 0;
  s.WinHelpBitmaps.clear();
  s.BoxClosings.clear();
  s.Including = false;
  s.SavedPosition = s.SavedLength = s.SavedConditions = 0;
  s.ModelFile = false;
  s.ModelPath.clear();
  s.TextStack.Clear();
  s.Failed = false;
  s.FailedCode.clear();
  s.FailedTopic.clear();
  s.Failures.clear();
  s.Depth = 0;
  // An active state's flags live in the globals, so those are cleared; otherwise the parked copies
  // are cleared, and the next activation loads false.
  if (&s == &ActiveCompileState()) {
    FixedZoneFlag = GlobalBlockFlag = InRawHtml = false;
  } else {
    s.ParkedFixedZone = s.ParkedGlobalBlock = s.ParkedRawHtml = false;
  }
}
