/*
 * Runs the reading session that joins triggers, camera, decoder, menu labels and formatter.
 * Trigger presses, motion, settings and decoded labels set state_, and the imager thread wakes on
 * a change to switch camera and aimer. A heartbeat counts readTimer_ down and ends the read when
 * it reaches zero. A decoded label passes the repeat check in some modes, then the add-on wait,
 * then the menu parser, and reaches output formatting only if it is no menu label. Code that needs
 * both locks must take the formatting lock before readTimerMutex_.
 */
#include "app/read_barcode.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "app/addon_wait.h"
#include "app/formatting_scope.h"
#include "app/channels.h"
#include "app/factory_settings.h"
#include "app/menu_labels.h"
#include "devices/buzzer.h"
#include "devices/gpio_keyboard.h"
#include "devices/indicator_leds.h"
#include "devices/v4l2_camera.h"
#include "formatting/formatter.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class CameraImager : public Imager {
 public:
  CameraImager() : camera_("/dev/video0") {}
  int open() override { return camera_.open(); }
  int streamOn() override { return camera_.streamOn(); }
  void setHorizontalFlip(int flip) override { camera_.setHorizontalFlip(flip); }
  void setVerticalFlip(int flip) override { camera_.setVerticalFlip(flip); }
  void setStrobe(int value) override { camera_.setStrobe(value); }
  void setUseAimer(bool use) override { camera_.setUseAimer(use); }
  void setAimLed(bool on) override { camera_.setAimLed(on); }
  bool isAimEnabled() const override { return camera_.isAimEnabled(); }
  void setAutoDetect(bool enable, int threshold) override { camera_.setAutoDetect(enable, threshold); }
  void connectAutoMovementDetect(std::function<void()> slot) override {
    camera_.connectAutoMovementDetect(std::move(slot));
  }
  bool waitForBufferedFrame(int ms) override { return camera_.waitForBufferedFrame(ms); }
  std::shared_ptr<FrameIndexStatus> getFrameIndex() override { return camera_.getFrameIndex(); }
  std::shared_ptr<FrameIndexStatus> getUsedFrameIndex() override { return camera_.getUsedFrameIndex(); }

 private:
  V4L2Camera camera_;
};

}  // namespace

std::unique_ptr<Imager> MakeCameraImager() { return std::unique_ptr<Imager>(new CameraImager); }

// Keeps the label for the next compare. The data is stored by length, so NUL bytes survive, and
// the last byte of aimIdentifier is forced to NUL because compare uses strcmp.
void LastBarcode::assign(const tagDecodedLabel* label, DecoderApiLabels const& api) {
  data.assign(label->data, label->length);
  flag = label->negative ? 1 : 0;
  time = NowNs();
  std::memset(aimIdentifier, 0, sizeof aimIdentifier);
  api.aimIdentifier(label->identifier, aimIdentifier, sizeof aimIdentifier);
  aimIdentifier[sizeof aimIdentifier - 1] = '\0';
}

// True means a repeat to be suppressed: same bytes, same AIM identifier, and no more than the
// reset time in milliseconds since the stored time. With a reset time of 500, a label seen again
// after 300 ms is a repeat, after 501 ms a new one.
bool LastBarcode::compare(const tagDecodedLabel* label, DecoderApiLabels const& api) const {
  auto& reset = Tree().trigger.auto_detection.double_read_reset;
  if (!reset.enable.Get() || data.empty()) return false;
  // Every byte counts: data that differs only after a NUL is another label.
  if (label->length != data.size() || std::memcmp(label->data, data.data(), data.size()) != 0) return false;
  char aim[11] = {};
  api.aimIdentifier(label->identifier, aim, sizeof aim);
  aim[sizeof aim - 1] = '\0';
  if (std::strcmp(aim, aimIdentifier) != 0) return false;
  std::int64_t const elapsed = NowNs() / 1000000 - time / 1000000;
  // Capped because the mask alone would wrap: 65836 ms would turn into 300 and look recent.
  unsigned const d = elapsed >= 65535 ? 65535u : static_cast<unsigned>(elapsed) & 0xFFFFu;
  return reset.time.Get() >= d;
}

// Empty data is enough to make compare answer false, so the same label counts as new again.
void LastBarcode::clear() {
  data.clear();
  time = 0;
}

void LastBarcode::updateTime() { time = NowNs(); }

ReadBarcode& ReadBarcode::getInstance() {
  static ReadBarcode instance(MakeCameraImager(), DecoderApi::Library());
  return instance;
}

ReadBarcode::ReadBarcode(std::unique_ptr<Imager> imager, DecoderApi api)
    : imager_(std::move(imager)), cameraTrigger_(new CameraTrigger("1")), labels_(api.labels) {
  heartbeat_.reset(new TimedEvent(10, [this] { doHeartBeat(); }, true));
  Formatter::getInstance();
  Buzzer::getInstance();
  IndicatorLeds::getInstance();
  AddonWait::getInstance();
  for (auto& o : readModeObservers_) o.Bind<ReadBarcode, &ReadBarcode::onChangeReadMode>(*this);
  mirrorObserver_.Bind<ReadBarcode, &ReadBarcode::onChangeMirror>(*this);
  aimingObserver_.Bind<ReadBarcode, &ReadBarcode::onChangeAiming>(*this);
  floodObserver_.Bind<ReadBarcode, &ReadBarcode::onChangeFloodlight>(*this);
  autoDetectObserver_.Bind<ReadBarcode, &ReadBarcode::onChangeAutoDetect>(*this);
  decoder_.reset(new Decoder(api));
  for (auto const& watch : Watches()) watch.subject.Push(watch.observer);
  // The trampoline given to the decoder has no object of its own; the holder supplies this one.
  Decoder::ResultHolder() = [this](void* context, const tagDecodedLabel* label) {
    return OnDecodedForDEC2D(context, label);
  };
  decoder_->connectCallbacks(Decoder::decodeResultTrampoline);
  decoder_->connectNoLabel([this] { onNoLabel(); });
  // Started last, since a tick may already use the decoder.
  heartbeat_->Start(10);
}

// The heartbeat goes first, so no tick reaches a decoder that is being torn down. The imager
// thread is joined before the decoder goes, as its idle branch calls stopDecoder.
ReadBarcode::~ReadBarcode() {
  heartbeat_.reset();
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    stopThread_ = true;
    // The waiting thread tests only stateChanged_, so stopThread_ alone would not let it out.
    stateChanged_ = true;
  }
  stateCondition_.notify_all();
  if (imagerThread_.joinable()) imagerThread_.join();
  for (auto const& watch : Watches()) watch.subject.Delete(watch.observer);
  decoder_.reset();
  // The old callback captured this object and must not outlive it.
  Decoder::ResultHolder() = [](void*, const tagDecodedLabel*) { return true; };
}

// Constructor and destructor both walk this list, so an observer added here is attached and
// detached alike.
std::vector<ReadBarcode::Watch> ReadBarcode::Watches() {
  auto& t = Tree();
  return {{t.trigger.manual.type, readModeObservers_[0]},
          {t.trigger.manual.extended_read_time, readModeObservers_[1]},
          {t.trigger.manual.trigger_repeat, readModeObservers_[2]},
          {t.readable_medium.mirrored_codes.decode_image, mirrorObserver_},
          {t.lighting.timing.aimer_light, aimingObserver_},
          {t.lighting.flood_light.light_sequence, floodObserver_},
          {t.trigger.auto_detection, autoDetectObserver_}};
}

std::uint16_t ReadBarcode::readTimer() {
  std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
  return readTimer_;
}

// Setting the current state again does not wake the imager thread, so the camera is not set up
// anew. Must not be called with stateMutex_ held.
void ReadBarcode::setState(eRbState state) {
  if (state_ == state) return;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    state_ = state;
    stateChanged_ = true;
  }
  stateCondition_.notify_one();
}

void ReadBarcode::stopAddonWait() { AddonWait::getInstance().Reset(); }

// Takes the formatting lock, so a caller holding readTimerMutex_ must already have it.
void ReadBarcode::stopFormatter() {
  FormattingScope formatting;
  Formatter::getInstance().StopFormatter();
}

// Turns the settings into readMode_ and readTime_, counted in heartbeat ticks: a time of 5 with a
// unit of 1000 gives 5000 / 10 = 500. The value 1 has a role of its own: the read lasts while the
// trigger is held and ends at the first tick after release. Zero is raised to 1 because a timer of
// 0 means stopped.
bool ReadBarcode::onChangeReadMode() {
  auto& manual = Tree().trigger.manual;
  std::uint16_t time;
  if (manual.extended_read_time.infinite.Get()) {
    time = kNoLimit;
  } else {
    std::uint32_t const ticks =
        static_cast<std::uint32_t>(manual.extended_read_time.time.Get()) * manual.extended_read_time.unit.Get() / 10u;
    // Beyond 16 bits the time would wrap or read as "no limit": the longest finite time instead.
    time = ticks == 0 ? 1 : ticks >= kNoLimit ? static_cast<std::uint16_t>(kNoLimit - 1) : static_cast<std::uint16_t>(ticks);
  }
  triggerRepeat_ = manual.trigger_repeat.enable.Get();
  unsigned const type = static_cast<unsigned>(manual.type.Get());
  // Type 0 is a single read, 1 and 2 are multiple, 3 is continuous; other values leave mode and
  // time as they were.
  if (type <= 2) {
    eReadMode const old = readMode_;
    readMode_ = type == 0 ? SINGLE_READ : MULTIPLE_READ;
    readTime_ = time;
    std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
    // A continuous read has no end of its own; 1 lets the next tick expire and stop it.
    if (old == CONTINUOUS_READ) readTimer_ = 1;
  } else if (type == 3) {
    setReadMode(CONTINUOUS_READ, time);
  }
  return true;
}

// Continuous mode starts reading at once, without a trigger, and its kNoLimit timer is one the
// heartbeat does not count down.
void ReadBarcode::setReadMode(eReadMode mode, int time) {
  eReadMode const old = readMode_;
  readTime_ = static_cast<std::uint16_t>(time);
  readMode_ = mode;
  std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
  if (mode == CONTINUOUS_READ) {
    decoder_->startDecoder();
    readTimer_ = kNoLimit;
    setState(READING);
  } else if (old == CONTINUOUS_READ) {
    readTimer_ = 1;
  }
}

void ReadBarcode::startReading() {
  stopAddonWait();
  stopFormatter();
  decoder_->startDecoder();
  setState(READING);
}

// With trigger repeat on and the aimer off, a press only aims; a press while the aimer is on
// starts the read. In the other cases a press reads straight away. Release sets the timer that
// ends the read.
void ReadBarcode::triggerPressedCallback(bool pressed) {
  // A press stops the formatter: the formatting lock comes before the timer's, as in a command frame.
  std::optional<FormattingScope> formatting;
  if (pressed) formatting.emplace();
  std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
  if (pressed) {
    if (readMode_ == CONTINUOUS_READ || !triggerRepeat_ || imager_->isAimEnabled()) {
      startReading();
    } else {
      imager_->setAimLed(true);
      // A read time of 1 becomes 0, a stopped timer, so aiming does not expire while the trigger
      // is held.
      readTimer_ = readTime_ == 1 ? 0 : readTime_.load();
      setState(AIMING);
    }
    return;
  }
  if (readMode_ == CONTINUOUS_READ) {
    // Releasing the trigger must not end a continuous read.
    readTimer_ = kNoLimit;
  } else if (triggerRepeat_ && imager_->isAimEnabled() && readTime_ == 1) {
    // Here the release itself starts the read, so the timer gets 100 ticks instead of the 1 that
    // would end it on the next tick.
    readTimer_ = 100;
    stopAddonWait();
    decoder_->startDecoder();
    setState(READING);
  } else {
    readTimer_ = readTime_;
  }
}

void ReadBarcode::doHeartBeat() {
  bool expired = false;
  {
    std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
    // Zero is a stopped timer and kNoLimit an endless one; neither counts. A timer set to 100
    // expires on the 100th tick.
    if (readTimer_ != 0 && readTimer_ != kNoLimit && --readTimer_ == 0) {
      decoder_->stopDecoder(false);
      setState(IDLE);
      // The next trigger may then read the same label again, even within the reset time.
      if (readMode_ == MULTIPLE_READ) lastBarcode_.clear();
      expired = true;
    }
    if (menuMode_) {
      // The tick that beeps sets 99, so the beep comes every 100 ticks.
      if (menuBeepCountdown_ == 0) {
        Buzzer::getInstance().play(3, 127);
        menuBeepCountdown_ = 99;
      } else {
        --menuBeepCountdown_;
      }
    }
  }
  // Outside the timer's lock: a command frame takes the formatting lock first and the timer's after
  // it (a read mode it sets), so taking them the other way round here could block both for good.
  if (expired) stopFormatter();
}

void ReadBarcode::stopReading() {
  decoder_->stopDecoder(true);
  softwareTriggerActive_ = false;
  setState(IDLE);
  stopFormatter();
}

// Sends the configured message, at most 8 characters with the low byte of each code, as output
// records. An empty message sends nothing.
void ReadBarcode::onNoLabel() {
  auto const& text = Tree().string.error_message.no_label.Get();
  if (text.count == 0) return;
  std::vector<unsigned char> bytes;
  for (unsigned i = 0; i < text.count && i < 8; ++i) bytes.push_back(static_cast<unsigned char>(text.codes[i] & 0xFF));
  std::vector<OutputBufferData> records;
  Formatter::BuildOutputBufferBasedOnInterface(bytes.data(), static_cast<int>(bytes.size()), records,
                                               FactorySettings::getInstance().interfaceCode);
  for (OutputBufferData const& record : records) PushOutputRecord(record);
}

// Unlike a trigger press, the timer runs from the start of the read. With a read time of 1 it
// stays stopped, and the read goes on until a call with false or another event ends it.
void ReadBarcode::softwareTrigger(bool on) {
  if (on) {
    // Comes before the timer's lock is taken, which keeps the lock order.
    stopFormatter();
    decoder_->startDecoder();
    stopAddonWait();
    softwareTriggerActive_ = true;
    std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
    readTimer_ = readTime_ == 1 ? 0 : readTime_.load();
    setState(READING);
  } else {
    decoder_->stopDecoder(true);
    softwareTriggerActive_ = false;
    setState(IDLE);
    stopFormatter();
  }
}

// In detectionFlags_, 4 stands for auto detection enabled in the settings and 2 for the stand
// sensor being active; either one makes the idle reader watch for movement.
bool ReadBarcode::onChangeAutoDetect() {
  auto& detection = Tree().trigger.auto_detection;
  std::uint8_t flags = detection.enable.Get() ? 4 : 0;
  if (FactorySettings::getInstance().hallSensor && detection.stand_detection.enable.Get() &&
      (GpioKeyboard::keysPressed_.load() & 4u) != 0) {
    flags |= 2;
  }
  // Equal flags leave the state alone, so a change to another detection setting does not break off
  // a running read.
  if (flags == detectionFlags_) return true;
  detectionFlags_ = flags;
  setState(flags != 0 ? AUTO_DETECT : IDLE);
  return true;
}

// Replaces only the stand bit. An idle reader goes to detection if either bit is set; losing the
// stand sends a reading or detecting one to idle only when bit 4 is clear.
void ReadBarcode::hallSensorActiveCallback(bool active) {
  bool const counts = FactorySettings::getInstance().hallSensor && Tree().trigger.auto_detection.stand_detection.enable.Get();
  std::uint8_t flags = detectionFlags_ & ~2u;
  if (counts && active) flags |= 2;
  detectionFlags_ = flags;
  eRbState const now = state_;
  if (now == IDLE && (flags & 6) != 0) {
    setState(AUTO_DETECT);
  } else if ((now == READING || now == AUTO_DETECT) && !active && (flags & 4) == 0) {
    setState(IDLE);
  }
}

// Movement starts a read of 100 ticks. When it expires the state turns to IDLE, and imagerTask
// goes back to AUTO_DETECT while a detection flag is set.
void ReadBarcode::onAutoMovementDetect() {
  stopFormatter();
  decoder_->startDecoder();
  {
    std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
    readTimer_ = 100;
  }
  setState(READING);
}

bool ReadBarcode::onChangeMirror() {
  auto& image = Tree().readable_medium.mirrored_codes.decode_image;
  imager_->setVerticalFlip(static_cast<unsigned>(image.bottom_top_flip.Get()) == 1 ? 1 : 0);
  imager_->setHorizontalFlip(static_cast<unsigned>(image.right_left_flip.Get()) == 1 ? 1 : 0);
  return true;
}

bool ReadBarcode::onChangeAiming() {
  auto& aimer = Tree().lighting.timing.aimer_light;
  // The aimer is used only if both settings ask for it.
  imager_->setUseAimer(aimer.at_interlude.Get() && aimer.at_discharging.Get());
  return true;
}

namespace {
bool FloodLightOff() {
  return static_cast<unsigned>(Tree().lighting.flood_light.light_sequence.for_photograph.flood_lighting_mode.Get()) == 1;
}
}  // namespace

bool ReadBarcode::onChangeFloodlight() {
  imager_->setStrobe(FloodLightOff() ? 0 : 1);
  return true;
}

// Applies the current settings once, as the observers report later changes only. The strobe stays
// off until imagerTask has the stream on, and the thread starts last because it needs the opened
// camera.
void ReadBarcode::setupBarcodeImager() {
  onChangeReadMode();
  onChangeMirror();
  onChangeAiming();
  onChangeAutoDetect();
  imager_->open();
  imager_->connectAutoMovementDetect([this] { onAutoMovementDetect(); });
  imager_->setStrobe(0);
  imagerThread_ = std::thread(&ReadBarcode::imagerTask, this);
}

// The flag keeps a change made before the wait began. Several changes may merge into one wake-up,
// after which imagerTask sees only the newest state.
void ReadBarcode::waitForStateChange() {
  std::unique_lock<std::mutex> lock(stateMutex_);
  stateCondition_.wait(lock, [this] { return stateChanged_; });
  stateChanged_ = false;
}

void ReadBarcode::goIntoIdleState() {
  // Holding the state lock keeps setState waiting until the camera is switched off. Calling
  // setState from in here would block for good.
  std::lock_guard<std::mutex> lock(stateMutex_);
  cameraTrigger_->off();
  imager_->setAutoDetect(false, 100);
  imager_->setAimLed(false);
}

// The sensitivity is read on each entry, so a new value counts from the next time detection is
// armed.
void ReadBarcode::doAutoDetectTrigger() {
  unsigned const sensitivity = static_cast<unsigned>(Tree().trigger.auto_detection.sensitivity.Get());
  imager_->setAutoDetect(true, sensitivity == 0 ? 50 : sensitivity == 1 ? 70 : 100);
  cameraTrigger_->on(true);
}

void ReadBarcode::imagerTask() {
  imager_->streamOn();
  imager_->setStrobe(FloodLightOff() ? 0 : 1);
  cameraTrigger_->off();
  imager_->setAimLed(false);
  while (!stopThread_) {
    waitForStateChange();
    if (stopThread_) break;
    switch (state_.load()) {
      case READING:
        imager_->setAutoDetect(false, 100);
        imager_->setAimLed(true);
        cameraTrigger_->on(false);
        break;
      case AUTO_DETECT:
        doAutoDetectTrigger();
        break;
      case IDLE:
        if ((detectionFlags_ & 6) != 0) {
          cameraTrigger_->on(true);
          decoder_->stopDecoder(false);
          imager_->setAimLed(false);
          // This sets stateChanged_ again, so the next wait returns at once and arms the
          // detection.
          setState(AUTO_DETECT);
        } else {
          goIntoIdleState();
        }
        break;
      // Nothing to do: triggerPressedCallback has already switched the aimer on.
      case AIMING:
        break;
    }
  }
}

void ReadBarcode::copyFrame(FrameIndexStatus const& status, FrameBuffer& frame) {
  frame.assignBuffer(status.pixels, status.pixels == nullptr ? 0 : status.width * status.height);
  frame.exposure = status.exposure;
  frame.analogueGain = status.analogueGain;
  frame.width = status.width;
  frame.height = status.height;
  frame.topQuantileMean = status.topQuantileMean;
  frame.maximum = status.maximum;
}

void ReadBarcode::getUsedImage(FrameBuffer& frame) {
  std::shared_ptr<FrameIndexStatus> used = imager_->getUsedFrameIndex();
  if (used) copyFrame(*used, frame);
}

// Goes to READING so that the imager thread turns the camera trigger on. If no image arrives,
// frame keeps its old content.
void ReadBarcode::getImage(FrameBuffer& frame) {
  setState(READING);
  if (!imager_->waitForBufferedFrame(100)) return;
  std::shared_ptr<FrameIndexStatus> fresh = imager_->getFrameIndex();
  if (!fresh) return;
  setState(IDLE);
  copyFrame(*fresh, frame);
}

void ReadBarcode::writePipe(std::string const& bytes) { memoryPipeStream().WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())); }

bool ReadBarcode::OnDecodedForDEC2D(void*, const tagDecodedLabel* label) {
  if (label == nullptr) return false;
  bool const onStand = (detectionFlags_ & 2) != 0;
  eReadMode const mode = readMode_;
  // Continuous mode reports repeats too. The check below covers multiple reads and reads on the
  // stand.
  if (mode == CONTINUOUS_READ) {
    setState(READING);
  } else if (mode == MULTIPLE_READ || onStand) {
    if (lastBarcode_.compare(label, labels_)) {
      // The interval restarts at each sighting: with a reset time of 500 ms, a label seen every
      // 200 ms stays suppressed until it has been away for longer than 500 ms.
      lastBarcode_.updateTime();
      if (decoder_->isDecodeEnabled()) setState(READING);
      return false;
    }
    lastBarcode_.assign(label, labels_);
    {
      // A software-triggered read with time 1 keeps its timer stopped, and on the stand a label
      // gives 700 more ticks. Otherwise the read time starts over, except that a stopped timer
      // stays stopped while key bit 1 is set.
      std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
      if (softwareTriggerActive_ && readTime_ == 1) {
        readTimer_ = 0;
      } else if (onStand) {
        readTimer_ = 700;
      } else if (readTimer_ != 0 || (GpioKeyboard::keysPressed_.load() & 1u) == 0) {
        readTimer_ = readTime_;
      }
    }
    setState(READING);
  }

  std::uint32_t const symbology = labels_.symbology(label->identifier);
  std::uint32_t const modifier = labels_.modifier(label->identifier);
  bool held;
  {
    FormattingScope formatting;
    Formatter& formatter = Formatter::getInstance();
    // Must come before the add-on check, which works on the formatter's identifier.
    formatter.SetDecodeResult(label->identifier, label->data, label->length, label->region, label->structuredAppend,
                              label->angle);
    formatter.SearchECIPatterns(label->data, label->length);
    held = AddonWait::getInstance().Check(formatter.Identifier());
  }
  // A held label goes neither to the menu parser nor to the output here.
  if (held) return false;

  std::string bytes;
  int const kind = MenuParser::ParseAll(label->data, label->length, symbology, modifier, bytes);
  if (kind == MENU_NONE) {
    // In menu mode an ordinary label is an error: it is not output, and the read ends.
    if (menuMode_) {
      stopReading();
      Buzzer::getInstance().play(1, 127);
      IndicatorLeds::getInstance().doAction(1, 100);
      return true;
    }
    bool formatted;
    {
      FormattingScope formatting;
      formatted = Formatter::getInstance().FormatData();
    }
    // A single read ends only after its data was formatted; on the stand reading goes on.
    if (formatted && readMode_ == SINGLE_READ && !onStand) stopReading();
    return true;
  }

  // A menu label ends the read in every mode, continuous included.
  stopReading();
  if (kind == MENU_TOGGLE) {
    if (menuMode_) {
      // The length is given because the NUL inside would end a plain C string after "Z2".
      writePipe(std::string("Z2\0\r", 4));
      Buzzer::getInstance().play(4, 127);
      menuMode_ = false;
      // Brings back the mode and time that entering menu mode replaced; the settings themselves
      // were not touched.
      onChangeReadMode();
    } else {
      eReadMode const old = readMode_;
      // Menu labels are read one per trigger pull, whatever the settings say.
      readTime_ = 1;
      readMode_ = SINGLE_READ;
      {
        std::lock_guard<std::recursive_mutex> lock(readTimerMutex_);
        if (old == CONTINUOUS_READ) readTimer_ = 1;
      }
      // Opens a command frame; the tokens scanned next fill it, and the carriage return sent on
      // leaving closes it.
      writePipe("\x1B");
      menuMode_ = true;
    }
    IndicatorLeds::getInstance().doAction(2, 100);
  } else if (kind == MENU_TOKEN) {
    if (menuMode_) {
      writePipe(bytes);
    } else {
      Buzzer::getInstance().play(1, 127);
      IndicatorLeds::getInstance().doAction(1, 100);
    }
  } else if (!menuMode_ && !bytes.empty()) {
    if (kind == MENU_BLUETOOTH || kind == MENU_2D_FRAME) bytes += "\x1BZ2\r";
    writePipe(bytes);
    Buzzer::getInstance().play(4, 127);
    IndicatorLeds::getInstance().doAction(2, 100);
  }
  return true;
}
