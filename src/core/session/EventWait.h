#pragma once

#include <functional>

namespace teran {

// Handles the calling thread's events until `over` is true, asking it every `lookMs`: a window
// waiting this way goes on painting, and its timers and clicks are served meanwhile.
void handleEventsUntil(const std::function<bool()>& over, int lookMs = 20);

} // namespace teran
