/*
 * Runs FcInit on its own thread; repeated calls of wait() return at once.
 */
#include "platform_qt/FontCacheWarmUp.h"

#include <fontconfig/fontconfig.h>

FontCacheWarmUp::FontCacheWarmUp() : m_reading([] { FcInit(); }) {}

void FontCacheWarmUp::wait() {
    if (m_reading.joinable()) {
        m_reading.join();
    }
}
