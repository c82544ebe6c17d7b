#pragma once
// Running external programs and keeping the window alive during long work.
#include <cstdint>
#include <string>

// What long work reports as it goes. The base and the engine never run the
// event loop themselves: the user interface installs a progress whose Step
// handles the waiting events, so that the window stays usable. A folder listing tells each entry it found to Listed, which never
// handles events: a click must not re-enter the program in the middle of a
// listing. The default does nothing.
class TWorkProgress {
 public:
  virtual ~TWorkProgress() = default;
  virtual void Step() {}
  virtual void Listed(const std::string& entry) {}
};
TWorkProgress& WorkProgress();
// Installs the progress (nullptr puts the default back); not owned.
void SetWorkProgress(TWorkProgress* progress);

// Long loops call it between steps: a step of the installed work progress.
void ProcessPendingMessages();

// Runs the command line (the program and its arguments, split as a shell
// would split words and quotes, but without a shell) and waits for its end;
// every window, timer and command stays live meanwhile, and the wait costs no
// processor time. 0 when the program ran to its end; 2 at once when the
// program does not exist; 5 when it cannot be started; 1223 when the
// application was asked to quit during the wait (the program is ended, the
// quit goes on to the main loop, which shuts down the normal way).
// `exitStatus` receives the program's own exit code (-1 when it did not run
// to a normal end): callers report a non-zero one. The show mode of the
// program's window is a Windows notion and is ignored here.
int RunAndWait(const std::string& commandLine, std::uint16_t showMode, int* exitStatus = nullptr);

// Ends the running processes that this program started whose executable has
// the name given (letter case ignored; the file name of the executable, or
// the program text it was started with). Others' processes are never ended.
// Non-zero when the last termination attempted succeeded, 0 when none was
// attempted or it failed.
int KillProcessByName(const std::string& executableName);

// Opens the image in the user's external editor without waiting: the program
// of "SHG" (for a ".shg" image) or "BMP" in section "CONFIG" of the
// application INI, at most 256 characters; when none is set, or the value is
// the Windows default ("ZIDE.EXE", "PBRUSH.EXE"), the desktop's opener for the
// file. Nothing is reported when nothing could be started.
void EditImageExternally(const std::string& imagePath);

// Opens the picture of an image element of topic markup ("<<BMP(C,file)>>")
// in the external editor.
// Stand-in: takes the file field (the second) as written, else from the work
// folder's "IMAGES.VRN"; the full decoding of a picture's parameters (the
// project's picture folders, linked projects) belongs to the object decoders.
void EditMarkupImage(const std::string& element);
