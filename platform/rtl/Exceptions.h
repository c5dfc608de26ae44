#pragma once
// The exception classes whose messages reach the host. Messages are UTF-8.
// Each class has its key function in the runtime, so its type information is
// one and the same in the host and in every plug-in.
#include <stdexcept>
#include <string>
#include <utility>

namespace nrw {

class Exception : public std::runtime_error {
public:
  // A NUL byte in the message (a field of a file it quotes) would end what()
  // there: it is kept as a blank, as a page shows a control character.
  explicit Exception(const std::string &message) : std::runtime_error(WithoutNul(message)) {}
  ~Exception() override;
  std::string Message() const { return what(); }

private:
  static std::string WithoutNul(std::string message);
};

#define NRW_EXCEPTION(Name, Base) \
  class Name : public Base {      \
  public:                         \
    using Base::Base;             \
    ~Name() override;             \
  };

NRW_EXCEPTION(EConvertError, Exception)
NRW_EXCEPTION(EVariantError, Exception)
NRW_EXCEPTION(EVariantTypeCastError, EVariantError)
NRW_EXCEPTION(EInvalidCast, Exception)
NRW_EXCEPTION(EDatabaseError, Exception)
// A statement asked of a connection that was never opened.
NRW_EXCEPTION(ENotConnected, EDatabaseError)
// A database file the engine did not find, in this process or on a server.
NRW_EXCEPTION(EDatabaseNotFound, EDatabaseError)
// A database file open in a process whose engine keeps its locks in another
// folder than this process's engine (app/DatabaseFile.h): the message begins
// with the file's path.
NRW_EXCEPTION(EOtherLockFolder, EDatabaseError)
// A folder the embedded engine would trust (its lock folder, its settings)
// that is not this user's own (app/DatabaseFile.h): the message names it.
NRW_EXCEPTION(EEngineFolder, EDatabaseError)
// A commit that went out and whose answer never came (the connection lost
// under it): it may have been made.
NRW_EXCEPTION(ECommitUnknown, EDatabaseError)
// A write that met rows another transaction changed and kept.
class ELockConflict : public EDatabaseError {
public:
  ELockConflict(const std::string &message, bool timedOut) : EDatabaseError(message), timedOut_(timedOut) {}
  ~ELockConflict() override;
  // The transaction holding them was still open when the wait for it ran
  // out (TnDMConexao::SetLockWait); else it committed meanwhile.
  bool TimedOut() const { return timedOut_; }

private:
  bool timedOut_;
};
// A value a statement's parameter cannot take: a text that is no number for
// a numeric one, no date for a date.
NRW_EXCEPTION(EBindError, EDatabaseError)
NRW_EXCEPTION(ERangeError, Exception)

// A parameter's text that did not convert, naming the parameter: the
// conversion's own message, for whoever set the parameter to mend it.
class EParamConvertError : public EConvertError {
public:
  EParamConvertError(std::string param, const std::string &message)
      : EConvertError(message), param_(std::move(param)) {}
  ~EParamConvertError() override;
  const std::string &Param() const { return param_; }

private:
  std::string param_;
};
// The run was stopped from outside (a signal); it ends without a result.
NRW_EXCEPTION(EAbort, Exception)

#undef NRW_EXCEPTION

} // namespace nrw
