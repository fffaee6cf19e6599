#include "hanxin/china_state.h"

namespace legacy {

ChinaState* g_chinaState = nullptr;

}  // namespace legacy
