// Parameter objects: the application's own commands (those the command language does not know),
// one object per group with a constant command table, and the state kept beside the settings tree
// in /data/settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "settings/streams.h"

using ParamBytes = std::vector<unsigned char>;

enum ParameterIdentifier : std::int32_t {
  PARAMETER_SCANNER_INFO = 0,
  PARAMETER_IMAGE_CAPTURE = 1,
  PARAMETER_FACTORY_SETTINGS = 2,
  PARAMETER_UART_SETTINGS = 3,
  PARAMETER_USB_SETTINGS = 4,
  PARAMETER_DATA_WITCH = 6,
  PARAMETER_GS1_CONVERSION = 7,
  PARAMETER_SINGLE_MENU_CMD = 8,
  PARAMETER_SLOTS = 9,
};

struct MenuCommandItem {
  std::uint32_t code;  // the command's characters packed big-endian; 0 ends a table
  std::uint8_t minParams;
  std::uint8_t maxParams;
};

// Packs a command's characters big-endian ("Z1" = 0x5A31).
constexpr std::uint32_t CommandCode(char const* text, std::uint32_t code = 0) {
  return *text == '\0' ? code : CommandCode(text + 1, code * 256u + static_cast<unsigned char>(*text));
}

// The commands only a host may give (the boot-mode switch, the firmware loader, factory mode and
// what needs it): never with a printed label's rights.
bool HostOnlyCommand(std::uint32_t code);

class JSONBase {
 public:
  explicit JSONBase(std::string name) : name_(std::move(name)) {}
  virtual ~JSONBase() = default;
  JSONBase(JSONBase const&) = delete;
  JSONBase& operator=(JSONBase const&) = delete;

  virtual void Deserialize(rapidjson::Value const& value) = 0;
  virtual bool Deserialize(rapidjson::Document& document) = 0;
  virtual void Serialize(rapidjson::Document& document) const = 0;

  static bool InitDocument(std::string const& text, rapidjson::Document& document);
  std::string const& name() const { return name_; }

 private:
  std::string name_;
};

class ParameterObject : public JSONBase {
 public:
  // Answers of Parse and ExecuteCommand.
  enum { NOT_KNOWN = 0, COLLECTING = 1, HANDLED = 2, NOT_HANDLED = 3, PARAMETER_CONSUMED = 16 };

  // Enters the object in the registry at its identifier.
  ParameterObject(ParameterIdentifier identifier, std::string name);
  ~ParameterObject() override;

  void Deserialize(rapidjson::Value const&) override {}
  bool Deserialize(rapidjson::Document&) override { return false; }
  void Serialize(rapidjson::Document&) const override {}
  int Parse(unsigned code, ParamBytes const& params, zarn_configuration::InputStream& in,
            zarn_configuration::OutputStream& out);
  virtual int SetParameter(unsigned code, char const* text, unsigned length, zarn_configuration::InputStream& in,
                           zarn_configuration::OutputStream& out);
  virtual int ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream& in,
                             zarn_configuration::OutputStream& out);
  virtual void SetDefault() {}

  ParameterIdentifier identifier() const { return identifier_; }

  // Offers the command to each object in turn; a host-only command with a label's rights is
  // refused before any object sees it.
  static int ParseAll(unsigned code, ParamBytes const& params, zarn_configuration::InputStream& in,
                      zarn_configuration::OutputStream& out, int& id);
  static int SetParameterAll(int id, unsigned code, char const* text, unsigned length,
                             zarn_configuration::InputStream& in, zarn_configuration::OutputStream& out);
  static void SetDefaults();
  static int getQValue(ParamBytes const& params, int n);

  static void SerializeToString(std::string& text);
  static bool DeserializeFromString(std::string const& text);
  static bool SerializeToStorage();
  static bool DeserializeFromStorage();

  static ParameterObject* Registered(int id);

 protected:
  void SetCommandTable(MenuCommandItem const* table) { commandTable_ = table; }

 private:
  ParameterIdentifier identifier_;
  MenuCommandItem const* commandTable_ = nullptr;
  ParameterObject* previous_ = nullptr;  // the slot's occupant before, back when this one goes
  static std::array<ParameterObject*, PARAMETER_SLOTS> list_;
};
