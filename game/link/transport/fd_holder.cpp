/*
 * m_fd drops to -1 after close, so the destructor never closes twice.
 */
#include "game/link/transport/fd_holder.h"

#include <unistd.h>

CFdHolder::~CFdHolder() { Close(); }

int32_t CFdHolder::Close() {
    if (m_fd < 0) return 0;
    close(m_fd);
    m_fd = -1;
    return 1;
}
