// SPDX-License-Identifier: BSD-2-Clause
#include "tests/model/ExpectedRuns.h"

#include <algorithm>

namespace d88test {

// Builds a run's reference bytes by appending labelled sectors and stepping onward until the
// length is reached.
void StepToNextSector(int& track, int& r)
{
    if (r == 16) {
        ++track;
        r = 1;
    } else {
        ++r;
    }
}

Bytes LabelledRun(int track, int r, size_t length)
{
    Bytes out;
    while (out.size() < length) {
        const Bytes sector = LabelledSectorData(track, r);
        // The last sector is clipped: a length of 300 takes 256 bytes, then 44.
        out.insert(out.end(), sector.begin(),
                   sector.begin() + static_cast<long>(std::min(sector.size(), length - out.size())));
        StepToNextSector(track, r);
    }
    return out;
}

}  // namespace d88test
