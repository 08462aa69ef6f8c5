#include "EventWait.h"

#include <QEventLoop>
#include <QTimer>

namespace teran {

void handleEventsUntil(const std::function<bool()>& over, int lookMs) {
    if (over())
        return;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (over())
            loop.quit();
    });
    look.start(lookMs);
    loop.exec();
}

} // namespace teran
