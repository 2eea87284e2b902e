// SPDX-License-Identifier: BSD-2-Clause
// Reading a run of consecutive sectors across sector, head and cylinder
// boundaries into one buffer.
#include "d88/D88File.h"

int32_t D88File::ReadSectors(int32_t track, int32_t c, int32_t h, int32_t r, int32_t n,
                             uint8_t* buffer, int32_t length)
{
    // A run that reads nothing leaves no note of an earlier call; one that
    // reads keeps those of the sector at which it stopped.
    m_stoppedAtAddressLimit = false;
    m_lastMiss = Miss::NONE;
    // Beyond size code 23 the sector length 128 << N is no positive signed
    // 32-bit count, so no such run can be read.
    if (n < 0 || n > D88_MAX_SIZE_CODE) {
        return 0;
    }
    int32_t total = 0;
    int32_t chunk = 128 << n;
    while (total < length) {
        // total < length here, so length - total is positive and cannot
        // overflow, and total + chunk stays at most length.
        if (chunk > length - total) {
            chunk = length - total;
        }
        if (ReadSector(track, c, h, r, n, buffer + total, chunk) < chunk) {
            return total;
        }
        total += chunk;

        // The track index and the ID advance side by side, two heads to a
        // cylinder. The sums cannot overflow: a sector was just read, so
        // track is below 164 and C and R are bytes from a record.
        if (r == m_lastSector) {
            ++track;
            if (h == 0) {
                h = 1;
            } else {
                h = 0;
                ++c;
            }
            r = m_firstSector;
        } else {
            ++r;
        }
    }
    return total;
}
