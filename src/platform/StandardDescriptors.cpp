#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool openClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number is this one: the ones below it are open by now.
        int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened == -1) {
            opened = ::open("/", O_PATH);  // reads and writes on it fail, as on a closed one
        }
        if (opened != descriptor) {
            if (opened != -1) {
                ::close(opened);
            }
            return false;
        }
    }
    return true;
}
