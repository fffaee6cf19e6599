/*
 * Gives each fuzz input a settings library in a known state and checks that saved settings survive
 * loading. Fresh resets one of two long-lived libraries: the images come back through a PageGuard,
 * the rest through calls on the system and a newly built command language. The guard learns of
 * writes from SIGSEGV: OnFault asks the registered guards in turn, the owner unlocks and lists the
 * page, and Restore works through that list. Nothing here locks the guard table or the page lists,
 * so they rely on use from one thread.
 */
#include "fuzz_support.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <vector>

#include "commands/composite_executors.h"
#include "commands/simple_executors.h"

namespace fuzz {

using Instance = zarn_configuration::SettingsInstance<zarn_configuration::configuration::Handle>;

// PageGuard

namespace {

PageGuard* guards[4];
unsigned guardCount = 0;
// Filled when the first guard installs OnFault; faults that no guard claims go to the action
// stored here.
struct sigaction previous;

// SA_SIGINFO tells which handler form was stored. An ignored signal is treated like the default
// one, since returning from a real fault with nothing changed would repeat it forever.
void Chain(int signal, siginfo_t* info, void* context) {
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_IGN && previous.sa_handler != SIG_DFL) {
    previous.sa_handler(signal);
  } else {
    ::signal(signal, SIG_DFL);  // the fault repeats on return and ends the process as it would have
  }
}

}  // namespace

// Only pages wholly inside the block are locked, as a partial page may hold other data too. The
// start rounds up and the end down: with 4096-byte pages, 0x3000 bytes at 0x1100 end at 0x4100,
// which gives the pages at 0x2000 and 0x3000. While pages_ is 0 the guard is off.
PageGuard::PageGuard(unsigned char* data, std::size_t size) : data_(data), size_(size), pristine_(data, data + size) {
  const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data), end = begin + size;
  const std::uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
  if (last <= first || guardCount == sizeof guards / sizeof guards[0]) return;  // no whole page: copy all
  page_ = page;
  first_ = reinterpret_cast<unsigned char*>(first);
  pages_ = (last - first) / page;
  dirty_.assign(pages_, 0);
  written_.assign(pages_, 0);
  idle_.assign(pages_, 0);
  if (guardCount == 0) {
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    // SA_NODEFER leaves SIGSEGV unblocked in the handler, so a fault inside a chained handler is
    // delivered as well.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGSEGV, &action, &previous) != 0) {
      pages_ = 0;
      return;
    }
  }
  // Registered before the pages are locked, so that no write can fault without OnFault finding its
  // guard.
  guards[guardCount++] = this;
  if (::mprotect(first_, pages_ * page_, PROT_READ) != 0) pages_ = 0;  // unguarded: every reset copies all
}

PageGuard::~PageGuard() {
  if (pages_ != 0) ::mprotect(first_, pages_ * page_, PROT_READ | PROT_WRITE);
  for (unsigned i = 0; i < guardCount; ++i) {
    // The last entry fills the gap, which keeps the table dense for OnFault's loop.
    if (guards[i] == this) guards[i] = guards[--guardCount];
  }
}

// True means the page was locked by this guard and is writable now, so the write can repeat.
// written_ is set while a page is listed in dirty_, so no page enters twice and dirtyCount_ cannot
// pass pages_.
bool PageGuard::Unprotect(const void* address) {
  const unsigned char* at = static_cast<const unsigned char*>(address);
  if (pages_ == 0 || at < first_ || at >= first_ + pages_ * page_) return false;
  const std::size_t index = static_cast<std::size_t>(at - first_) / page_;
  if (written_[index]) return false;  // writable already: the fault is not ours
  if (::mprotect(first_ + index * page_, page_, PROT_READ | PROT_WRITE) != 0) return false;
  written_[index] = 1;
  idle_[index] = 0;
  dirty_[dirtyCount_++] = index;
  return true;
}

void PageGuard::OnFault(int signal, siginfo_t* info, void* context) {
  for (unsigned i = 0; i < guardCount; ++i) {
    if (guards[i]->Unprotect(info->si_addr)) return;  // the write runs again, on a writable page
  }
  Chain(signal, info, context);
}

void PageGuard::Restore() {
  if (pages_ == 0) {
    std::memcpy(data_, pristine_.data(), size_);
    return;
  }
  // The partial pages at both ends are never guarded: copied every time.
  const std::size_t head = static_cast<std::size_t>(first_ - data_);
  const std::size_t tail = head + pages_ * page_;
  std::memcpy(data_, pristine_.data(), head);
  std::memcpy(data_ + tail, pristine_.data() + tail, size_ - tail);
  // kept trails i, so the pages that stay writable are packed to the front of dirty_ in place.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < dirtyCount_; ++i) {
    const std::size_t index = dirty_[i];
    unsigned char* at = first_ + index * page_;
    const unsigned char* built = pristine_.data() + head + index * page_;
    if (std::memcmp(at, built, page_) != 0) {
      std::memcpy(at, built, page_);
      idle_[index] = 0;
    } else if (++idle_[index] >= kIdleRestores) {
      // The page equals the pristine copy here, so it can be locked without copying.
      if (::mprotect(at, page_, PROT_READ) != 0) {
        // Unguarded from now on: everything writable, every reset copies all.
        ::mprotect(first_, pages_ * page_, PROT_READ | PROT_WRITE);
        pages_ = 0;
        dirtyCount_ = 0;
        // Pages later in the list have not been compared yet, hence the full copy.
        std::memcpy(data_, pristine_.data(), size_);
        return;
      }
      written_[index] = 0;
      continue;
    }
    dirty_[kept++] = index;
  }
  dirtyCount_ = kept;
}

// Settings

struct Settings::Parts {
  // Members are destroyed in reverse order: the language first, then the guard, which makes the
  // pages writable again, and the instance last.
  Instance instance;
  std::optional<PageGuard> images;
  std::optional<zarn_configuration::CommandLanguage> language;  // rebuilt in place, no allocation
};

Settings::Settings() : parts_(new Parts) {
  zarn_configuration::CommandSystem& system = parts_->instance.System();
  parts_->images.emplace(system.Image(0), std::size_t{system.RecordSize()} * zarn_configuration::ConfigurationManager::kImages);
}
Settings::~Settings() = default;

// The same object comes back for the same slot, so a reference from an earlier call sees the reset
// too.
Settings& Settings::Fresh(unsigned which) {
  static Settings* settings[2] = {new Settings, new Settings};
  Settings& s = *settings[which & 1];
  s.Reset();
  return s;
}

void Settings::Reset() {
  zarn_configuration::CommandSystem& system = parts_->instance.System();
  parts_->images->Restore();
  system.ClearPending();
  system.Backups().Clear();
  system.SetBankNoFast(0);
  parts_->language.reset();
  parts_->language.emplace(system, parts_->instance.Tree());
  zarn_configuration::InstallSimpleExecutors(parts_->language->Command());
  zarn_configuration::InstallCompositeExecutors(parts_->language->Command());
}

zarn_configuration::CommandSystem& Settings::System() { return parts_->instance.System(); }
zarn_configuration::configuration::Handle& Settings::Tree() { return parts_->instance.Tree(); }
const PageGuard& Settings::Images() const { return *parts_->images; }

// Nothing is reset here: calls on one object build on each other until the next Fresh.
std::string Settings::Evaluate(const void* data, std::size_t size) {
  Output out;
  Input in(data, size);
  System().Evaluate(in, out);
  return out.text;
}

std::string Settings::Export() {
  Output out;
  FUZZ_CHECK(zarn_configuration::Export(System(), out), "export failed");
  return out.text;
}

std::string Settings::ExportCustomDefault() {
  Output out;
  FUZZ_CHECK(zarn_configuration::ExportCustomDefault(System(), out), "custom default export failed");
  return out.text;
}

// Saved text without the objects that hold nothing: a node whose only difference from the factory
// is a value that is not saved writes "{}", which loads as nothing and then saves as nothing.
// (Inside strings every quote is escaped, so a member pattern there cannot match.)
std::string WithoutEmptyObjects(std::string text) {
  auto keyChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
  // Each pass removes one member and starts over, because a removal can empty the parent:
  // {"a":{"b":{}},"c":1} becomes {"a":{},"c":1} and then {"c":1}. The text shrinks every time, so
  // the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i + 1 < text.size() && !changed; ++i) {
      if ((text[i] != '{' && text[i] != ',') || text[i + 1] != '"') continue;
      std::size_t j = i + 2;
      while (j < text.size() && keyChar(text[j])) ++j;
      if (j == i + 2 || text.compare(j, 4, "\":{}") != 0) continue;
      const std::size_t end = j + 4;
      // Exactly one comma goes with the member, the one before it or else the one after, so the
      // rest stays well formed.
      if (text[i] == ',') {
        text.erase(i, end - i);
      } else if (end < text.size() && text[end] == ',') {
        text.erase(i + 1, end + 1 - (i + 1));
      } else {
        text.erase(i + 1, end - (i + 1));
      }
      changed = true;
    }
  }
  // A line that is just {} is blanked but keeps its carriage return, so the lines after it still
  // compare at the same position.
  std::string lines;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t cr = text.find('\r', at);
    if (cr == std::string::npos) cr = text.size();
    const std::string line = text.substr(at, cr - at);
    lines += line == "{}" ? "" : line;
    if (cr < text.size()) lines += '\r';
    at = cr + 1;
  }
  return lines;
}

// Loading happens in slot 1, so pass settings from slot 0; an object from slot 1 would be wiped by
// the Fresh call. The exported strings must outlive the Input objects, which only point into them.
std::string CheckSaveLoadRoundTrip(Settings& settings) {
  const std::string banks = settings.Export(), custom = settings.ExportCustomDefault();
  Settings& loaded = Settings::Fresh(1);
  Input bankFile(banks), customFile(custom);
  FUZZ_CHECK(zarn_configuration::Import(loaded.System(), bankFile), "saved banks do not load: " + banks);
  FUZZ_CHECK(zarn_configuration::ImportCustomDefault(loaded.System(), customFile),
             "saved custom default does not load: " + custom);
  const std::string banksAgain = loaded.Export(), customAgain = loaded.ExportCustomDefault();
  FUZZ_CHECK(WithoutEmptyObjects(banks) == WithoutEmptyObjects(banksAgain),
             "banks changed by save and load:\n" + banks + "\n" + banksAgain);
  FUZZ_CHECK(WithoutEmptyObjects(custom) == WithoutEmptyObjects(customAgain),
             "custom default changed by save and load:\n" + custom + "\n" + customAgain);
  return banks;
}

}  // namespace fuzz
