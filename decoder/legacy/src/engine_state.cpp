#include "legacy/engine.h"

namespace legacy {

EngineState* g_engine = nullptr;

}  // namespace legacy
