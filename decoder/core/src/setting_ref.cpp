#include "core/setting_ref.h"

namespace DEC2DZarn {

// Defined here, not inline in the header: an inline thread-local variable in several archives gave
// the linker an absolute symbol it cannot address relative to the code.
__thread std::uint64_t SettingRef::open_ = 0;
__thread std::uint64_t SettingRef::last_ = 0;

std::uint64_t SettingRef::Next() {
  static std::atomic<std::uint32_t> threads{0};
  if (last_ == 0) {
    const std::uint32_t thread = (threads.fetch_add(1, std::memory_order_relaxed) & 0xFFFFFu) + 1u;
    last_ = static_cast<std::uint64_t>(thread) << 43;
  }
  return ++last_;
}

}  // namespace DEC2DZarn
