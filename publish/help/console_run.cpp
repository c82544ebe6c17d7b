/*
 * Runs one console program through TConsoleRunner and gathers its output into a TConsoleOutcome.
 * The runner's line callback feeds AddLines, which converts, trims and scans each line. Its end
 * callback stores the end state and fires OnEnd. RunConsoleProgram waits for that end in a nested
 * event loop and hands the outcome to a judge. DefaultConsoleJudge and ConsoleEndText turn the end
 * state into a verdict and a reason for the author.
 */
#include "publish/help/console_run.h"

#include <QEventLoop>

#include "platform/vcl/sysutils.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"

namespace {

QStringList ToQt(const std::vector<std::string>& texts) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& t : texts) list.append(AnsiToQString(t));
  return list;
}

}  // namespace

bool DefaultConsoleJudge(TConsoleOutcome& outcome) {
  if (!outcome.Failure.empty()) return false;
  const std::string why = ConsoleEndText(outcome);
  // A program that could not start, or that was stopped, did not run to its end.
  if (!outcome.End.Started || outcome.End.Killed || outcome.End.TimedOut) {
    outcome.Failure = why;
    return false;
  }
  // A run that crashed or ended with a nonzero code still passes here unless a line carried the
  // error mark.
  return !outcome.ErrorMark;
}

TConsoleRun::TConsoleRun(const TProgramCall& call, int timeLimitMs) {
  outcome_.Program = call.Program;
  runner_.SetCommand(AnsiToQString(call.Program), ToQt(call.Arguments), AnsiToQString(call.Folder));
  runner_.SetTimeLimit(timeLimitMs);
  runner_.OnLines = [this](const QStringList& lines) { AddLines(lines); };
  runner_.OnTerminated = [this](const TConsoleEnd& end) {
    outcome_.End = end;
    ended_ = true;
    if (OnEnd) OnEnd();
  };
}

void TConsoleRun::Start() { runner_.Start(); }

void TConsoleRun::AddLines(const QStringList& lines) {
  // Index of the first new line, so an OnLines listener reads only Lines from `first` on.
  const std::size_t first = outcome_.Lines.size();
  for (const QString& line : lines) {
    // The programs write UTF-8; the author reads the code page of the system.
    std::string text = Trim(QStringToAnsi(line));
    // Each line is searched once as it comes, never the whole text again.
    if (!outcome_.ErrorMark && text.find(": error:") != std::string::npos) outcome_.ErrorMark = true;
    outcome_.Lines.push_back(std::move(text));
  }
  if (OnLines) OnLines(first);
}

bool RunConsoleProgram(const TProgramCall& call, TConsoleOutcome& outcome, int timeLimitMs,
                       const TConsoleJudge& judge) {
  TConsoleRun run(call, timeLimitMs);
  QEventLoop loop;
  run.OnEnd = [&loop] { loop.quit(); };
  run.Start();
  // If the end came during Start, the quit fired before exec and exec would not return; this check
  // skips the loop.
  if (!run.Ended()) loop.exec();
  outcome = run.Outcome();
  return judge ? judge(outcome) : DefaultConsoleJudge(outcome);
}

std::string ConsoleEndText(const TConsoleOutcome& outcome) {
  const TConsoleEnd& end = outcome.End;
  if (!end.Started) {
    std::string text = MsgProgramNotStarted();
    if (!outcome.Program.empty()) text += " " + outcome.Program;
    if (!end.StartError.isEmpty()) text += " (" + QStringToAnsi(end.StartError) + ")";
    return text;
  }
  if (end.TimedOut) return MsgProgramTimedOut();
  if (end.Killed) return MsgProgramCancelled();
  if (!end.NormalExit) return MsgProgramCrashed();
  if (end.ExitCode != 0) return MsgProgramExitCode() + " " + std::to_string(end.ExitCode);
  return {};
}
