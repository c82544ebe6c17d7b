#pragma once
// The exceptions of the script engine.
//
// ECompilerError carries the compiler's messages ("Line:n Syntax error : ...")
// and the virtual machine's own stops ("Invalid opcode", a failing native's
// short name, or the message of an ENativeError). EScriptError is a run-time
// fault of a script (a bad object, a conversion that cannot be made, a
// division by zero). EScriptAbort ends a run from outside the script's logic
// (budget spent, nesting too deep, cancelled): it passes through natives
// unchanged so that a nested run's abort also ends the run that called it.
#include "platform/vcl/sysutils.h"

class ECompilerError : public Exception {
  using Exception::Exception;
};

class EScriptError : public Exception {
  using Exception::Exception;
};

// A value of one kind used where another is needed and no conversion exists.
class EVariantError : public EScriptError {
  using EScriptError::EScriptError;
};

class EScriptAbort : public EScriptError {
  using EScriptError::EScriptError;
};

// A failure inside a built-in whose message already names the built-in
// ("StringToFile : accès refusé hors du projet : x"): the virtual machine stops
// the run with that message instead of the built-in's bare short name.
class ENativeError : public EScriptError {
  using EScriptError::EScriptError;
};
