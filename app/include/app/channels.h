// The three command channels (USB CDC, UART, the memory pipe of menu labels), their streams, the
// one evaluation lock, and the reply routing by the calling thread's name.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "commands/evaluator.h"
#include "devices/serial_port.h"
#include "formatting/output_record.h"
#include "settings/streams.h"

enum CommandChannel : unsigned { CHANNEL_NONE = 0, CHANNEL_MEMORY = 1, CHANNEL_USBCOM = 2, CHANNEL_UART = 3 };

// Cuts a byte stream into command frames: ESC ... CR, or STX ... ETX handed on as ESC ... CR.
class CommandFramer {
 public:
  // Frames longer than this are dropped whole: nobody sends them, and they would grow without bound.
  static constexpr std::size_t kMaxFrame = 64 * 1024;
  // True when the byte completed a frame, which is then in `frame` (ESC, content, CR); a frame
  // that outgrew the bound completes empty once its closer arrives, so that it can be refused.
  bool Feed(unsigned char byte, std::string& frame);
  // Whether the last frame that completed empty held a word command, which owes its host an answer.
  bool DroppedWordCommand() const { return droppedWord_; }

 private:
  std::string frame_;
  zarn_configuration::FrameWordScanner words_;
  unsigned char closer_ = 0;
  bool open_ = false;
  bool overlong_ = false;
  bool cut_ = false;  // an STX frame past its first CR
  bool droppedWord_ = false;
};

// A source of whole frames: the channel threads evaluate one frame at a time.
class FrameSource {
 public:
  // Blocks until a frame is complete; false when the input failed (the caller tries again).
  virtual bool NextFrame(std::string& frame) = 0;
  // For the last frame, when it came empty: whether it held a word command.
  virtual bool DroppedWordCommand() const = 0;

 protected:
  ~FrameSource() = default;
};

class SerialInputCmdStream : public zarn_configuration::InputStream, public FrameSource {
 public:
  explicit SerialInputCmdStream(SerialPort& port) : port_(port) {}
  using zarn_configuration::InputStream::Read;
  // The next byte of the next complete frame; false when the port failed even after a reopen.
  bool Read(char& c) override;
  bool NextFrame(std::string& frame) override;
  bool DroppedWordCommand() const override { return framer_.DroppedWordCommand(); }
  SerialPort& port() { return port_; }

 private:
  int ReadByte();
  SerialPort& port_;
  std::deque<char> readyBytes_;
  CommandFramer framer_;
};

class UartInputCmdStream : public SerialInputCmdStream {
 public:
  using SerialInputCmdStream::SerialInputCmdStream;
};

class SerialOutputStream : public zarn_configuration::OutputStream {
 public:
  explicit SerialOutputStream(SerialPort& port) : port_(port) {}
  bool Write(char c) override;
  unsigned Write(void const* data, unsigned size) override;
  bool Write(char const* text) override;
  bool Flush() override { return true; }
  SerialPort& port() { return port_; }

 private:
  SerialPort& port_;
};

class UartOutputStream : public SerialOutputStream {
 public:
  using SerialOutputStream::SerialOutputStream;
};

// The byte ring from the decode thread (menu labels) to the "MEMORY" thread. Unread bytes are
// never overwritten: a writer waits for room, and a label that does not fit in time is dropped
// whole.
class MemoryPipeStream {
 public:
  static constexpr unsigned kSize = 4096;

  class PipeInputStream : public zarn_configuration::InputStream {
   public:
    explicit PipeInputStream(MemoryPipeStream& pipe) : pipe_(pipe) {}
    using zarn_configuration::InputStream::Read;
    bool Read(char& c) override { return pipe_.ReadByte(c); }
    unsigned Read(void*, unsigned) override { return 0; }

   private:
    MemoryPipeStream& pipe_;
  };

  class PipeOutputStream : public zarn_configuration::OutputStream {
   public:
    explicit PipeOutputStream(MemoryPipeStream& pipe) : pipe_(pipe) {}
    using zarn_configuration::OutputStream::Write;
    bool Write(char c) override { return pipe_.WriteBytes(&c, 1); }
    unsigned Write(void const*, unsigned) override { return 0; }
    bool Flush() override { return true; }

   private:
    MemoryPipeStream& pipe_;
  };

  explicit MemoryPipeStream(unsigned roomWaitMs = 1000) : roomWaitMs_(roomWaitMs) {}
  ~MemoryPipeStream();

  // Stores all bytes or none: waits up to the room wait for space, then drops them.
  bool WriteBytes(char const* bytes, unsigned count);
  // Waits once for a byte; false when the ring is still empty.
  bool ReadByte(char& c);

  PipeInputStream& input() { return input_; }
  PipeOutputStream& output() { return output_; }

 private:
  unsigned Unread() const { return static_cast<unsigned>(writeIndex_ - readIndex_) % kSize; }
  char buffer_[kSize] = {};
  std::uint16_t readIndex_ = 0;
  std::uint16_t writeIndex_ = 0;
  std::condition_variable dataReady_;
  std::condition_variable roomReady_;
  std::mutex pipeMutex_;
  unsigned roomWaitMs_;
  PipeInputStream input_{*this};
  PipeOutputStream output_{*this};
};

// Frames of the memory pipe.
class PipeFrameSource : public FrameSource {
 public:
  explicit PipeFrameSource(MemoryPipeStream::PipeInputStream& in) : in_(in) {}
  bool NextFrame(std::string& frame) override;
  bool DroppedWordCommand() const override { return framer_.DroppedWordCommand(); }

 private:
  MemoryPipeStream::PipeInputStream& in_;
  CommandFramer framer_;
};

class FileInputStream : public zarn_configuration::InputStream {
 public:
  explicit FileInputStream(std::FILE* file) : file_(file) {}
  using zarn_configuration::InputStream::Read;
  bool Read(char& c) override { return file_ != nullptr && std::fread(&c, 1, 1, file_) == 1; }

 private:
  std::FILE* file_;
};

// Collects what is written; the caller replaces the file with it at the end.
class StringOutputStream : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char c) override {
    text.push_back(c);
    return true;
  }
  bool Flush() override { return true; }
  std::string text;
};

// The channel streams, built on first use with their ports (115200 baud, 8 data bits).
SerialInputCmdStream& usbComInputstream();
SerialOutputStream& usbComOutputstream();
UartInputCmdStream& uartInputStream();
UartOutputStream& uartOutputstream();
MemoryPipeStream& memoryPipeStream();

// The reply stream of the "MEMORY" channel (the output multiplexer), and where that channel's
// replies go as records.
void SetMemoryReplyStream(zarn_configuration::OutputStream* stream);
void SetMemoryReplySink(std::function<void(OutputBufferData const&)> sink);
// The factory interface code the memory replies are built for.
void SetInterfaceCodeReader(unsigned char (*reader)());

// Queues one record on the output multiplexer (the sink set above).
void PushOutputRecord(OutputBufferData const& record);

CommandChannel GetInterfaceOutputStreamByThread();
// Whether the command being evaluated on this thread has only a printed label's rights: on the
// "MEMORY" thread, and inside a LabelRightsScope (a stored command line: it may have come from a
// label, whichever channel or event makes it run).
bool LabelRights();
class LabelRightsScope {
 public:
  LabelRightsScope();
  ~LabelRightsScope();
  LabelRightsScope(LabelRightsScope const&) = delete;
  LabelRightsScope& operator=(LabelRightsScope const&) = delete;
};
CommandChannel CheckInterfaceOutputStreamType(zarn_configuration::OutputStream& stream);
// Sends a reply on the calling thread's channel; other threads send nothing.
int DoStringToOutputStream(std::string const& reply);

// The one lock under which a whole frame is evaluated, whatever its channel: the command system
// is not re-entrant, and the menu handler's pending command is shared by all channels.
std::mutex& EvaluationLock();
// Evaluates one complete frame under the evaluation lock, then runs what its commands deferred.
// An empty frame (one that outgrew the bound) is refused: one that held a word command gets the
// word's NAK, as every set, get or action is answered; any other as a refused command (NAK where
// answers are enabled).
void EvaluateFrame(std::string const& frame, zarn_configuration::OutputStream& out, bool droppedWord = false);
// Work a command asks for once its frame has ended: `underLock` still under the evaluation lock
// (returning to defaults evaluates the command lines), the other after it is released (the
// firmware loader, so that other channels are answered meanwhile). Outside a frame it runs at once.
void DeferAfterFrame(std::function<void()> action, bool underLock);
bool InsideFrame();

// Channel thread bodies: evaluate frame after frame for ever.
[[noreturn]] void RunChannel(FrameSource& source, zarn_configuration::OutputStream& out);
[[noreturn]] void handle_pipe_com(MemoryPipeStream::PipeInputStream& in, zarn_configuration::OutputStream& out);
[[noreturn]] void handle_uart_com(UartInputCmdStream& in, zarn_configuration::OutputStream& out);
