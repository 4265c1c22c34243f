/*
 * Builds socket addresses from host-order values and prepares and closes the descriptors of the
 * TCP and UDP links.
 */
#include "game/link/transport/socket_util.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

sockaddr_in LinkSocketAddress(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

bool LinkMakeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    // The flags already set are kept, and a failed F_GETFL must not be merged into the new value.
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void LinkCloseSocket(int* fd) {
    if (*fd > 0) close(*fd);
    *fd = 0;
}
