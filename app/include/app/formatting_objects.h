// The formatter's two command groups as parameter objects: the data-edit memories' report ("ED5")
// and the GS1 conversion settings ("X/1" ... "X/Z", whose state is a member of /data/settings).
// Every call into the formatter holds FormattingLock(), so commands never meet a label being
// formatted.
#pragma once

#include "app/parameter_object.h"

class DataWitchCommands : public ParameterObject {
 public:
  DataWitchCommands();
  int ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream& in,
                     zarn_configuration::OutputStream& out) override;
};

class Gs1ConversionCommands : public ParameterObject {
 public:
  Gs1ConversionCommands();
  void Deserialize(rapidjson::Value const& value) override;
  bool Deserialize(rapidjson::Document& document) override;
  void Serialize(rapidjson::Document& document) const override;
  int SetParameter(unsigned code, char const* text, unsigned length, zarn_configuration::InputStream& in,
                   zarn_configuration::OutputStream& out) override;
  int ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream& in,
                     zarn_configuration::OutputStream& out) override;
  void SetDefault() override;
};

// The objects, registered as parameter objects 6 and 7 on first use.
DataWitchCommands& dataWitchCommands();
Gs1ConversionCommands& gs1ConversionCommands();
