// SPDX-License-Identifier: BSD-2-Clause
// D88File: read access to one D88 floppy-disk image file.
//
// The object owns the file's stream, an index of where each disk image in the
// file starts, the header of the one selected disk image and the sector
// numbering of a track. Every byte of the file may be hostile: no operation
// reads outside its own buffers or the caller's, whatever the file holds, and
// no operation prints anything; results alone report what happened.
//
// The object itself is small, about 1 KiB, and may live anywhere, on the
// stack of a small thread too. The two 64 KiB buffers that reading needs,
// the stream's and the block of a track's scan, are taken from the heap at
// the first Open with a path and kept until the object goes, so that no
// operation needs much stack and opening again costs no allocation.
#ifndef D88_D88FILE_H
#define D88_D88FILE_H

#include <cstdint>

#include "d88/D88Layout.h"
#include "d88/D88Version.h"

namespace d88 {
class D88Stream;  // the reader's own, which it does not install
}

class D88File {
public:
    D88File();
    ~D88File();

    D88File(const D88File&) = delete;
    D88File& operator=(const D88File&) = delete;

    // Opens `path` for reading and indexes the disk images in it. True when
    // the file was opened, whether or not it holds a disk image: Open
    // succeeds for an empty file or one that holds no disk image at all,
    // and GetDiskCount then gives 0, so that SelectDisk fails. When false,
    // GetReadError tells the system's reason, or ENOMEM when the buffers
    // could not be had. Opening on an
    // object that has already been used starts afresh: any open stream is
    // closed and the index and selection are cleared; the sector range stays.
    // A null `path` closes the object and returns true.
    bool Open(const char* path);

    // Loads the header of disk image `index` for the reads that follow. On
    // failure no disk is selected and no sector can be read.
    bool SelectDisk(int32_t index);

    // The sector numbers R of the first and the last sector of every track,
    // which sector runs step through. New objects use 1 and 16.
    void SetSectorRange(int32_t first, int32_t last);

    int32_t GetDiskCount() const { return m_diskCount; }
    int32_t GetCurrentDisk() const { return m_curDisk; }
    // The selected disk's name: at most 16 bytes, zero-terminated, held by
    // the object and rewritten by every SelectDisk on an open object.
    const char* GetDiskName() const { return m_diskName; }
    // The selected disk's media type byte (0 to 255), or -1 when none.
    int32_t GetMediaType() const { return m_mediaType; }

    // The errno of the first read or seek of the file that failed with an
    // error since Open, as opposed to one that met the end of the file; 0
    // when there has been none. Only reads of bytes that an operation needs
    // count: a block read further ahead that fails is no error, and the scan
    // then reads just what it needs. Interrupted calls are made again and
    // never count. Reads that fail deliver nothing, so the results of the
    // operations stay as they are; this tells the caller that the fault was
    // the medium or the kind of file, not the image. After an Open that
    // failed, the errno of the call that failed: the file is missing,
    // cannot be read, or is a directory; ENOMEM when the buffers could not
    // be had.
    int GetReadError() const;
    // True when the last ReadSector or ReadTrackIds stopped short because a
    // byte that it needed lies past file position 2^31 - 1, the last that
    // this reader addresses, and the file does hold that byte. After
    // ReadSectors it tells about the sector at which the run stopped.
    bool StoppedAtAddressLimit() const { return m_stoppedAtAddressLimit; }
    // The C library's descriptor of the open file, for a caller that must
    // not write over it and asks the system which file it is; -1 when no
    // file is open. It may change when the stream is made anew after a
    // failed call, so ask right after Open. It stays the file's while the
    // object holds it, even once a failed call has left nothing readable.
    // Never read, seek or close through it: the reader's stream owns it.
    // Since 1.4.
    int GetFileDescriptor() const;

    // Finds the sector with ID (c, h, r, n) on track index `track` of the
    // selected disk and copies up to `maxLength` bytes of its data into
    // `buffer`. Returns the number of bytes copied; 0 when the track cannot
    // be used or holds no such sector before its scan ends. A null `buffer`
    // counts as one of 0 bytes: the sector is looked for and nothing is
    // copied, so the result is 0. The same holds for the two calls below.
    int32_t ReadSector(int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
                       uint8_t* buffer, int32_t maxLength);

    // Lists the IDs (C, H, R, N; 4 bytes each) of the records of track index
    // `track` in stored order, as many whole entries as fit in `length` bytes.
    // Returns the number of bytes written.
    int32_t ReadTrackIds(int32_t track, uint8_t* buffer, int32_t length);
    // The same listing, which also sets `recordCount` to the number of
    // records that the track holds: more than were listed when the buffer
    // took fewer, for the scan goes on to the track's end without copying.
    // So a null `buffer`, or a `length` of 0, only counts. 0 for a track
    // that cannot be used; where the scan stops before the track's end
    // (the file ends, a read fails, the address limit), the records that
    // it passed. Since 1.3.
    int32_t ReadTrackIds(int32_t track, uint8_t* buffer, int32_t length, int32_t& recordCount);

    // Reads `length` bytes of consecutive sectors, starting with ID
    // (c, h, r, n) on track index `track`, into `buffer`. After the last
    // sector of a track the run goes on with the first sector of the next
    // track index: the other head, or head 0 of the next cylinder. Returns the
    // bytes of the whole sectors read; a run ends early at the first sector
    // that is not delivered in full.
    int32_t ReadSectors(int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
                        uint8_t* buffer, int32_t length);

    // Why the last ReadSector, ReadSectors or ReadTrackIds delivered less
    // than it was asked for: for a run, why the sector at which it stopped
    // was not delivered in full; for a listing, why it ended before the
    // track's last record by its count. So a caller can tell an image cut
    // short from one that lacks the sector. Each of those calls sets it
    // afresh, as it does StoppedAtAddressLimit; SelectDisk keeps it; Open
    // clears it. Told from what the scan met, at no cost of its own. New
    // causes are added at the end. Since 1.4.
    enum class Miss : uint8_t {
        // Nothing missed: all that was asked for was delivered, or the call
        // asked for nothing that it could look for (a negative maxLength or
        // length, a run's size code outside 0 to 23).
        NONE,
        // No disk is selected (or no file open), the track index lies
        // outside 0 to 163, or the track's offset is negative or greater
        // than the disk size.
        TRACK_UNUSABLE,
        // The track's offset is 0: the image holds no such track.
        TRACK_NOT_IN_IMAGE,
        // The file ends before the track's first record header is whole.
        FILE_ENDS_BEFORE_TRACK,
        // The file ends among the track's records, after one header at
        // least, before the sector sought or the listing's last record.
        FILE_ENDS_IN_TRACK,
        // The track's first record has a sector count of 0: the track
        // holds no sectors. A listing has no such test.
        TRACK_EMPTY,
        // The track's records end, by their sector counts, without the
        // sector sought.
        SECTOR_NOT_ON_TRACK,
        // The sector was found, and its data, whole, is shorter than was
        // asked for: its data size says so. A data size of 0 too.
        SECTOR_DATA_SHORT,
        // The sector was found, and the file ends inside its data.
        FILE_ENDS_IN_SECTOR,
        // A read or a seek that the call needed failed with an error, or
        // the file could not be opened or was given up after such a
        // failure: GetReadError tells the first of them since Open.
        READ_FAILED,
        // A byte that the call needed lies past the last file position
        // that this reader holds, and the file holds it: the same as
        // StoppedAtAddressLimit.
        PAST_ADDRESS_LIMIT,
    };
    Miss LastMiss() const { return m_lastMiss; }

private:
    // Clears everything but the sector range, as on a new object.
    void ResetToNew();
    // Makes the stream and the scan block unless they are there already.
    // False, with neither, when the memory for them cannot be had.
    bool HaveBuffers();
    void FreeBuffers();
    // Lists track `track` into `buffer`; also counts every record of the
    // track into `recordCount` when that is not null.
    int32_t ListTrackIds(int32_t track, uint8_t* buffer, int32_t length, int32_t* recordCount);
    // Seeks to track `track` of the selected disk: NONE, with `position` the
    // file position of its first record, or why the track cannot be read.
    Miss SeekToTrack(int32_t track, int32_t& position);
    // The start and the end that a lookup and a listing share: clears the
    // notes of the address limit and of the miss, takes a null `buffer` as
    // one of 0 bytes, seeks to track `track` and has `walk` scan its
    // records and say why it fell short, then notes whether the scan
    // stopped at the address limit and the miss, which a failed read or
    // that limit explains before the walk's own cause. 0 when the track
    // cannot be used. Defined and used in D88SectorLookup.cpp alone.
    template <typename Walk>
    int32_t ScanTrack(int32_t track, uint8_t* buffer, int32_t length, Walk walk);
    // A scan needed the byte at `position`, past the last position this
    // reader holds: it was stopped by that limit if the file holds the byte.
    void StopAtAddressLimit(int64_t position);
    // Whether a file is open, which needs its stream.
    bool IsOpen() const;

    // The file's stream, through which every read of the file goes, and
    // the block of the scan under way, which each scan starts with empty,
    // so that nothing passes from one to the next; null until the first
    // Open with a path that could have them.
    d88::D88Stream* m_stream;
    uint8_t* m_scanBlock;
    // ENOMEM when the last Open could not have them, else 0.
    int m_allocationError;
    int32_t m_curDisk;
    int32_t m_diskCount;
    int32_t m_firstSector;
    int32_t m_lastSector;
    int32_t m_diskOffset[D88_MAX_DISKS];
    int32_t m_diskSize;
    int32_t m_curOffset;
    int32_t m_trackOffset[D88_MAX_TRACKS];
    int32_t m_mediaType;
    char m_diskName[D88_DISK_NAME_LENGTH + 1];
    bool m_stoppedAtAddressLimit;
    Miss m_lastMiss;
};

#endif  // D88_D88FILE_H
