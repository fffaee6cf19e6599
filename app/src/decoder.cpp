/*
 * Runs a background thread that feeds the newest camera frame to the DEC2D library while decoding
 * is enabled, and hands decoded labels to callback_. A frame signal from frameIB wakes
 * waitForFrame, and decoderTask then goes on decoding until the library reports a non-zero result,
 * decoding is disabled or the object is being destroyed. decodeEnabled_ is shared between threads
 * under enableMutex_. The library calls back through a static trampoline and one static holder, so
 * a second Decoder would take over the results of the first.
 */
#include "app/decoder.h"

#include <chrono>
#include <cstdlib>

#include "devices/v4l2_camera.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

}  // namespace

DecoderApi DecoderApi::Library() {
  return {DEC2D_SetDec2DProperty, DEC2D_GetSingletonDecoderHandle, DEC2D_ADDONS_ImplementSingletonOCR,
          DEC2D_ImplementFormatter, DEC2D_OnTriggerDown, DEC2D_Main,
          {DEC2D_GetSymbology, DEC2D_GetModifier, DEC2D_GetAIMIdentifier}};
}

std::function<bool(void*, const tagDecodedLabel*)>& Decoder::ResultHolder() {
  static std::function<bool(void*, const tagDecodedLabel*)> holder;
  return holder;
}

bool Decoder::decodeResultTrampoline(void* context, const tagDecodedLabel* label) {
  if (!ResultHolder()) std::abort();  // bound by the constructor before the library can call
  return ResultHolder()(context, label);
}

Decoder::Decoder(DecoderApi api)
    : api_(api), property_(zarn_configuration::Root()), alive_(std::make_shared<std::atomic<Decoder*>>(this)) {
  optionsObserver_.Bind<Decoder, &Decoder::onChangeDecodeOptions>(*this);
  Tree().trigger.manual.type.Push(optionsObserver_);
  api_.setProperty(&property_);
  ResultHolder() = [this](void* context, const tagDecodedLabel* label) { return OnDecodedForDEC2D(context, label); };
  api_.installAddons(api_.handle());
  api_.implementFormatter(api_.handle(), nullptr, 0, 0, decodeResultTrampoline);
  // Fills decodeOption_ before the thread can use it; afterwards a change of trigger.manual.type,
  // where the observer hangs, reads the options again.
  onChangeDecodeOptions();
  std::shared_ptr<std::atomic<Decoder*>> alive = alive_;
  // The slot shares alive_ instead of capturing this, so a frame signalled after the destructor
  // has run finds a null pointer.
  frameIB.frameReady.connect([alive] {
    Decoder* decoder = *alive;
    if (decoder != nullptr) decoder->onFrameReady();
  });
  decodeThread_ = std::thread(&Decoder::decoderTask, this);
}

Decoder::~Decoder() {
  {
    std::lock_guard<std::mutex> lock(enableMutex_);
    // Set under the mutex, so that waitForFrame cannot miss it between its test and its wait.
    stopRequested_ = true;
    *alive_ = nullptr;
  }
  frameReadyCondition_.notify_all();
  if (decodeThread_.joinable()) decodeThread_.join();
  Tree().trigger.manual.type.Delete(optionsObserver_);
}

void Decoder::startDecoder() {
  std::lock_guard<std::mutex> lock(enableMutex_);
  decodeEnabled_ = true;
}

void Decoder::stopDecoder(bool silent) {
  std::lock_guard<std::mutex> lock(enableMutex_);
  // Called with enableMutex_ held: whatever it reaches must not call startDecoder, stopDecoder or
  // isDecodeEnabled on this thread, or it deadlocks.
  if (decodeEnabled_ && !silent) noLabel_();
  decodeEnabled_ = false;
}

bool Decoder::isDecodeEnabled() const {
  std::lock_guard<std::mutex> lock(enableMutex_);
  return decodeEnabled_;
}

bool Decoder::OnDecodedForDEC2D(void* context, const tagDecodedLabel* label) {
  return callback_ != nullptr ? callback_(context, label) : true;
}

void Decoder::onFrameReady() { frameReadyCondition_.notify_one(); }

bool Decoder::onChangeDecodeOptions() {
  auto& detail = Tree().detail_of_decoder;
  const bool filters[3] = {detail.filters.black_bold.enable.Get(), detail.filters.white_bold.enable.Get(),
                           detail.filters.moving_average.enable.Get()};
  DEC2DZarn::ApplicationDecodeOption(static_cast<std::int32_t>(detail.code_search_mode.Get()),
                                     detail.search_step.Get(), filters, decodeOption_);
  return true;
}

bool Decoder::waitForFrame() {
  std::unique_lock<std::mutex> lock(enableMutex_);
  for (;;) {
    if (stopRequested_) return false;
    if (decodeEnabled_) {
      // Lock order is enableMutex_, then frameIB.mutex; taking them the other way round elsewhere
      // could deadlock.
      std::lock_guard<std::recursive_mutex> frames(frameIB.mutex);
      if (!frameIB.frames.empty() && frameIB.frames.back()->state == FRESH) return true;
    }
    frameReadyCondition_.wait(lock);
  }
}

void Decoder::decoderTask() {
  platform::setThreadName("DECODE");
  while (waitForFrame()) {
    for (;;) {
      // isDecodeEnabled gives the mutex back before the library runs, so stopDecoder need not wait
      // for a running decode; the stop takes effect on the next pass.
      if (stopRequested_ || !isDecodeEnabled()) break;
      std::shared_ptr<FrameIndexStatus> frame = takeNewestFrame();
      if (!frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      DEC2D_HANDLE const handle = api_.handle();
      api_.onTriggerDown(handle);
      int const accepted = api_.main(handle, frame->width, frame->height - 1, frame->width, frame->pixels, &decodeOption_);
      frame.reset();
      if (accepted != 0) break;
    }
  }
}
