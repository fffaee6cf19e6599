/*
 * Carries host commands from a USB serial port, a UART and an in-memory pipe to the command
 * evaluator, and sends the replies back. RunChannel serves one channel in an endless loop: its
 * FrameSource gathers bytes through a CommandFramer until a frame has ended, and EvaluateFrame
 * runs that frame under a lock shared by the channels. Work that must not happen in the middle of
 * a frame is queued with DeferAfterFrame. Code deep inside a command finds its reply channel by
 * the name of its thread, so the channel threads must bear the names in threadChannelMap.
 */
#include "app/channels.h"

#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "app/formatting_scope.h"
#include "app/menu_cmd_handler.h"
#include "commands/evaluator.h"
#include "formatting/formatter.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace {

constexpr unsigned char kEsc = 0x1B, kStx = 0x02, kEtx = 0x03, kCr = 0x0D;

// A failed port is tried again after this pause, so an unplugged host costs no CPU.
constexpr auto kRetryPause = std::chrono::milliseconds(200);

std::map<std::string, CommandChannel> const& threadChannelMap() {
  static std::map<std::string, CommandChannel> const map{
      {"MEMORY", CHANNEL_MEMORY}, {"USBCOM", CHANNEL_USBCOM}, {"UART", CHANNEL_UART}};
  return map;
}

zarn_configuration::OutputStream* memoryReplyStream = nullptr;
std::function<void(OutputBufferData const&)>& MemoryReplySink() {
  static std::function<void(OutputBufferData const&)> sink;
  return sink;
}
unsigned char (*interfaceCodeReader)() = nullptr;

struct FrameContext {
  bool inside = false;
  std::deque<std::function<void()>> underLock;
  std::deque<std::function<void()>> afterUnlock;
};
thread_local FrameContext frameContext;

// Writes the whole text in one write; reopens and writes once more when nothing went out.
int WriteReply(SerialPort& port, std::string const& reply) {
  auto const* bytes = reinterpret_cast<unsigned char const*>(reply.data());
  unsigned const size = static_cast<unsigned>(reply.size());
  if (port.write(bytes, size) > 0) return 0;
  port.close();
  port.open();
  return port.write(bytes, size);
}

}  // namespace

// Takes one byte and answers true when a frame has ended. Both kinds of frame come out as ESC,
// text, CR: STX 'A' ETX gives ESC 'A' CR. An opener inside a frame drops what was gathered and
// starts over, and bytes outside a frame are ignored. True with an empty frame stands for one that
// was too long, and only then is droppedWord_ renewed.
bool CommandFramer::Feed(unsigned char byte, std::string& frame) {
  if (byte == kEsc || byte == kStx) {
    frame_.assign(1, static_cast<char>(kEsc));
    closer_ = byte == kEsc ? kCr : kEtx;
    open_ = true;
    overlong_ = false;
    cut_ = false;
    words_.Start();
    return false;
  }
  if (!open_) return false;
  if (byte == closer_) {
    open_ = false;
    if (overlong_) {
      overlong_ = false;
      droppedWord_ = words_.WordCommand();
      frame.clear();
      frame_.clear();
      return true;
    }
    // ESC directly followed by CR leaves just the opener, which is no command and is passed over
    // without an answer.
    bool const complete = frame_.size() > 1;
    if (complete) {
      frame_.push_back(static_cast<char>(kCr));
      frame.swap(frame_);
    }
    frame_.clear();
    return complete;
  }
  // A CR inside an STX frame ends the command text there, as it would end the frame for the
  // command language: the rest up to ETX is dropped, so the frame is answered once.
  if (cut_) return false;
  if (byte == kCr) {
    cut_ = true;
    return false;
  }
  // Fed ahead of the length test and also while overlong, so that WordCommand can judge the text
  // whose bytes are no longer kept.
  words_.Feed(static_cast<char>(byte));
  // The opener counts too, so kMaxFrame - 1 bytes of text still fit and the next one makes the
  // frame overlong.
  if (frame_.size() >= kMaxFrame) {
    overlong_ = true;  // kept open so that its closer ends it, not the middle of it
    frame_.resize(1);
    return false;
  }
  if (!overlong_) frame_.push_back(static_cast<char>(byte));
  return false;
}

// A failed read reopens the port and tries once more; a second failure goes up as a negative
// value, and RunChannel pauses before it asks again.
int SerialInputCmdStream::ReadByte() {
  int byte = port_.readByte(0xFFFF);
  if (byte >= 0) return byte;
  port_.close();
  port_.open();
  return port_.readByte(0xFFFF);
}

bool SerialInputCmdStream::Read(char& c) {
  while (readyBytes_.empty()) {
    std::string frame;
    // A frame that was too long arrives empty and adds nothing, so the loop goes on to the next
    // one.
    if (!NextFrame(frame)) return false;
    readyBytes_.insert(readyBytes_.end(), frame.begin(), frame.end());
  }
  c = readyBytes_.front();
  readyBytes_.pop_front();
  return true;
}

bool SerialInputCmdStream::NextFrame(std::string& frame) {
  for (;;) {
    int const byte = ReadByte();
    if (byte < 0) return false;
    if (framer_.Feed(static_cast<unsigned char>(byte), frame)) return true;
  }
}

bool SerialOutputStream::Write(char c) {
  if (port_.writeByte(static_cast<unsigned char>(c))) return true;
  port_.close();
  port_.open();
  return port_.writeByte(static_cast<unsigned char>(c));
}

unsigned SerialOutputStream::Write(void const* data, unsigned size) {
  auto const* bytes = static_cast<unsigned char const*>(data);
  int n = port_.write(bytes, size);
  // A short write counts as success and its length is returned; retrying it here would send the
  // first bytes twice.
  if (n > 0) return static_cast<unsigned>(n);
  port_.close();
  port_.open();
  n = port_.write(bytes, size);
  return n > 0 ? static_cast<unsigned>(n) : 0;
}

bool SerialOutputStream::Write(char const* text) {
  return Write(static_cast<void const*>(text), static_cast<unsigned>(std::strlen(text))) > 0;
}

MemoryPipeStream::~MemoryPipeStream() {
  dataReady_.notify_all();
  roomReady_.notify_all();
}

// All or nothing: either the bytes go in together under one hold of the lock, or, when no room
// appears within roomWaitMs_, none do.
bool MemoryPipeStream::WriteBytes(char const* bytes, unsigned count) {
  if (count == 0) return true;
  // One slot always stays free, so that equal indexes mean empty and never full. A longer text
  // could never fit and is refused without waiting.
  if (count > kSize - 1) return false;
  std::unique_lock<std::mutex> lock(pipeMutex_);
  if (!roomReady_.wait_for(lock, std::chrono::milliseconds(roomWaitMs_),
                           [&] { return kSize - 1 - Unread() >= count; })) {
    return false;
  }
  for (unsigned i = 0; i < count; ++i) {
    // The mask picks the right slot only while kSize is a power of two.
    buffer_[writeIndex_ & (kSize - 1)] = bytes[i];
    writeIndex_ = static_cast<std::uint16_t>((writeIndex_ + 1) % kSize);
  }
  dataReady_.notify_one();
  return true;
}

bool MemoryPipeStream::ReadByte(char& c) {
  std::unique_lock<std::mutex> lock(pipeMutex_);
  // A single wait without a loop: a wake-up that brings no data answers false, and the caller has
  // to read again.
  if (readIndex_ == writeIndex_) dataReady_.wait(lock);
  if (readIndex_ == writeIndex_) return false;
  c = buffer_[readIndex_];
  readIndex_ = static_cast<std::uint16_t>((readIndex_ + 1) % kSize);
  roomReady_.notify_one();
  return true;
}

bool PipeFrameSource::NextFrame(std::string& frame) {
  char c;
  for (;;) {
    if (!in_.Read(c)) continue;  // a spurious wake-up: keep waiting
    if (framer_.Feed(static_cast<unsigned char>(c), frame)) return true;
  }
}

namespace {

// These objects are never deleted. The input and output streams of a device each get their own, so
// reopening after a failed write leaves the reader's object alone.
SerialPort& Port(char const* path) { return *new SerialPort(path, 115200, 0, 8, 0, 1000); }

}  // namespace

SerialInputCmdStream& usbComInputstream() {
  static SerialInputCmdStream stream(Port("/dev/ttyGS0"));
  return stream;
}
SerialOutputStream& usbComOutputstream() {
  static SerialOutputStream stream(Port("/dev/ttyGS0"));
  return stream;
}
UartInputCmdStream& uartInputStream() {
  static UartInputCmdStream stream(Port("/dev/ttyS9"));
  return stream;
}
UartOutputStream& uartOutputstream() {
  static UartOutputStream stream(Port("/dev/ttyS9"));
  return stream;
}
MemoryPipeStream& memoryPipeStream() {
  // Never destroyed: the "MEMORY" thread waits on it until the process ends.
  static MemoryPipeStream& pipe = *new MemoryPipeStream;
  return pipe;
}

void SetMemoryReplyStream(zarn_configuration::OutputStream* stream) { memoryReplyStream = stream; }
void SetMemoryReplySink(std::function<void(OutputBufferData const&)> sink) { MemoryReplySink() = std::move(sink); }
void SetInterfaceCodeReader(unsigned char (*reader)()) { interfaceCodeReader = reader; }

void PushOutputRecord(OutputBufferData const& record) {
  if (MemoryReplySink()) MemoryReplySink()(record);
}

// The name must match exactly. Any other thread gets CHANNEL_NONE, and DoStringToOutputStream then
// drops its reply.
CommandChannel GetInterfaceOutputStreamByThread() {
  char name[30] = {};
  if (!platform::threadName(name, sizeof name)) return CHANNEL_NONE;
  auto const found = threadChannelMap().find(name);
  return found == threadChannelMap().end() ? CHANNEL_NONE : found->second;
}

namespace {
// A depth and not a flag, so that leaving an inner LabelRightsScope keeps the rights of the outer
// one. It is kept per thread and gives the other channels nothing.
thread_local unsigned labelRightsDepth = 0;
}  // namespace

bool LabelRights() { return labelRightsDepth > 0 || GetInterfaceOutputStreamByThread() == CHANNEL_MEMORY; }
LabelRightsScope::LabelRightsScope() { ++labelRightsDepth; }
LabelRightsScope::~LabelRightsScope() { --labelRightsDepth; }

// Goes by the address of the stream object, so a wrapper around one of these streams counts as
// CHANNEL_NONE.
CommandChannel CheckInterfaceOutputStreamType(zarn_configuration::OutputStream& stream) {
  if (memoryReplyStream != nullptr && &stream == memoryReplyStream) return CHANNEL_MEMORY;
  if (&stream == &usbComOutputstream()) return CHANNEL_USBCOM;
  if (&stream == &uartOutputstream()) return CHANNEL_UART;
  return CHANNEL_NONE;
}

int DoStringToOutputStream(std::string const& reply) {
  if (reply.empty()) return 0;
  switch (GetInterfaceOutputStreamByThread()) {
    case CHANNEL_USBCOM:
      return WriteReply(usbComOutputstream().port(), reply);
    case CHANNEL_UART:
      return WriteReply(uartOutputstream().port(), reply);
    case CHANNEL_MEMORY: {
      std::vector<OutputBufferData> records;
      // A reply on the memory channel leaves as output records built for the current interface
      // code, or for 0 when no reader is set. Without a sink the records are dropped.
      unsigned char const code = interfaceCodeReader != nullptr ? interfaceCodeReader() : 0;
      Formatter::BuildOutputBufferBasedOnInterface(reinterpret_cast<unsigned char const*>(reply.data()),
                                                   static_cast<int>(reply.size()), records, code);
      for (OutputBufferData const& record : records) PushOutputRecord(record);
      return 0;
    }
    case CHANNEL_NONE:
      break;
  }
  return 0;
}

// Not recursive: code running inside a frame must neither take this lock nor call EvaluateFrame,
// or its thread blocks on itself. DeferAfterFrame with underLock false is the way out.
std::mutex& EvaluationLock() {
  static std::mutex lock;
  return lock;
}

bool InsideFrame() { return frameContext.inside; }

// Outside a frame the action runs at once on the calling thread, and the evaluation lock is not
// taken here. Inside one, underLock true runs it before the other channels get their turn, and
// false runs it when they are no longer held up.
void DeferAfterFrame(std::function<void()> action, bool underLock) {
  if (!frameContext.inside) {
    action();
    return;
  }
  (underLock ? frameContext.underLock : frameContext.afterUnlock).push_back(std::move(action));
}

void EvaluateFrame(std::string const& frame, zarn_configuration::OutputStream& out, bool droppedWord) {
  if (frame.empty()) {
    // A host waiting for the answer to a frame that was too long hears NAK instead of nothing.
    std::lock_guard<std::mutex> lock(EvaluationLock());
    if (droppedWord) {
      out.Write(zarn_configuration::UniversalCommandEvaluator::kNak);
      out.Flush();
    } else {
      MenuCmdHandler::getInstance().onCommandExcepted();
    }
    return;
  }
  {
    std::lock_guard<std::mutex> lock(EvaluationLock());
    // Settings a frame commits may reconfigure the data-edit memories and the GS1 script.
    FormattingScope formatting;
    frameContext.inside = true;
    zarn_configuration::MemoryInputStream in(frame.data(), static_cast<unsigned>(frame.size()));
    zarn_configuration::Evaluate(in, out);
    out.Flush();
    // inside is still true here, so an action that defers another one under the lock extends this
    // queue, and the same loop runs it.
    while (!frameContext.underLock.empty()) {
      std::function<void()> action = std::move(frameContext.underLock.front());
      frameContext.underLock.pop_front();
      action();
    }
    frameContext.inside = false;
  }
  // The lock is free and inside is false by now, so an action may evaluate a frame of its own.
  // Each is taken off the queue before it runs; otherwise that inner frame would find it here and
  // run it again.
  while (!frameContext.afterUnlock.empty()) {
    std::function<void()> action = std::move(frameContext.afterUnlock.front());
    frameContext.afterUnlock.pop_front();
    action();
  }
}

void RunChannel(FrameSource& source, zarn_configuration::OutputStream& out) {
  std::string frame;
  for (;;) {
    if (source.NextFrame(frame)) {
      EvaluateFrame(frame, out, source.DroppedWordCommand());
    } else {
      std::this_thread::sleep_for(kRetryPause);
    }
  }
}

void handle_pipe_com(MemoryPipeStream::PipeInputStream& in, zarn_configuration::OutputStream& out) {
  PipeFrameSource source(in);
  RunChannel(source, out);
}

void handle_uart_com(UartInputCmdStream& in, zarn_configuration::OutputStream& out) {
  std::this_thread::sleep_for(std::chrono::seconds(1));  // sleep_for resumes after a signal
  RunChannel(in, out);
}
