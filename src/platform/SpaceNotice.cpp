/*
 * Holds one atomic flag per kind of kept data, so threads can set and read them without a lock.
 */
#include "platform/SpaceNotice.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> g_driveOutOfSpace{false};
std::atomic<bool> g_recordingOutOfSpace{false};

}  // namespace

void SetOutOfSpace(KeptData what, bool outOfSpace)
{
    (what == KeptData::Drive ? g_driveOutOfSpace : g_recordingOutOfSpace).store(outOfSpace);
}

const char* OutOfSpaceNotice()
{
    // Tested first, so the drive's notice hides the recording's when both are set.
    if (g_driveOutOfSpace.load())
        return "Disk full: drive not kept";
    if (g_recordingOutOfSpace.load())
        return "Disk full: not recording";
    return nullptr;
}

}  // namespace platform
