#pragma once
// The exceptions of the script engine.
//
// ECompilerError carries the compiler's messages ("Line:n Syntax error : ...")
// and the virtual machine's own stops ("Invalid opcode", a failing native's
// short name). EScriptError is a run-time fault of a script (a bad object, a
// conversion that cannot be made, a division by zero). EScriptAbort ends a run
// from outside the script's logic (budget spent, nesting too deep, cancelled):
// it passes through natives unchanged so that a nested run's abort also ends
// the run that called it.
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
