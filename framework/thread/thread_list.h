// Inside of the thread module: the list gate shared by threads and the
// manager. One process-wide mutex guards the manager pointer, every thread
// list, the serial counter and the end step of each thread; its condition is
// broadcast whenever a thread finishes. It is never held while waiting for
// anything but that condition.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <ctime>

class PlThread;

void PlThreadListLock();
void PlThreadListUnlock();
// Broadcasts the end of a thread (list gate held).
void PlThreadListNotifyLocked();
// The monotonic time msec milliseconds from now.
timespec PlThreadDeadline(uint32_t msec);
// One wait on the list condition (list gate held); false once the deadline
// has passed.
bool PlThreadListWaitLocked(const timespec& deadline);
// Waits with the list gate held until the thread has finished or msec have
// passed; true when it has finished.
bool PlThreadListWaitFinishedLocked(const PlThread* thread, uint32_t msec);
// The next serial of the manager (16, 17, ...; 16 again after a wrap to 0),
// or 0 without a manager (list gate held).
uint64_t PlThreadTakeSerialLocked();
