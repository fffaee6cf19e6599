// The fixture tree is the library's tree in these tests.
#include "fixture_tree.h"

ZARN_SETTINGS_TREE(zarn_configuration::fixture::Root)
