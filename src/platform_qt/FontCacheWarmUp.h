#pragma once

#include <thread>

// Fontconfig reads its configuration and font cache when the first font is needed, about
// 9 ms. Begun before the application object, that happens while it connects to the
// display; wait() before the first font is used.
class FontCacheWarmUp {
public:
    FontCacheWarmUp();
    FontCacheWarmUp(const FontCacheWarmUp&) = delete;
    FontCacheWarmUp& operator=(const FontCacheWarmUp&) = delete;
    ~FontCacheWarmUp() { wait(); }

    void wait();

private:
    std::thread m_reading;
};
