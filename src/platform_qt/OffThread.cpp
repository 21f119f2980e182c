/*
 * Handles pending events for at most the given moment, leaving user input queued.
 */
#include "platform_qt/OffThread.h"

#include <QCoreApplication>
#include <QEventLoop>

void paintWhileWaiting(std::chrono::milliseconds moment) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents,
                                    static_cast<int>(moment.count()));
}
