// The topic on show: which tree line the editor holds, with its source
// bookmarks and caret brought back from the topic's properties.
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/text/string_routines.h"

void TkaskVrProject::ShowTopicAt(int position) {
  TOutline& tree = Tree();
  // A line number alone does not name a topic: once topics were added,
  // moved or deleted the same line may hold another one, which must then be
  // loaded, or the editor would go on showing the old topic under the new title.
  const bool sameTopic = position == CurrentIndex && position >= 1 && position <= tree.ItemCount() &&
                         tree.Items(position)->Text() == CurrentTopic;
  if (sameTopic && !ForceShow) return;
  ForceShow = false;
  if (position < 0) {
    CurrentTopic.clear();
    CurrentIndex = position;
    return;
  }
  SelectTopicNode(position);
  if (position < 1 || position > tree.ItemCount()) return;
  CurrentTopic = tree.Items(position)->Text();
  CurrentIndex = position;

  TTopicStoreView& view = StoreView();
  view.ClearBookmarks();
  TStringList marks;
  marks.SetText(GetTopicProperty(CurrentTopic, "bookmarks", ""));
  for (int i = 0, line = 0; i < 10 && line + 1 < marks.Count(); ++i, line += 2) {
    const int x = StrToIntZero(marks[line]);
    const int y = StrToIntZero(marks[line + 1]);
    if (x > 0 && y > 0) view.SetBookmark(i, x, y);
  }
  const std::string caret = GetTopicProperty(CurrentTopic, "cursor_pos", "");
  view.SetCaretPosition(caret.empty() ? static_cast<int>(view.EditorText().size()) : StrToIntZero(caret));

  if (OnTopicShown) OnTopicShown();
  TopicShown = true;
  ProjectWindow().RefreshRibbon();
  ProjectWindow().LoadTopicKeywords();
}
