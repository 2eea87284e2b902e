// SPDX-License-Identifier: BSD-2-Clause
// A named pipe in a scratch directory that a thread fills with given bytes
// once a reader opens it: an image that can be read but not sought in.
#ifndef TESTS_HARNESS_PIPEFEEDER_H
#define TESTS_HARNESS_PIPEFEEDER_H

#ifndef _WIN32

#include <atomic>
#include <string>
#include <thread>

#include "tests/harness/TestFiles.h"

namespace d88test {

class PipeFeeder {
public:
    explicit PipeFeeder(const Bytes& bytes);
    // Stops waiting for a reader if none came, and waits for the thread.
    ~PipeFeeder();
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

    std::string Path() const { return m_path.string(); }

private:
    void Feed();

    ScratchDir m_dir;
    fs::path m_path;
    Bytes m_bytes;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace d88test

#endif

#endif  // TESTS_HARNESS_PIPEFEEDER_H
