#pragma once
// The codec that makes a parameter value safe inside topic markup, parameter
// lists and the editor's `vr` attributes. Script parameter headers store their
// values with it, and the markup-argument escapes of the text conversions are
// the same routines under other names; it is plain text work, so it lives here,
// below both.
#include <string>
#include <string_view>

// "class=" (any case) becomes "_lass=", then = , CR LF < > " &lt; &gt; become
// %61 %44 %13 %10 %60 %62 %34 %lt; %gt;.
std::string EncodeParamValue(std::string_view value);
std::string DecodeParamValue(std::string_view value);
// As DecodeParamValue, but keeps %13, %10, %lt; and %gt; encoded (one-line displays).
std::string DecodeParamValueInline(std::string_view value);
