// The application's side of the command language: the codes it does not know go to the parameter
// objects; every command's outcome is answered with ACK or NAK (or beeps in menu mode); the save,
// load and bank-reset actions run here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/parameter_object.h"
#include "commands/evaluator.h"
#include "settings/observer.h"

class MenuCmdHandler : public zarn_configuration::UndefinedCommandExecutor {
 public:
  static MenuCmdHandler& getInstance();
  MenuCmdHandler();

  void setLoadSavePropertiesCallback(std::function<bool()> load, std::function<bool()> save);
  bool Execute(char const* token, unsigned length, zarn_configuration::InputStream& in,
               zarn_configuration::OutputStream& out) override;

  // Whether a command line, read as the command language cuts it into tokens, names a host-only
  // command under any of the token shapes this handler takes it from.
  static bool HoldsHostOnlyCommand(std::string const& line);

  bool onHandledCommand();
  bool onUnhandledCommand();
  bool onCommandSucceed();
  bool onCommandExcepted();
  bool onSetDefaultToBank();
  bool onSetDefaultAllBank();
  bool onSaveProperties();
  bool onLoadProperties();

 private:
  bool ExecuteToken(char const* token, unsigned length, zarn_configuration::InputStream& in,
                    zarn_configuration::OutputStream& out);
  bool Offer(std::uint32_t stay, zarn_configuration::InputStream& in, zarn_configuration::OutputStream& out);
  void Respond(char byte);

  zarn_configuration::DelegateObserver handled_, unhandled_, succeed_, excepted_;
  zarn_configuration::DelegateObserver setDefaultToBank_, setDefaultAllBank_, save_, load_;
  // Shared by the channels; only touched under the evaluation lock.
  std::uint32_t pendingCode_ = 0;
  int ownerId_ = -1;
  ParamBytes params_;
  // A pending command a label began or added to: a host's tokens never complete it.
  bool pendingFromLabel_ = false;
  std::function<bool()> loadCallable_;
  std::function<bool()> saveCallable_;
};
