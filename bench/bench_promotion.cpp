// What the promotion banner's download costs a frame: the same frame with no download, and with the
// list request held open by a loopback server that sends one byte a second (the request is polled
// every frame for as long as it lasts). The server is the tests' own (tests/support/promote_server.py,
// run with python3 and openssl).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/routine/Timing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AppPromote.h"

extern char** environ;

namespace {

// The server as a child process, ended by closing its stdin.
class TrickleServer {
  public:
    explicit TrickleServer(const std::string& folder) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<std::string> args = {"python3", QUIBO_SOURCE_ASSETS "/../tests/support/promote_server.py",
                                         folder, "trickle"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        std::string line;
        for (int i = 0; i < 100 && pid_ && line.find('\n') == std::string::npos; ++i) {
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
    ~TrickleServer() {
        if (stdin_ >= 0) close(stdin_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = 0;
    int stdin_ = -1;
    int port_ = 0;
};

// A data folder whose configuration names `host` (none when empty), trusting the server's authority.
std::string DataFolder(const std::string& root, const std::string& host) {
    std::filesystem::create_directories(root + "/data/Resources/Config");
    nlohmann::json config = {{"PROMOTE_SERVER_HOST", host}, {"PROMOTE_CA_FILE", root + "/certs/ca.pem"}};
    std::ofstream(root + "/data/Resources/Config/General_Game_Config.json") << config.dump();
    return root + "/data";
}

void MakeBanner() {
    qe::GameObject* canvas = qe::GameObject::Create("CanvasPromote");
    canvas->AddComponent<qe::RectTransform>();
    canvas->AddComponent<qe::Canvas>();
    qe::GameObject* img = qe::GameObject::Create("Img");
    img->transform().SetParent(&canvas->transform(), false);
    img->AddComponent<qe::RectTransform>();
    img->AddComponent<qe::Button>();
    auto* banner = qe::GameObject::Create("AppPromote")->AddComponent<AppPromote>();
    banner->CanvasPromote = canvas;
    banner->Img = img->AddComponent<qe::Image>();
    banner->LoadConfigFromServer = true;
    banner->AutoShowAppPromote = true;
    banner->listTimeoutSeconds = 3600.0;  // held open for the whole measurement
}

void RunFrames(benchmark::State& state, bool withServer) {
    qe::Log::SetDebugEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "quibo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/certs");
    std::unique_ptr<TrickleServer> server;
    std::string host;
    if (withServer) {
        server = std::make_unique<TrickleServer>(root + "/certs");
        if (server->port() <= 0) {
            state.SkipWithError("the loopback server did not start (python3 and openssl are needed)");
            return;
        }
        host = "127.0.0.1:" + std::to_string(server->port());
    }
    {
        qe::EngineOptions options;
        options.dataDir = DataFolder(root, host);
        options.prefsDir = root + "/prefs";
        qe::Engine engine(options);
        MakeBanner();
        engine.Tick(1.0 / 60);
        for (auto _ : state) engine.Tick(1.0 / 60);
        state.counters["downloads"] =
            static_cast<double>(qe::Timing::CountCoroutines(AppPromote::ROUTINE_TAG));
    }
    server.reset();
    std::filesystem::remove_all(root);
}

void BM_FrameWithoutDownload(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_FrameWithoutDownload)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTrickledDownloadInFlight(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrameWithTrickledDownloadInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
