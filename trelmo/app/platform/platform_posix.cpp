// The POSIX side of the platform layer.
#include "app/platform/platform.h"

#ifndef _WIN32

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace scorvale::platform {

std::string windowsDirectory() { return {}; }

bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child starts with default signal handling and its own session, so
    // it neither inherits our blocked signals nor ends with our terminal.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    // A bare name is looked up in PATH; a path is started as it is.
    const int rc = program.find('/') == std::string::npos
                       ? posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ)
                       : posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        if (error != nullptr) *error = std::strerror(rc);
        return false;
    }
    // Nobody waits for the program, so a thread of its own collects it when
    // it ends and no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

bool openUrl(const std::string& url, std::string* error) {
    if (!isWebAddress(url)) {
        if (error != nullptr) *error = "not a web address";
        return false;
    }
    return startDetached("xdg-open", {url}, error);
}

}  // namespace scorvale::platform

#endif  // !_WIN32
