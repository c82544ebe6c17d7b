/*
 * Runs the cleanups of the script pool, include cache, table registry and written-menu list in
 * turn, then switches off the fixed-zone and global-block globals.
 */
#include "publish/engine/compile_state_reset.h"

#include "publish/engine/compile_state.h"
#include "publish/engine/script_pool.h"
#include "script/library/library_state.h"
#include "script/library/table_registry.h"
#include "publish/engine/menu_list_generators.h"

void ResetCompileState() {
  ClearScriptRunLists();
  RecheckScriptFiles();
  ClearIncludeCache();
  TableRegistry().CloseTables();
  FixedZoneFlag = false;
  GlobalBlockFlag = false;
  ForgetWrittenMenus();
}
