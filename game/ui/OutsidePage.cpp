// The one door from the game to a page outside it. Addresses come from a downloaded list, so they
// are checked character by character before anything sees them.
#include "game/ui/OutsidePage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

// POSIX leaves this declaration to the program; it hands the game's own environment on to the
// opener.
extern char** environ;

namespace {

// Kept in the engine's state; an empty launcher means the desktop's opener is used.
struct OpenerState {
    OutsidePage::Launcher launcher;
};

bool HostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool PathChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its list, so a zero byte has to be ruled out
    // separately.
    return std::strchr("-._~/?#=&%+,:@", c) != nullptr && c != '\0';
}

// Openers already started, collected once they end so none is left a zombie.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapChildren() {
    auto& children = Children();
    // With WNOHANG, waitpid returns 0 only while the child still runs. An ended child gives its
    // pid and an unknown one -1, and both leave the list.
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool OutsidePage::IsSafeAddress(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() > 2048 || url.substr(0, scheme.size()) != scheme) return false;
    std::string_view rest = url.substr(scheme.size());
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // Without a colon the whole authority is the host, and the port check below is skipped. A user
    // name before an "@" fails, since "@" is not a host character.
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty() || host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!HostChar(c)) return false;
    if (host.size() < authority.size()) {
        // The 1 steps over the colon, so "shop.example:" leaves an empty port and is refused.
        std::string_view port = authority.substr(host.size() + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
    }
    if (end == std::string_view::npos) return true;
    for (char c : rest.substr(end))
        if (!PathChar(c)) return false;
    return true;
}

bool OutsidePage::Open(const std::string& url) {
    if (!IsSafeAddress(url)) {
        qe::Log::Warning("not opening a store page whose address is not a plain https address");
        return false;
    }
    qe::Engine* engine = qe::Engine::CurrentOrNull();
    // Without a running engine there is no launcher to look up, and the desktop's opener is used.
    Launcher* launcher = engine ? &engine->State<OpenerState>().launcher : nullptr;
    if (launcher && *launcher) return (*launcher)(url);
    return OpenWithDesktop(url);
}

void OutsidePage::SetLauncher(Launcher launcher) {
    qe::Engine::Current().State<OpenerState>().launcher = std::move(launcher);
}

bool OutsidePage::OpenWithDesktop(const std::string& url) {
    // Collecting ended openers at each new start keeps the list short without ever waiting for
    // one.
    ReapChildren();
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument vector needs writable strings, hence the local copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. Success means the opener started, not that
    // a page appeared.
    int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        qe::Log::Warning(std::string("cannot start xdg-open to open a store page: ") + std::strerror(failed));
        return false;
    }
    Children().push_back(pid);
    return true;
}
