// SPDX-License-Identifier: BSD-2-Clause
// Opening a D88 file, indexing its disk images and selecting one of them.
#include "d88/D88File.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "D88Stream.h"
#include "ReaderMemory.h"

using d88::ReadLE32;

// What the header promises: an object that fits any stack.
static_assert(sizeof(D88File) < 4096, "a D88File is small enough for any stack");

D88File::D88File()
    : m_stream(nullptr),
      m_scanBlock(nullptr),
      m_allocationError(0),
      m_curDisk(-1),
      m_diskCount(0),
      m_firstSector(1),
      m_lastSector(16),
      m_diskOffset(),
      m_diskSize(0),
      m_curOffset(0),
      m_trackOffset(),
      m_mediaType(-1),
      m_diskName(),
      m_stoppedAtAddressLimit(false),
      m_lastMiss(Miss::NONE)
{
}

D88File::~D88File() { FreeBuffers(); }

void D88File::FreeBuffers()
{
    if (m_stream != nullptr) {
        m_stream->~D88Stream();  // which closes the file
        std::free(m_stream);
        m_stream = nullptr;
    }
    std::free(m_scanBlock);
    m_scanBlock = nullptr;
}

bool D88File::IsOpen() const { return m_stream != nullptr && m_stream->IsOpen(); }

int D88File::GetReadError() const { return m_stream != nullptr ? m_stream->FirstError() : m_allocationError; }

int D88File::GetFileDescriptor() const { return m_stream != nullptr ? m_stream->Descriptor() : -1; }

bool D88File::HaveBuffers()
{
    if (m_stream != nullptr) {
        return true;
    }
    // From the C library's heap rather than through operator new, which
    // would tie every program that reads to the C++ runtime library. The
    // scan block is each scan's to fill and is left without a value, as is
    // the stream's buffer: their pages stay untouched until a file is read.
    void* const stream = d88::AllocateBuffer(sizeof(d88::D88Stream));
    m_scanBlock = stream != nullptr ? static_cast<uint8_t*>(d88::AllocateBuffer(d88::SCAN_BLOCK_SIZE)) : nullptr;
    if (m_scanBlock == nullptr) {
        std::free(stream);
        return false;
    }
    m_stream = ::new (stream) d88::D88Stream();
    return true;
}

void D88File::ResetToNew()
{
    if (m_stream != nullptr) {
        m_stream->Close();  // the stream is given up whatever closing says
        m_stream->ForgetError();
    }
    m_allocationError = 0;
    m_curDisk = -1;
    m_diskCount = 0;
    std::memset(m_diskOffset, 0, sizeof m_diskOffset);
    m_diskSize = 0;
    m_curOffset = 0;
    std::memset(m_trackOffset, 0, sizeof m_trackOffset);
    m_mediaType = -1;
    std::memset(m_diskName, 0, sizeof m_diskName);
    m_stoppedAtAddressLimit = false;
    m_lastMiss = Miss::NONE;
}

bool D88File::Open(const char* path)
{
    if (path == nullptr) {
        // Closing keeps the last selection's header data, so that the name
        // of the disk read last can still be asked for; nothing can be read
        // from it without a new Open and SelectDisk.
        if (m_stream != nullptr) {
            m_stream->Close();
            m_stream->ForgetError();
        }
        m_allocationError = 0;
        m_diskCount = 0;
        m_curDisk = -1;
        m_mediaType = -1;
        m_stoppedAtAddressLimit = false;
        m_lastMiss = Miss::NONE;
        return true;
    }

    // Whatever an earlier file left (stream, index, track table) must not be
    // applied to this one, so every Open with a path starts from scratch.
    ResetToNew();
    // Without its buffers the object cannot read, which is told like any
    // other read error of an Open, the system's reason for it.
    if (!HaveBuffers()) {
        m_allocationError = ENOMEM;
        return false;
    }
    if (!m_stream->Open(path)) {
        return false;  // missing, unreadable: the stream keeps the reason
    }

    // The images lie back to back: each one's disk size leads to the next.
    // The walk ends at the first header that cannot be read whole.
    uint8_t header[D88_HEADER_SIZE];
    int32_t position = 0;
    while (m_diskCount < D88_MAX_DISKS) {
        m_diskOffset[m_diskCount] = position;
        // A seek that fails (the file is a pipe, say) is noted as a read
        // error and ends the index like the end of the file.
        if (!m_stream->SeekTo(position)) {
            break;
        }
        if (!m_stream->ReadExactly(header, D88_HEADER_SIZE)) {
            // A read error on the very first header, as opposed to the file
            // simply ending, means that the path names no readable file (a
            // directory, say): that is a file that cannot be opened. The
            // stream is closed and keeps the reason; nothing is indexed.
            if (m_diskCount == 0 && m_stream->FirstError() != 0) {
                m_stream->Close();
                m_diskOffset[0] = 0;
                return false;
            }
            break;
        }
        ++m_diskCount;
        // A disk size of 2^31 or more is negative here and leads nowhere, and
        // a sum past INT32_MAX is no file position this reader can hold: both
        // are treated as the end of the file. The sum is formed in 64 bits,
        // where it cannot overflow.
        const int32_t diskSize = ReadLE32(header + D88_DISK_SIZE_OFFSET);
        const int64_t next = static_cast<int64_t>(position) + diskSize;
        if (diskSize < 0 || next > INT32_MAX) {
            break;
        }
        position = static_cast<int32_t>(next);
    }
    return true;
}

bool D88File::SelectDisk(int32_t index)
{
    // A closed object has nothing to select, and keeps what it holds.
    if (!IsOpen()) {
        return false;
    }

    m_curOffset = -1;
    m_curDisk = -1;
    m_mediaType = -1;
    m_diskSize = 0;
    m_diskName[0] = '\0';
    // The track table is left as it is: with the disk size at 0, no track
    // with a positive offset passes the track guard, so none of it is used.

    // Only an indexed disk has a known start.
    if (index < 0 || index >= m_diskCount) {
        return false;
    }
    uint8_t header[D88_HEADER_SIZE];
    // The header was read whole when the file was indexed, so only a read
    // error (noted by the stream operations) or a file that shrank since
    // can stop it now.
    if (!m_stream->SeekTo(m_diskOffset[index]) || !m_stream->ReadExactly(header, D88_HEADER_SIZE)) {
        return false;
    }

    m_curOffset = m_diskOffset[index];
    for (int32_t track = 0; track < D88_MAX_TRACKS; ++track) {
        m_trackOffset[track] =
            ReadLE32(header + D88_TRACK_TABLE_OFFSET + static_cast<ptrdiff_t>(track) * D88_TRACK_ENTRY_SIZE);
    }
    m_mediaType = header[D88_MEDIA_TYPE_OFFSET];
    m_diskSize = ReadLE32(header + D88_DISK_SIZE_OFFSET);

    // The name field holds at most 16 bytes; it ends at its first zero byte.
    // The 17th element of m_diskName is never written and stays zero.
    const uint8_t* name = header + D88_DISK_NAME_OFFSET;
    int32_t length = 0;
    while (length < D88_DISK_NAME_LENGTH && name[length] != 0) {
        ++length;
    }
    std::memcpy(m_diskName, name, static_cast<size_t>(length));
    std::memset(m_diskName + length, 0, static_cast<size_t>(D88_DISK_NAME_LENGTH - length));

    m_curDisk = index;
    return true;
}

void D88File::SetSectorRange(int32_t first, int32_t last)
{
    m_firstSector = first;
    m_lastSector = last;
}
