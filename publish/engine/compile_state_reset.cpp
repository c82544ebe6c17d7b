#include "publish/engine/compile_state_reset.h"

#include "publish/engine/compile_state.h"
#include "script/library/table_registry.h"

void ResetCompileState() {
  TableRegistry().CloseTables();
  FixedZoneFlag = false;
  GlobalBlockFlag = false;
}
