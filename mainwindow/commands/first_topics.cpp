/*
 * Creates the opening topics of a new project inside one TTopicStoreEdit, so they are committed
 * together. The optional table of figures and glossary are each added only when the outline has no
 * item of that title. The first topic is selected only after the commit succeeds.
 */
#include "mainwindow/commands/first_topics.h"

#include "mainwindow/main_form.h"
#include "mainwindow/message_box_form.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "services/messages/message_table.h"
#include "services/messages/project_messages.h"
#include "services/text/string_routines.h"
#include "services/windows/message_box.h"


namespace {

int AddFirstTopic(const std::string& title, const std::string& text) {
  TStringList lines;
  lines.Add(text);
  TNewTopic topic;
  topic.Lines = &lines;
  return AddTopic(title, 1, title, topic);
}

}  // namespace

bool CreateFirstTopics(const std::string& title, bool tableOfFigures, bool glossary) {
  const std::string first = Trim(title).empty() ? std::string("Chapitre I") : title;
  TOutline& outline = TopicStore().IndexRubrique;
  // A positive item means the title is taken; the later checks treat 0 as absent.
  if (outline.GetTextItem(first) > 0) {
    AskAuthor(Trim(MsgTopicNameExists()), mtError, mbOK);
    return false;
  }
  // The first topics are made together or not at all, and announced once.
  TTopicStoreEdit edit(TopicStore());
  const int item = AddFirstTopic(first, " ");
  // A failed first topic returns before Commit, so nothing is kept; failures of the optional
  // topics are not checked.
  if (item < 0) return false;
  if (tableOfFigures && outline.GetTextItem(MsgTableOfFigures()) == 0)
    AddFirstTopic(MsgTableOfFigures(), "<<REF(table_fig.spr)>>");
  if (glossary && outline.GetTextItem(MsgGlossary()) == 0)
    AddFirstTopic(MsgGlossary(), "<<REF(glossaryterme.spr:CaptionLink=Voir:)>>");
  if (!edit.Commit()) return false;
  // Selection waits for the commit, so it never points at an item that was not kept.
  outline.SetSelectedItem(item);
  return true;
}
