#include "core/setting_ref.h"

namespace DEC2DZarn {

// Defined here, not inline in the header: an inline thread-local variable in several archives gave
// the linker an absolute symbol it cannot address relative to the code.
__thread std::uint64_t SettingRef::open_ = 0;
std::atomic<std::uint64_t> SettingRef::last_{0};

}  // namespace DEC2DZarn
