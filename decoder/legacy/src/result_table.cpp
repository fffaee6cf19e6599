/*
 * Passes the structured append reset on to the MaxiCode code.
 */
#include "legacy/decode_driver.h"
#include "maxicode/maxicode.h"

namespace legacy {

void reset_struct_append() { clear_Bo_MX(); }

}  // namespace legacy
