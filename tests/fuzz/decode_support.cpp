#include "decode_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "core/dec2d_property.h"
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

FreshDecoder::FreshDecoder(const DEC2DZarn::DEC2DProperty* record) {
  // Mapped apart from the heap, in whole pages, so that the guard protects nothing of the
  // allocator's. New pages are zero, as the large heap block of a new handle is.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  mapped_ = (sizeof(DEC2DZarn::DecoderHandle) + page - 1) / page * page;
  void* at = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  FUZZ_CHECK(at != MAP_FAILED, "no memory for a decoder handle");
  storage_ = static_cast<unsigned char*>(at);
  DEC2DZarn::DecoderHandle* handle = new (storage_) DEC2DZarn::DecoderHandle(record);
  handle_ = static_cast<DEC2DZarn::TwoDimensionDecoder*>(handle);
  guard_.reset(new PageGuard(storage_, Size()));
}

FreshDecoder::~FreshDecoder() {
  guard_.reset();
  DEC2DZarn::DecoderHandle::From(handle_)->~DecoderHandle();
  ::munmap(storage_, mapped_);
}

std::size_t FreshDecoder::Size() const { return sizeof(DEC2DZarn::DecoderHandle); }

DEC2D_HANDLE FreshDecoder::Handle() {
  guard_->Restore();
  return handle_;
}

}  // namespace fuzz
