#include "publish/engine/publish_command.h"

namespace {
TPublishCommandView defaultView;
TPublishCommandView* installedView = nullptr;
}  // namespace

TPublishCommandView& PublishCommandView() { return installedView ? *installedView : defaultView; }
void SetPublishCommandView(TPublishCommandView* view) { installedView = view; }

const std::vector<TPageSizeItem>& PageSizeItems() {
  static const std::vector<TPageSizeItem> items = {
      {"Lettre US (21,59 x 27,94 cm)", 2159, 2794, 612, 792},
      {"L\xE9gal (21,59 x 35,56 cm)", 2159, 3556, 612, 1008},
      {"Executive (18,41 x 26,67 cm)", 1841, 2667, 522, 756},
      {"Folio ( 21,59 x 33,02 cm)", 2159, 3302, 612, 936},
      {"A3 (29,7 x 42 cm)", 2970, 4200, 841, 1190},
      {"A4 (21 x 29,7 cm)", 2100, 2970, 595, 842},
      {"A5 (14,8 x 21 cm)", 1480, 2100, 419, 595},
      {"B4 (25 x 35,3 cm)", 2500, 3503, 708, 992},
      {"B5 (17,65 x 25 cm)", 1765, 2500, 500, 708},
      {"Taille personnalis\xE9" "e", 0, 0, 0, 0},
  };
  return items;
}

int SelectPageSizeItem(int w, int h) {
  const auto& items = PageSizeItems();
  for (int i = 0; i < static_cast<int>(items.size()) - 1; ++i)
    if ((items[i].Width == w && items[i].Height == h) || (items[i].Width == h && items[i].Height == w)) return i;
  return 9;
}

void ResetPublishFlags(int topicIndex) { (void)topicIndex; }

void PublishProject(unsigned char startOnWinHelpPage, int mode, int topicIndex) {
  (void)startOnWinHelpPage, (void)mode, (void)topicIndex;
}
