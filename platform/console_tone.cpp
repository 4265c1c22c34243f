/*
 * Answers -1 to every request without looking at its value.
 */
#include "platform/console_tone.h"

int PlatformConsoleTone(uint32_t request) {
    (void)request;
    return -1;
}
