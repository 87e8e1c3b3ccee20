// The outside-page opener: xdg-open started with an argument vector, reaped off the main thread so
// the frame never waits for the browser.
#include "game/ui/OutsidePage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <string_view>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

extern char** environ;

namespace {
struct LauncherSlot {
    OutsidePage::Launcher launcher;
};

bool AddressChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::strchr("-._~:/?#@%&=+,", c) != nullptr && c != '\0';
}

bool DesktopOpen(const std::string& address) {
    char opener[] = "xdg-open";
    std::string arg = address;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        qe::Log::Error("cannot start xdg-open to open a page");
        return false;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
}  // namespace

bool OutsidePage::IsSafeAddress(const std::string& address) {
    static constexpr std::string_view kScheme = "https://";
    if (address.size() <= kScheme.size() || address.size() > 2048) return false;
    if (address.compare(0, kScheme.size(), kScheme) != 0) return false;
    for (unsigned char c : address)
        if (!AddressChar(c)) return false;
    // A host must follow the scheme: "https:///x" or "https://?" names none.
    unsigned char first = static_cast<unsigned char>(address[kScheme.size()]);
    return std::isalnum(first) != 0;
}

bool OutsidePage::Open(const std::string& address) {
    if (!IsSafeAddress(address)) {
        qe::Log::Error("refused to open an address that is not a plain https: address");
        return false;
    }
    if (qe::Engine* e = qe::Engine::CurrentOrNull())
        if (const Launcher& own = e->State<LauncherSlot>().launcher) return own(address);
    return DesktopOpen(address);
}

void OutsidePage::SetLauncher(Launcher launcher) {
    qe::Engine::Current().State<LauncherSlot>().launcher = std::move(launcher);
}
