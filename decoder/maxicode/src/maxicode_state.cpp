/*
 * Defines the pointer to the bound MaxiCode state, initially null.
 */
#include "maxicode/maxicode_state.h"

namespace legacy {

MaxiCodeState* g_maxiState = nullptr;

}  // namespace legacy
