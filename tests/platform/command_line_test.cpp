// The command line handed to CreateProcess: each argument must come back
// unchanged from the C run-time's parser, whatever blanks, quotes and
// backslashes it holds.
#include <gtest/gtest.h>

#include "app/platform/platform.h"

namespace scorvale::platform {
namespace {

TEST(WindowsCommandLine, QuotesWhatTheParserWouldSplitOrStrip) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, R"("C:\WINDOWS\Scorvale.exe")"},
        {{"uninstall"}, R"("C:\WINDOWS\Scorvale.exe" uninstall)"},
        {{""}, R"("C:\WINDOWS\Scorvale.exe" "")"},
        {{"two words"}, R"("C:\WINDOWS\Scorvale.exe" "two words")"},
        {{"tab\there"}, "\"C:\\WINDOWS\\Scorvale.exe\" \"tab\there\""},
        {{R"(say "hi")"}, R"("C:\WINDOWS\Scorvale.exe" "say \"hi\"")"},
        // Backslashes are literal unless a quote follows them.
        {{R"(C:\TRELMO\)"}, R"("C:\WINDOWS\Scorvale.exe" C:\TRELMO\)"},
        {{R"(C:\My Files\)"}, R"("C:\WINDOWS\Scorvale.exe" "C:\My Files\\")"},
        {{R"(a\"b)"}, R"("C:\WINDOWS\Scorvale.exe" "a\\\"b")"},
        {{R"(\\server\share)"}, R"("C:\WINDOWS\Scorvale.exe" \\server\share)"},
        {{"a", "b c", "d"}, R"("C:\WINDOWS\Scorvale.exe" a "b c" d)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(windowsCommandLine("C:\\WINDOWS\\Scorvale.exe", c.args), c.expected);
    }
}

TEST(UninstallerCommand, IsTheWindowsDirectorysScorvaleWithTheArgumentUninstall) {
    const auto [program, args] = uninstallerCommand("C:\\WINDOWS\\");
    EXPECT_EQ(program, "C:\\WINDOWS\\Scorvale.exe");
    EXPECT_EQ(args, std::vector<std::string>{"uninstall"});
    // The path goes to CreateProcess in quotes, so a blank in it is harmless.
    EXPECT_EQ(windowsCommandLine(uninstallerCommand("C:\\Win Dir\\").first, {"uninstall"}),
              "\"C:\\Win Dir\\Scorvale.exe\" uninstall");
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesAreOpened) {
    for (const char* url : {"https://www.scorvale.example/", "http://example.org", "HTTPS://Example.org/a?b=1&c=%20"}) {
        EXPECT_TRUE(isWebAddress(url)) << url;
    }
    for (const char* url : {"", "https://", "http:/x", "www.example.org", "file:///C:/windows/win.ini",
                            "C:\\WINDOWS\\notepad.exe", "/usr/bin/xterm", "mailto:a@b.c", "javascript:alert(1)",
                            "https://a b", "https://a\"b", "https://a\nb", "-https://a", "--help"}) {
        EXPECT_FALSE(isWebAddress(url)) << url;
    }
}

}  // namespace
}  // namespace scorvale::platform
