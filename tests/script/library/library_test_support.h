#pragma once
// The fixture of the script library's tests: a publication root and a work
// folder in a temporary folder, the page, the publication variables and the
// library's lists empty, side effects on, no publication running. Scripts run
// through the interpreter pool.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/test_support.h"
#include "services/publication_state/publish_state.h"

class TLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The output of `body` run between "begin" and "end." as script source
  // with plain parameters, or "!" and the error when the run failed.
  std::string Run(const std::string& body, const std::string& parameters = "");
  // The same for a whole source text.
  std::string RunSource(const std::string& source, const std::string& parameters = "");
  // Writes a script file (Windows-1252 text) and returns its path.
  std::string WriteScript(const std::string& path, const std::string& source);

  // Plays a publication run (true) or none (false) until changed or the test ends.
  void SetRunning(bool running) {
    running_.reset();
    if (running) running_.emplace(PublishState(), true);
  }

  TempDir dir;
  std::string root;  // the publication root, ending with '/'
  std::string work;  // the work folder, ending with '/'

 private:
  std::string savedWork_;
  std::optional<TPublicationScope> running_;
};
