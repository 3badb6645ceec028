// What the desktop program needs from the operating system beyond Qt:
// the Windows directory, starting another program without waiting for it,
// and opening a web address in the user's browser. No Qt here.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace scorvale::platform {

// The Windows directory (UTF-8, as every path of the program), with one backslash
// after it (C:\WINDOWS\); empty on other systems or when it is not known.
std::string windowsDirectory();

// Starts program with args in a normal, focused window and does not wait for
// it. The arguments reach the program exactly as given, blanks and quotes
// included. On failure returns false and puts the system's reason in *error.
bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error);

// Opens an http or https address in the default browser. Anything else is
// refused, so that a text that names a file or another program never runs it.
bool openUrl(const std::string& url, std::string* error);

// The uninstaller and its arguments: windowsDir + "Scorvale.exe" with the
// single argument "uninstall".
std::pair<std::string, std::vector<std::string>> uninstallerCommand(const std::string& windowsDir);

// The command line CreateProcess is given: the program in quotes, then each
// argument quoted so that the C run-time's parser gives it back unchanged.
std::string windowsCommandLine(const std::string& program, const std::vector<std::string>& args);

// Whether url is an http or https address that may be handed to a browser.
bool isWebAddress(const std::string& url);

}  // namespace scorvale::platform
