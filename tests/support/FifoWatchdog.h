// Frees a test's call stuck opening or reading a FIFO, so a regression fails that test instead of
// hanging the whole suite.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace qe::test {

// Opens the other end of `fifo` if the guarded call is still running after a few seconds.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::string fifo)
        : thread_([this, fifo = std::move(fifo)] {
              for (int i = 0; i < 300 && !done_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (done_) return;
              blocked_ = true;
              int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    // True when the guarded call had to be freed.
    bool Finish() {
        done_ = true;
        thread_.join();
        return blocked_;
    }

  private:
    std::atomic<bool> done_{false}, blocked_{false};
    std::thread thread_;
};

}  // namespace qe::test
