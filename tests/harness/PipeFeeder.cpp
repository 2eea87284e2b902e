// SPDX-License-Identifier: BSD-2-Clause
#include "tests/harness/PipeFeeder.h"

#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace d88test {

PipeFeeder::PipeFeeder(const Bytes& bytes) : m_path(m_dir / "pipe.d88"), m_bytes(bytes)
{
    // A reader that stops early must not kill the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    if (mkfifo(m_path.c_str(), 0600) != 0) {
        std::perror("mkfifo");
        std::abort();
    }
    m_thread = std::thread([this] { Feed(); });
}

PipeFeeder::~PipeFeeder()
{
    m_stop = true;
    m_thread.join();
}

void PipeFeeder::Feed()
{
    // Opening for writing without blocking fails with ENXIO until a reader
    // has the pipe open; polling lets the destructor end the wait.
    int fd = -1;
    while (fd < 0) {
        fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) {
            if (errno != ENXIO || m_stop) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size_t done = 0;
    while (done < m_bytes.size()) {
        const ssize_t count = write(fd, m_bytes.data() + done, m_bytes.size() - done);
        if (count <= 0) {
            break;  // the reader has gone
        }
        done += static_cast<size_t>(count);
    }
    close(fd);
}

}  // namespace d88test

#endif
