// What the driver is told when the disk is too full to keep the drive or the
// receiver's bytes. The writer threads raise it when a write finds no space
// that freeing could give, and clear it once a write goes through again; the
// status band shows it. It never waits for a tap.
#pragma once

namespace platform {

enum class KeptData { Drive, Recording };

// Any thread.
void SetOutOfSpace(KeptData what, bool outOfSpace);
// "Disk full: drive not kept", else "Disk full: not recording", else null.
const char* OutOfSpaceNotice();

}  // namespace platform
