/*
 * Queues output records and works them off in order on a thread of its own, as serial bytes,
 * keyboard codepoints, pauses or beeps. Push may be called from other threads; outputTask waits
 * for a record and gives it to Handle, which picks the device. InterfaceCode decides at the time
 * of output which port is used, so a queued record follows a change of interface. The Write
 * methods bypass the queue and share the port locks with the output thread.
 */
#include "devices/interface_output_stream.h"

#include "devices/buzzer.h"
#include "platform/platform.h"
#include "settings/tree/handles.h"
#include "sleep_ms.h"

namespace {

unsigned char NoInterface() { return InterfaceOutputStream::kInterfaceUart; }
std::atomic<InterfaceOutputStream::InterfaceCodeSource> interfaceCodeSource{NoInterface};

unsigned InterCharacterDelay() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>()
      .interface.uart.inter_character_delay.time.Get();
}

bool IsBuzzerPattern(std::uint32_t value) { return value <= 6 || value == 128; }

}  // namespace

// A null source brings back the default, so InterfaceCode can call the stored pointer without a
// test.
void InterfaceOutputStream::SetInterfaceCodeSource(InterfaceCodeSource source) {
  interfaceCodeSource.store(source != nullptr ? source : NoInterface);
}

unsigned char InterfaceOutputStream::InterfaceCode() { return interfaceCodeSource.load()(); }

InterfaceOutputStream& InterfaceOutputStream::getInstance() {
  static InterfaceOutputStream instance;
  return instance;
}

InterfaceOutputStream::InterfaceOutputStream() : InterfaceOutputStream(Buzzer::getInstance()) {}

InterfaceOutputStream::InterfaceOutputStream(Buzzer& buzzer) : keyboard_("/dev/hidg0"), buzzer_(&buzzer) {
  // Started in the constructor body, when the members outputTask uses have been initialised.
  outputThread_ = std::thread(&InterfaceOutputStream::outputTask, this);
}

InterfaceOutputStream::~InterfaceOutputStream() {
  running_.store(false);
  {
    // The flag is already false here, and taking the mutex keeps the notification from falling
    // between the thread's test and its wait.
    std::lock_guard<std::mutex> lock(wakeMutex_);
    wakeCondition_.notify_one();
  }
  // The thread must have ended before the ports are closed, or it could open one again.
  if (outputThread_.joinable()) outputThread_.join();
  for (Port* p : {&usbCom_, &uart_}) {
    std::lock_guard<std::mutex> lock(p->lock);
    p->port.close();
  }
  queue_.clear();
}

void InterfaceOutputStream::Push(OutputBufferData const& record) {
  queue_.push(std::make_shared<OutputBufferData const>(record));
  // Notified under the wait's mutex: the output thread is either before its emptiness test or
  // waiting, never in between.
  std::lock_guard<std::mutex> lock(wakeMutex_);
  wakeCondition_.notify_one();
}

InterfaceOutputStream::Port* InterfaceOutputStream::CurrentPort() {
  switch (InterfaceCode()) {
    case kInterfaceUsbCdc: return &usbCom_;
    case kInterfaceUart: return &uart_;
    default: return nullptr;
  }
}

// The port lock is held while f runs, so f must not call back into a method that locks the UART,
// as the mutex is not recursive.
void InterfaceOutputStream::WithUartPort(std::function<void(SerialPort&)> const& f) {
  std::lock_guard<std::mutex> lock(uart_.lock);
  f(uart_.port);
}

bool InterfaceOutputStream::RaiseDcd(Port& port) {
  std::lock_guard<std::mutex> lock(port.lock);
  if (port.port.setDcd(true)) return true;
  // The port is closed until its first use, or went away: open it again.
  port.port.close();
  port.port.open();
  return port.port.setDcd(true);
}

// Continues after the bytes already written, with one reopening at most. If 4 of 10 bytes go out,
// the port is reopened and the other 6 are tried once; a further short write fails. The caller
// owns reopened, so a record sent byte by byte also gets a single reopening in total.
bool InterfaceOutputStream::WriteAll(Port& port, unsigned char const* data, std::size_t size, bool& reopened) {
  std::lock_guard<std::mutex> lock(port.lock);
  std::size_t done = 0;
  for (;;) {
    int n = port.port.File::write(ByteSpan(data + done, size - done));
    if (n > 0) done += static_cast<std::size_t>(n);
    if (done == size) return true;
    if (reopened) return false;
    reopened = true;
    port.port.close();
    if (!port.port.open()) return false;
  }
}

bool InterfaceOutputStream::WriteSerial(std::vector<unsigned char> const& bytes) {
  unsigned delay = InterCharacterDelay();
  Port* port = CurrentPort();
  if (port == nullptr) return false;
  if (!RaiseDcd(*port)) return false;
  bool reopened = false;
  // An empty record succeeds once DCD is raised.
  if (delay == 0) return bytes.empty() || WriteAll(*port, bytes.data(), bytes.size(), reopened);
  for (unsigned char byte : bytes) {
    if (!WriteAll(*port, &byte, 1, reopened)) return false;
    // Read again for every byte: a change takes effect at the next one.
    delay = InterCharacterDelay();
    SleepMs(delay);
  }
  return true;
}

// Writes at once, past the queue. WriteSerial locks the port for each byte when a delay is set, so
// this character can land in the middle of a queued record.
bool InterfaceOutputStream::Write(char c) {
  Port* port = CurrentPort();
  if (port == nullptr) return true;
  std::lock_guard<std::mutex> lock(port->lock);
  if (port->port.File::write(static_cast<unsigned char>(c)) <= 0) {
    port->port.close();
    port->port.open();
    port->port.File::write(static_cast<unsigned char>(c));
  }
  return true;
}

unsigned InterfaceOutputStream::Write(void const* data, unsigned size) {
  Port* port = CurrentPort();
  if (port == nullptr) return 0;
  std::lock_guard<std::mutex> lock(port->lock);
  auto const* bytes = static_cast<unsigned char const*>(data);
  // Only a result of 0 or less leads to a second try; unlike in WriteAll, a short write is not
  // continued.
  if (port->port.File::write(bytes, size) <= 0) {
    port->port.close();
    port->port.open();
    port->port.File::write(bytes, size);
  }
  return 0;
}

void InterfaceOutputStream::DiscardQueued() { queue_.clear(); }

void InterfaceOutputStream::outputTask() {
  platform::setThreadName("OUTPUT");
  bool lastSerialWriteOk = true;
  while (running_.load()) {
    {
      std::unique_lock<std::mutex> lock(wakeMutex_);
      wakeCondition_.wait(lock, [this] { return !queue_.empty() || !running_.load(); });
    }
    if (!running_.load()) return;
    std::shared_ptr<OutputBufferData const> record;
    // DiscardQueued may have emptied the queue since the wait ended.
    if (!queue_.pop(record)) continue;
    Handle(*record, lastSerialWriteOk);
  }
}

// Runs on the output thread without wakeMutex_, so it can call Push itself. lastSerialWriteOk
// lives in outputTask and carries the result of a serial write over to the beep handled later.
void InterfaceOutputStream::Handle(OutputBufferData const& record, bool& lastSerialWriteOk) {
  OutputBufferData beep(OutputBufferData::kBuzzer);
  beep.AppendValue(kFailureBeep);
  switch (record.kind) {
    case OutputBufferData::kSerial:
    case OutputBufferData::kEci:
      if (WriteSerial(record.bytes)) {
        lastSerialWriteOk = true;
        return;
      }
      // Clears before the beep is pushed, or the beep would be lost as well.
      if (record.kind == OutputBufferData::kEci) DiscardQueued();
      Push(beep);
      lastSerialWriteOk = false;
      return;
    case OutputBufferData::kCodePoints:
      for (std::uint32_t codepoint : record.Values()) keyboard_.write(codepoint);
      return;
    default:
      break;
  }
  // The remaining kinds carry one value; a record without it is dropped.
  if (record.ValueCount() == 0) return;
  std::uint32_t const value = record.Value(0);
  switch (record.kind) {
    case OutputBufferData::kPause10ms:
      if (InterfaceCode() == kInterfaceUsbHid) {
        // The pause goes among the key reports, as markers of at most 255 steps each.
        std::uint32_t rest = value;
        // Runs at least once, so a pause of 0 still sends a marker. A value of 600 goes out as
        // 255, 255 and 90.
        do {
          std::uint32_t const steps = rest > 255 ? 255 : rest;
          keyboard_.write(HidBase::kDelayCodepoint + steps);
          rest -= steps;
        } while (rest > 0);
      } else {
        SleepMs(value * 10ul);
      }
      return;
    case OutputBufferData::kBuzzer:
      // When the failure beep's turn comes and no serial write has succeeded since, the records
      // behind it are dropped. A success in between sets the flag again and keeps them.
      if (value == kFailureBeep && !lastSerialWriteOk) DiscardQueued();
      // A value outside the known patterns is ignored, but the discard above does not depend on
      // this test.
      if (IsBuzzerPattern(value)) buzzer_->play(static_cast<int>(value), 127);
      return;
    case OutputBufferData::kPauseMs:
      SleepMs(value);
      return;
    default:  // kinds the system does not know
      return;
  }
}
