// Requests for data banks: reference counts, and load and release jobs queued
// only when a bank's count passes between 0 and 1. The requester text is a
// label for debugging. Banks outside 0 to 491, and requests that find every
// job record taken, are refused with a message and change nothing.
#pragma once

#include <cstdint>

// Counts one more reference; the first (or the first after a failed load)
// queues a load job, or drops a pending release so the bank stays loaded.
// 1 when counted, 0 when refused.
int32_t DataBank_RequestLoad(const char* requester, int32_t bank);
// As DataBank_RequestLoad; number goes into bits 16 to 29 of the load job.
int32_t DataBank_RequestLoadGroup(const char* requester, int32_t bank, int32_t number);
// Counts one reference less; the last queues a release job, or drops a
// pending load. 0 when the count was 0, the count left while it is above 0,
// 1 when the last reference went, -1 when refused.
int32_t DataBank_RequestRelease(const char* requester, int32_t bank);
// Every count to 0, a free-all job, then the queue run dry.
void DataBank_FreeAllNow();
// The counts reset by group (0: all; else those of groups 1 and 2), a
// free-group job for a group not below 0, then the queue run dry.
void DataBank_FreeGroupNow(int32_t group);
