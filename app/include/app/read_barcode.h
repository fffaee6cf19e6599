// The reading state machine: trigger key, software trigger, motion and stand detection, the read
// timer and decoded labels move it between idle, reading, auto-detect and aiming; its own thread
// drives the camera trigger, the aim LED and the camera's auto-detection on every change.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/decoder.h"
#include "base/timed_event.h"
#include "devices/camera_trigger.h"
#include "devices/frame_buffer.h"
#include "settings/observer.h"

struct FrameIndexStatus;

// What the state machine drives of the camera; the reader's is the V4L2 camera.
class Imager {
 public:
  virtual ~Imager() = default;
  virtual int open() = 0;
  virtual int streamOn() = 0;
  virtual void setHorizontalFlip(int flip) = 0;
  virtual void setVerticalFlip(int flip) = 0;
  virtual void setStrobe(int value) = 0;
  virtual void setUseAimer(bool use) = 0;
  virtual void setAimLed(bool on) = 0;
  virtual bool isAimEnabled() const = 0;
  virtual void setAutoDetect(bool enable, int threshold) = 0;
  virtual void connectAutoMovementDetect(std::function<void()> slot) = 0;
  virtual bool waitForBufferedFrame(int ms) = 0;
  virtual std::shared_ptr<FrameIndexStatus> getFrameIndex() = 0;
  virtual std::shared_ptr<FrameIndexStatus> getUsedFrameIndex() = 0;
};

// The V4L2 camera on /dev/video0.
std::unique_ptr<Imager> MakeCameraImager();

// The last label reported, for the same-code check.
struct LastBarcode {
  char aimIdentifier[11] = {};
  std::string data;
  std::uint8_t flag = 0;
  std::int64_t time = 0;  // system clock, ns; 0 when none

  void assign(const tagDecodedLabel* label, DecoderApiLabels const& api);
  bool compare(const tagDecodedLabel* label, DecoderApiLabels const& api) const;
  void clear();
  void updateTime();
};

class ReadBarcode {
 public:
  enum eRbState : std::int32_t { IDLE = 0, READING = 1, AUTO_DETECT = 2, AIMING = 3 };
  enum eReadMode : std::int32_t { SINGLE_READ = 1, MULTIPLE_READ = 2, CONTINUOUS_READ = 3 };
  static constexpr std::uint16_t kNoLimit = 0xFFFF;

  // The reader's one state machine, on the V4L2 camera and the decoder library.
  static ReadBarcode& getInstance();
  ReadBarcode(std::unique_ptr<Imager> imager, DecoderApi api);
  ~ReadBarcode();
  ReadBarcode(ReadBarcode const&) = delete;
  ReadBarcode& operator=(ReadBarcode const&) = delete;

  void triggerPressedCallback(bool pressed);
  void wakeupPressedCallback(bool) {}
  void hallSensorActiveCallback(bool active);
  void softwareTrigger(bool on);
  void stopReading();
  void setReadMode(eReadMode mode, int readTime);
  void setupBarcodeImager();
  void getImage(FrameBuffer& frame);
  void getUsedImage(FrameBuffer& frame);
  bool OnDecodedForDEC2D(void* context, const tagDecodedLabel* label);

  void doHeartBeat();
  void onNoLabel();
  void onAutoMovementDetect();
  bool onChangeReadMode();
  bool onChangeMirror();
  bool onChangeAiming();
  bool onChangeFloodlight();
  bool onChangeAutoDetect();

  eRbState state() const { return state_; }
  eReadMode readMode() const { return readMode_; }
  std::uint16_t readTime() const { return readTime_; }
  std::uint16_t readTimer();
  bool menuMode() const { return menuMode_; }
  Decoder& decoder() { return *decoder_; }
  Imager& imager() { return *imager_; }

 private:
  // The settings nodes the state machine follows, each with its own observer.
  struct Watch {
    zarn_configuration::Subject& subject;
    zarn_configuration::Observer& observer;
  };
  std::vector<Watch> Watches();
  void setState(eRbState state);
  void startReading();
  void stopAddonWait();
  void stopFormatter();
  void imagerTask();
  void waitForStateChange();
  void goIntoIdleState();
  void doAutoDetectTrigger();
  void copyFrame(FrameIndexStatus const& status, FrameBuffer& frame);
  void writePipe(std::string const& bytes);

  std::unique_ptr<TimedEvent> heartbeat_;
  std::uint16_t readTimer_ = 0;
  std::atomic<std::uint16_t> readTime_{0};
  std::atomic<eReadMode> readMode_{SINGLE_READ};
  std::atomic<bool> softwareTriggerActive_{false};
  std::atomic<eRbState> state_{IDLE};
  std::uint16_t menuBeepCountdown_ = 0;
  std::atomic<std::uint8_t> detectionFlags_{0};
  std::atomic<bool> triggerRepeat_{false};
  std::recursive_mutex readTimerMutex_;
  std::mutex stateMutex_;
  std::unique_ptr<Imager> imager_;
  std::atomic<bool> stopThread_{false};
  std::condition_variable stateCondition_;
  std::thread imagerThread_;
  LastBarcode lastBarcode_;
  std::unique_ptr<CameraTrigger> cameraTrigger_;
  // An observer sits in one subject's list: one per watched node.
  zarn_configuration::DelegateObserver readModeObservers_[3], mirrorObserver_, aimingObserver_, floodObserver_,
      autoDetectObserver_;
  std::atomic<bool> menuMode_{false};
  bool stateChanged_ = false;
  DecoderApiLabels labels_;
  std::unique_ptr<Decoder> decoder_;
};
