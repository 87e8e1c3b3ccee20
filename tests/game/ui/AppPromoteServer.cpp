// The server runs as a child process; closing its stdin ends it, so a test that crashes leaves no
// server behind either.
#include "AppPromoteServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace qe::test {
namespace {

// One folder of certificates for the whole test program, removed when it ends.
struct CertFolder {
    std::string path;
    CertFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quibo-promote-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~CertFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

const std::string& Folder() {
    static CertFolder folder;
    return folder.path;
}

}  // namespace

AppPromoteServer::AppPromoteServer(const std::string& scenario, const std::string& cert) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<std::string> args = {QUIBO_PYTHON, QUIBO_PROMOTE_SERVER, Folder(), scenario, "--cert", cert};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    if (failed != 0) {
        pid_ = 0;
        close(out[0]);
        return;
    }
    // The first line is the port; making the certificates the first time takes a fraction of a second.
    std::string line;
    for (int waited = 0; waited < 100 && line.find('\n') == std::string::npos; ++waited) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[64];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    port_ = std::atoi(line.c_str());
}

AppPromoteServer::~AppPromoteServer() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string AppPromoteServer::host() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string AppPromoteServer::CaFile() {
    return Folder() + "/ca.pem";
}

std::vector<std::string> AppPromoteServer::Requests() const {
    std::vector<std::string> paths;
    std::ifstream in(Folder() + "/requests-" + std::to_string(port_) + ".log");
    for (std::string line; std::getline(in, line);) paths.push_back(line);
    return paths;
}

}  // namespace qe::test
