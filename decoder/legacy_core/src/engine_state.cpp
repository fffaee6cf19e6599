/*
 * Holds the shared pointer to the engine's state, null at start.
 */
#include "legacy_core/engine_core.h"
#include "legacy_core/engine_state.h"

namespace legacy {

CoreState* g_coreState = nullptr;

}  // namespace legacy
