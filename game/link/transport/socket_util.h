// Small helpers of the link's sockets.
#pragma once

#include <netinet/in.h>

#include <cstdint>

sockaddr_in LinkSocketAddress(uint32_t address, uint16_t port);
// Non-blocking and close-on-exec; false when either fails.
bool LinkMakeNonBlocking(int fd);
// Closes a descriptor above 0 and sets it to 0 (the manager's "none").
void LinkCloseSocket(int* fd);
