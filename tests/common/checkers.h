#pragma once
// Tests that hand our output to an independent reader (a validator, a help
// compiler, an office suite, a browser) skip where that reader is missing on a
// developer's machine, and say so. Under CI (CI=true) every such reader is
// installed by scripts/debian-packages.txt, so a missing one there is a missing
// install step: the test fails with the reader's name instead of passing
// unseen.
//
//   if (!HasProgram("qpdf")) VARNEL_CHECKER_MISSING() << "qpdf (Debian qpdf)";
#include <gtest/gtest.h>

#include <string>

// True when missing checkers fail the test (the CI run).
bool CheckersRequired();

// Skips the test, or fails it under CI; the streamed text names the reader.
#define VARNEL_CHECKER_MISSING()                                                                       \
  return GTEST_MESSAGE_AT_(__FILE__, __LINE__, "",                                                     \
                           CheckersRequired() ? ::testing::TestPartResult::kFatalFailure               \
                                              : ::testing::TestPartResult::kSkip)                      \
         << (CheckersRequired() ? "independent checker missing under CI=true: " : "independent checker missing: ")

// For a test that goes on without one of its readers: a failure under CI,
// otherwise a "[ SKIPPED  ]" line in the output. Names the reader.
void NoteCheckerMissing(const std::string& what);
// How many checks NoteCheckerMissing left out in this run.
int MissingCheckerNotes();

// The exit code of a test executable that passed but skipped something: CTest
// shows it as skipped (SKIP_RETURN_CODE of varnel_test).
constexpr int kTestsSkippedExitCode = 77;
