// The reader's settings library object is built over this tree. Programs that link the tree get
// this unit even when they reach the settings only through the library's free functions: the
// tree's link options ask the linker for the anchor below.
#include "settings/tree/handles.h"

ZARN_SETTINGS_TREE(zarn_configuration::configuration::Handle)

extern "C" {
extern int const zarn_settings_tree_anchor;
int const zarn_settings_tree_anchor = 1;
}
