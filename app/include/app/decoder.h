// The application's wrapper around the decoder library: the property record, the result hook,
// the per-call decode option, and the decode thread that hands the newest camera frame to the
// library while decoding is enabled.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/dec2d_property.h"
#include "engine/dec2d_api.h"
#include "engine/decode_option.h"
#include "settings/observer.h"
#include "base/sigs.h"

extern "C" void DEC2D_ADDONS_ImplementSingletonOCR(DEC2D_HANDLE handle);

// The label getters the result handling uses.
struct DecoderApiLabels {
  std::uint32_t (*symbology)(const DEC2DZarn::SymbologyIdentifier*);
  std::uint32_t (*modifier)(const DEC2DZarn::SymbologyIdentifier*);
  int (*aimIdentifier)(const DEC2DZarn::SymbologyIdentifier*, char*, unsigned);
};

// The library calls the wrapper makes; tests put a fake in their place.
struct DecoderApi {
  void (*setProperty)(const DEC2DZarn::DEC2DProperty*);
  DEC2D_HANDLE (*handle)();
  void (*installAddons)(DEC2D_HANDLE);
  int (*implementFormatter)(DEC2D_HANDLE, void*, std::uint32_t, std::uint32_t, DEC2D_Callback);
  void (*onTriggerDown)(DEC2D_HANDLE);
  int (*main)(DEC2D_HANDLE, unsigned, unsigned, unsigned, unsigned short*, DEC2DZarn::tagDecodeOption*);
  DecoderApiLabels labels;

  static DecoderApi Library();
};

class Decoder {
 public:
  explicit Decoder(DecoderApi api = DecoderApi::Library());
  // Ends the decode thread (the reader never does; tests do).
  virtual ~Decoder();
  Decoder(Decoder const&) = delete;
  Decoder& operator=(Decoder const&) = delete;

  void connectCallbacks(DEC2D_Callback fn) { callback_ = fn; }
  void connectNoLabel(std::function<void()> slot) { noLabel_.connect(std::move(slot)); }
  void startDecoder();
  // Disables decoding; when it was enabled and not silent, the no-label slots run first.
  void stopDecoder(bool silent);
  bool isDecodeEnabled() const;
  bool OnDecodedForDEC2D(void* context, const tagDecodedLabel* label);
  void onFrameReady();
  bool onChangeDecodeOptions();
  DEC2DZarn::tagDecodeOption const& decodeOption() const { return decodeOption_; }

  // The one result hook of the process, and the plain function the library receives.
  static std::function<bool(void*, const tagDecodedLabel*)>& ResultHolder();
  static bool decodeResultTrampoline(void* context, const tagDecodedLabel* label);

 private:
  bool waitForFrame();
  void decoderTask();

  DecoderApi api_;
  DEC2DZarn::DEC2DProperty property_;
  DEC2DZarn::tagDecodeOption decodeOption_{};
  bool decodeEnabled_ = false;
  std::atomic<bool> stopRequested_{false};
  std::condition_variable frameReadyCondition_;
  mutable std::mutex enableMutex_;
  zarn_configuration::DelegateObserver optionsObserver_;
  DEC2D_Callback callback_ = nullptr;
  sigs::Signal<void()> noLabel_;
  std::shared_ptr<std::atomic<Decoder*>> alive_;
  std::thread decodeThread_;
};
