/*
 * Offers command codes to the parameter objects registered in a table of slots, and moves their
 * state to and from one JSON text. Each constructor enters its object under an identifier;
 * ParseAll walks the slots in ascending order and reports the one that took the command, an id
 * SetParameterAll can look up again. Serialization gathers the objects' JSON under their names,
 * and the storage functions keep that text in the settings file.
 */
#include "app/parameter_object.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/channels.h"
#include "app/storage.h"

std::array<ParameterObject*, PARAMETER_SLOTS> ParameterObject::list_{};

// Codes that ParseAll refuses while label rights are in force, before an object sees them.
bool HostOnlyCommand(std::uint32_t code) {
  switch (code) {
    case 0xFFFFFFFFu:  // model programming, the "}" token with 16 bytes
    case CommandCode("FEL"):
    case CommandCode("ZW"):
    case CommandCode("Q-K"):
    case CommandCode("EH1"):
    case CommandCode("EH2"):
    case CommandCode("EH3"):
    case CommandCode("F3C"):
    case CommandCode("F3D"):
    case CommandCode("F3G"):
    case CommandCode("F3I"):
    case CommandCode("SS:"):
      return true;
    default:
      return false;
  }
}

bool JSONBase::InitDocument(std::string const& text, rapidjson::Document& document) {
  if (text.empty()) return false;
  document.Parse(text.data(), text.size());
  return !document.HasParseError();
}

// A second object with the same identifier takes over the slot and remembers the first in
// previous_. An identifier out of range leaves the object unregistered, so no command reaches it
// through the table.
ParameterObject::ParameterObject(ParameterIdentifier identifier, std::string name)
    : JSONBase(std::move(name)), identifier_(identifier) {
  if (identifier >= 0 && identifier < PARAMETER_SLOTS) {
    previous_ = list_[identifier];
    list_[identifier] = this;
  }
}

// Only the object now in the slot hands it back, so objects sharing an identifier must be
// destroyed in reverse order of construction.
ParameterObject::~ParameterObject() {
  if (identifier_ >= 0 && identifier_ < PARAMETER_SLOTS && list_[identifier_] == this) {
    list_[identifier_] = previous_;
  }
}

ParameterObject* ParameterObject::Registered(int id) {
  return id >= 0 && id < PARAMETER_SLOTS ? list_[id] : nullptr;
}

// The table ends at code 0, and the first entry with a matching code decides. Parameters count in
// pairs of bytes: "Q1Q2" is 4 bytes, so 2 pairs, and an odd last byte is not counted.
int ParameterObject::Parse(unsigned code, ParamBytes const& params, zarn_configuration::InputStream& in,
                           zarn_configuration::OutputStream& out) {
  if (commandTable_ == nullptr) return NOT_KNOWN;
  for (MenuCommandItem const* item = commandTable_; item->code != 0; ++item) {
    if (item->code != code) continue;
    std::size_t const pairs = params.size() / 2;
    if (pairs < item->minParams || pairs > item->maxParams) return COLLECTING;
    return ExecuteCommand(code, params, in, out);
  }
  return NOT_KNOWN;
}

int ParameterObject::SetParameter(unsigned, char const*, unsigned, zarn_configuration::InputStream&,
                                  zarn_configuration::OutputStream&) {
  return -1;
}

int ParameterObject::ExecuteCommand(unsigned, ParamBytes, zarn_configuration::InputStream&,
                                    zarn_configuration::OutputStream&) {
  return NOT_KNOWN;
}

int ParameterObject::ParseAll(unsigned code, ParamBytes const& params, zarn_configuration::InputStream& in,
                              zarn_configuration::OutputStream& out, int& id) {
  if (HostOnlyCommand(code) && LabelRights()) return NOT_HANDLED;
  int answer = NOT_KNOWN;
  // The search ends at the first COLLECTING or HANDLED, and only then is id written.
  for (int i = 0; i < PARAMETER_SLOTS; ++i) {
    if (list_[i] == nullptr) continue;
    answer = list_[i]->Parse(code, params, in, out);
    if (answer == COLLECTING || answer == HANDLED) {
      id = i;
      return answer;
    }
  }
  return answer;
}

int ParameterObject::SetParameterAll(int id, unsigned code, char const* text, unsigned length,
                                     zarn_configuration::InputStream& in, zarn_configuration::OutputStream& out) {
  ParameterObject* object = Registered(id);
  return object == nullptr ? -1 : object->SetParameter(code, text, length, in, out);
}

void ParameterObject::SetDefaults() {
  for (ParameterObject* object : list_) {
    if (object != nullptr) object->SetDefault();
  }
}

// Reads up to n digits and skips each 'Q': "Q1Q2" with n = 2 goes 1, then 1 * 10 + 2 = 12. Other
// bytes are not checked, so callers must pass digits.
int ParameterObject::getQValue(ParamBytes const& params, int n) {
  int value = 0;
  int taken = 0;
  for (unsigned char byte : params) {
    if (taken >= n) break;
    if (byte == 'Q') continue;
    value = value * 10 + (byte - '0');
    ++taken;
  }
  return value;
}

void ParameterObject::SerializeToString(std::string& text) {
  text.clear();
  rapidjson::Document root(rapidjson::kObjectType);
  for (ParameterObject* object : list_) {
    if (object == nullptr) continue;
    rapidjson::Document member(&root.GetAllocator());
    object->Serialize(member);
    if (!member.IsObject() || member.MemberCount() == 0) continue;
    rapidjson::Value key(object->name().c_str(), root.GetAllocator());
    rapidjson::Value value(member, root.GetAllocator());
    root.AddMember(key, value, root.GetAllocator());
  }
  // With nothing to store the text stays empty instead of "{}", and InitDocument rejects empty
  // text on the way back.
  if (root.MemberCount() == 0) return;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  root.Accept(writer);
  text.assign(buffer.GetString(), buffer.GetSize());
}

bool ParameterObject::DeserializeFromString(std::string const& text) {
  rapidjson::Document document;
  if (!InitDocument(text, document)) return false;
  for (ParameterObject* object : list_) {
    if (object != nullptr) object->Deserialize(document);
  }
  return true;
}

bool ParameterObject::SerializeToStorage() {
  std::string text;
  SerializeToString(text);
  std::string current;
  Storage::ReadUpToFF(Storage::kSettings, current);
  // Unchanged settings are not written again.
  if (text == current) return true;
  return Storage::WriteAtomically(Storage::kSettings, text);
}

bool ParameterObject::DeserializeFromStorage() {
  std::string text;
  Storage::ReadUpToFF(Storage::kSettings, text);
  return DeserializeFromString(text);
}
