/*
 * One hook set, created on first use and shared by its callers.
 */
#include "tools/dbeditor/gui/EditorHooks.h"

namespace kvndb {

TEditorHooks& EditorHooks()
{
    static TEditorHooks hooks;
    return hooks;
}

} // namespace kvndb
