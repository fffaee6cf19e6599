#include "decode_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "core/dec2d_property.h"
#include "handle/addons.h"
#include "handle/decoder_handle.h"

namespace fuzz {

const DEC2DZarn::DEC2DProperty* DecodeRecord() {
  zarn_configuration::GetCommandLanguage();
  static const DEC2DZarn::DEC2DProperty record(zarn_configuration::Root());
  DEC2D_SetDec2DProperty(&record);
  return &record;
}

namespace {

std::string EveryReadSwitchOn() {
  DecodeRecord();  // the command language built
  Output out;
  zarn_configuration::Evaluate("\x1bget /read\r", out);
  std::string read = out.text.substr(0, out.text.find('\r'));
  for (std::size_t at; (at = read.find("false")) != std::string::npos;) read.replace(at, 5, "true");
  // MaxiCode runs the legacy engine on every scan line, many times slower than the rest: the frame's
  // header switches it on (frame_builder.h).
  const std::string maxi = "\"maxi_code\":true";
  const std::size_t at = read.find(maxi);
  if (at != std::string::npos) read.replace(at, maxi.size(), "\"maxi_code\":false");
  // The OCR readings, last in the group, read every line the search finds: the header switches them on too.
  const std::size_t ocr = read.find("\"machine_readable_passports\"");
  for (std::size_t on = ocr; on != std::string::npos && (on = read.find("true", on)) != std::string::npos;)
    read.replace(on, 4, "false");
  return read;
}

// Every reply an ACK: a refused setting is a fault of the harness.
void Send(const std::string& commands) {
  Output out;
  zarn_configuration::Evaluate(commands.c_str(), out);
  FUZZ_CHECK(out.text.find('\x15') == std::string::npos, "setting refused: " + commands);
}

}  // namespace

void ApplyDecodeSettingsInFull(const std::string& commands) {
  static const std::string everySymbology = EveryReadSwitchOn();
  zarn_configuration::SetDefault();
  Send("\x1bset \"read\":" + everySymbology + "\r" + commands);
}

void ApplyDecodeSettings(const std::string& commands) {
  // The images as the full way leaves them before an input's commands, kept by a guard: bringing
  // them back costs the pages a command wrote, not a walk over the whole tree and a long command.
  zarn_configuration::CommandSystem& system = zarn_configuration::GetCommandSystem();
  static PageGuard* const images = [&system] {
    ApplyDecodeSettingsInFull("");
    return new PageGuard(system.Image(0), std::size_t{system.RecordSize()} * zarn_configuration::ConfigurationManager::kImages);
  }();
  images->Restore();
  system.ClearPending();
  system.Backups().Clear();
  Send(commands);
}

namespace {

// The sanitizer's manual poisoning, where the program has AddressSanitizer (this file is built
// without it, so the interface's macros would be empty).
extern "C" void __asan_poison_memory_region(void const volatile* address, std::size_t size) __attribute__((weak));
extern "C" void __asan_unpoison_memory_region(void const volatile* address, std::size_t size) __attribute__((weak));

}  // namespace

FreshDecoder::FreshDecoder(const DEC2DZarn::DEC2DProperty* record) {
  // Mapped apart from the heap, in whole pages, so that the guard protects nothing of the
  // allocator's. New pages are zero, as the large heap block of a new handle is. On the heap a
  // handle had red zones round it: here an inaccessible page before it and after the page its end
  // falls in, and under AddressSanitizer both pages and the rest of that last page poisoned, so a
  // decoder's access off either end of the handle is still a finding.
  page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t body = (sizeof(DEC2DZarn::DecoderHandle) + page_ - 1) / page_ * page_;
  mapped_ = body + 2 * page_;
  void* at = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  FUZZ_CHECK(at != MAP_FAILED, "no memory for a decoder handle");
  unsigned char* base = static_cast<unsigned char*>(at);
  FUZZ_CHECK(::mprotect(base, page_, PROT_NONE) == 0 && ::mprotect(base + page_ + body, page_, PROT_NONE) == 0,
             "no guard pages round the decoder handle");
  storage_ = base + page_;
  if (__asan_poison_memory_region != nullptr) {
    __asan_poison_memory_region(base, page_);
    __asan_poison_memory_region(storage_ + Size(), body - Size() + page_);
  }
  DEC2DZarn::DecoderHandle* handle = new (storage_) DEC2DZarn::DecoderHandle(record);
  handle_ = static_cast<DEC2DZarn::TwoDimensionDecoder*>(handle);
  DEC2D_ADDONS_ImplementSingletonOCR(handle_);  // before the guard's copy: the add-ons belong to the handle
  guard_.reset(new PageGuard(storage_, Size()));
}

FreshDecoder::~FreshDecoder() {
  guard_.reset();
  DEC2DZarn::DecoderHandle::From(handle_)->~DecoderHandle();
  unsigned char* base = storage_ - page_;
  if (__asan_unpoison_memory_region != nullptr) __asan_unpoison_memory_region(base, mapped_);
  ::munmap(base, mapped_);
}

std::size_t FreshDecoder::Size() const { return sizeof(DEC2DZarn::DecoderHandle); }

DEC2D_HANDLE FreshDecoder::Handle() {
  guard_->Restore();
  return handle_;
}

}  // namespace fuzz
