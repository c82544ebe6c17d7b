#pragma once
// The groups of built-in functions of the script library, each registered
// once by InitScriptLibrary (script_library.h).

// Page injection, page options and nested scripts (output_functions.cpp);
// the output natives themselves (Write...) are the engine's.
void RegisterOutputFunctions();
// Component parameters, publication variables, the script array, page ids.
void RegisterParameterFunctions();
// Conditions and the state of the publication.
void RegisterConditionFunctions();
// Texts, numbers and dates.
void RegisterStringFunctions();
// Colours.
void RegisterColourFunctions();
// Pictures, paths and files.
void RegisterFileFunctions();
// The built-ins whose behaviour comes later, registered with their shapes.
void RegisterPendingFunctions();
// The named constants and the host classes.
void RegisterLibraryConstants();
void RegisterLibraryClasses();
