// Opening a D88 file, indexing its disk images and selecting one of them.
#include "d88/D88File.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

using d88::ReadLE32;

namespace {

#ifdef _WIN32

// Opens `path` for reading. A path in UTF-8, as the tool takes its command
// line, is opened through the system's wide calls, which know every name
// that Windows can hold, and past the old length limit of 260 characters
// as an absolute path marked as long. Any other path is one in the ANSI
// code page and is opened as it is.
std::FILE* OpenForReading(const char* path)
{
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) {
        return std::fopen(path, "rb");
    }
    wchar_t* const wide = static_cast<wchar_t*>(std::malloc(static_cast<size_t>(length) * sizeof(wchar_t)));
    if (wide == nullptr) {
        return std::fopen(path, "rb");
    }
    (void)MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, length);
    std::FILE* file = nullptr;
    const DWORD full = length >= MAX_PATH ? GetFullPathNameW(wide, 0, nullptr, nullptr) : 0;
    wchar_t* const marked = full > 0 ? static_cast<wchar_t*>(std::malloc((full + 4) * sizeof(wchar_t))) : nullptr;
    if (marked != nullptr && wcsncmp(wide, L"\\\\", 2) != 0) {
        std::memcpy(marked, L"\\\\?\\", 4 * sizeof(wchar_t));
        if (GetFullPathNameW(wide, full, marked + 4, nullptr) > 0) {
            file = _wfopen(marked, L"rb");
        }
    }
    if (file == nullptr) {
        file = _wfopen(wide, L"rb");
    }
    std::free(marked);
    std::free(wide);
    return file;
}

#else

std::FILE* OpenForReading(const char* path) { return std::fopen(path, "rb"); }

#endif

}  // namespace

D88File::D88File()
    : m_file(nullptr),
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
      m_readError(0),
      m_stoppedAtAddressLimit(false),
      m_streamPosition(-1)
{
    // m_streamBuffer is the stream's to fill and m_scanBlock each scan's,
    // and neither needs a value; leaving them alone keeps their pages
    // untouched until a file is read.
}

D88File::~D88File()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

void D88File::ResetToNew()
{
    if (m_file != nullptr) {
        std::fclose(m_file);  // the stream is given up whatever closing says
        m_file = nullptr;
    }
    m_curDisk = -1;
    m_diskCount = 0;
    std::memset(m_diskOffset, 0, sizeof m_diskOffset);
    m_diskSize = 0;
    m_curOffset = 0;
    std::memset(m_trackOffset, 0, sizeof m_trackOffset);
    m_mediaType = -1;
    std::memset(m_diskName, 0, sizeof m_diskName);
    m_readError = 0;
    m_stoppedAtAddressLimit = false;
    m_streamPosition = -1;
}

bool D88File::Open(const char* path)
{
    if (path == nullptr) {
        // Closing keeps the last selection's header data, so that the name
        // of the disk read last can still be asked for; nothing can be read
        // from it without a new Open and SelectDisk.
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
        m_file = nullptr;
        m_streamPosition = -1;
        m_diskCount = 0;
        m_curDisk = -1;
        m_mediaType = -1;
        m_readError = 0;
        m_stoppedAtAddressLimit = false;
        return true;
    }

    // Whatever an earlier file left (stream, index, track table) must not be
    // applied to this one, so every Open with a path starts from scratch.
    ResetToNew();
    errno = 0;
    m_file = OpenForReading(path);
    if (m_file == nullptr) {
        // Missing, unreadable: the object stays closed, and says why.
        m_readError = errno != 0 ? errno : EIO;
        return false;
    }
    // Before any read, as the C library requires. Should it refuse, the
    // stream keeps a buffer of its own, which only costs more reads.
    (void)std::setvbuf(m_file, m_streamBuffer, _IOFBF, STREAM_BUFFER_SIZE);

    // The images lie back to back: each one's disk size leads to the next.
    // The walk ends at the first header that cannot be read whole.
    uint8_t header[D88_HEADER_SIZE];
    int32_t position = 0;
    while (m_diskCount < D88_MAX_DISKS) {
        m_diskOffset[m_diskCount] = position;
        // A seek that fails (the file is a pipe, say) is noted as a read
        // error and ends the index like the end of the file.
        if (!SeekTo(position)) {
            break;
        }
        if (!ReadExactly(header, D88_HEADER_SIZE)) {
            // A read error on the very first header, as opposed to the file
            // simply ending, means that the path names no readable file (a
            // directory, say): that is a file that cannot be opened.
            if (m_diskCount == 0 && m_readError != 0) {
                const int error = m_readError;
                ResetToNew();
                m_readError = error;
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
    if (m_file == nullptr) {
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
    if (!SeekTo(m_diskOffset[index]) || !ReadExactly(header, D88_HEADER_SIZE)) {
        return false;
    }

    m_curOffset = m_diskOffset[index];
    for (int32_t track = 0; track < D88_MAX_TRACKS; ++track) {
        m_trackOffset[track] =
            ReadLE32(header + D88_TRACK_TABLE_OFFSET + track * D88_TRACK_ENTRY_SIZE);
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
