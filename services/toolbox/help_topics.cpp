/*
 * Holds the program-wide stack pointer in a function-local static that SetHelpTopics assigns and
 * HelpTopics reads. Each stack mirrors its top name in CurrentHelpTopic and forwards its Show
 * calls to its viewer. The free functions reach the viewer only through the installed stack, so
 * they do nothing before one with a viewer is set.
 */
#include "services/toolbox/help_topics.h"

namespace {
TkaskF1*& Stack() {
  static TkaskF1* stack = nullptr;
  return stack;
}

THookHelpSystem* Viewer() { return Stack() != nullptr ? Stack()->HelpSystem : nullptr; }
}  // namespace

TkaskF1::TkaskF1(THookHelpSystem* helpSystem) : HelpSystem(helpSystem) {}

void TkaskF1::PushTopic(const std::string& page) {
  Topics.Add(page);
  CurrentHelpTopic = page;
}

void TkaskF1::PopTopic() {
  if (Topics.Count() == 0) return;
  Topics.Delete(Topics.Count() - 1);
  // Re-reads the new top rather than restoring a saved value, so popping from [a, b, a] leaves "a"
  // current.
  CurrentHelpTopic = Topics.Count() > 0 ? Topics[Topics.Count() - 1] : std::string();
}

void TkaskF1::ShowTopic() {
  if (HelpSystem != nullptr) HelpSystem->ShowTopic(CurrentHelpTopic);
}

void TkaskF1::ShowSearch() {
  if (HelpSystem != nullptr) HelpSystem->ShowSearch();
}

void TkaskF1::ShowContents() {
  if (HelpSystem != nullptr) HelpSystem->ShowContents();
}

void TkaskF1::ShowIndex() {
  if (HelpSystem != nullptr) HelpSystem->ShowIndex();
}

TkaskF1* HelpTopics() { return Stack(); }

void SetHelpTopics(TkaskF1* stack) { Stack() = stack; }

void ShowCurrentHelp() {
  THookHelpSystem* viewer = Viewer();
  if (viewer == nullptr) return;
  const std::string& page = Stack()->CurrentHelpTopic;
  viewer->ShowTopic(page.empty() ? std::string(kMainHelpPage) : page);
}

void ShowHelpPage(const std::string& page) {
  if (THookHelpSystem* viewer = Viewer()) viewer->ShowTopic(page);
}

void ShowHelpContext(int context) {
  if (THookHelpSystem* viewer = Viewer()) viewer->ShowContext(context);
}
