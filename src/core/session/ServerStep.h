#pragma once

#include "core/session/ServerReader.h"
#include "core/session/StoreAttempt.h"
#include "core/store/SqlStore.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace teran {

class Session;

// The reader that takes a window's server steps, when the session has one.
ServerReader* serverReaderOf(Session& session);
SqlStore& serverStoreOf(Session& session);
// What a server step given up by its window comes back as: the server did not answer.
StoreError givenUpStepError();
// Opens the office's database on a session that has it closed: a reader opens it only for the
// steps that also write the office's copy. Throws StoreError when it cannot.
void needOfficeDatabase(Session& on);

// Runs `work` for a window as readOnServer does; the work is also told whether the window has
// stopped waiting for it.
template <typename T>
std::optional<T> runOnServer(Session& session,
                             std::function<T(Session&, const std::atomic<bool>& givenUp)> work,
                             const std::function<bool()>& cancelled) {
    static const std::atomic<bool> kWaited{false};
    ServerReader* reader = serverReaderOf(session);
    if (!reader)
        return work(session, kWaited);
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    std::optional<std::optional<T>> answer = reader->read<std::optional<T>>(
        [work = std::move(work), givenUp](Session& readerSession) -> std::optional<T> {
            if (givenUp->load())
                return std::nullopt;
            return work(readerSession, *givenUp);
        },
        cancelled);
    if (!answer) {
        givenUp->store(true);
        return std::nullopt;
    }
    return std::move(*answer);
}

// The answer of `work` (calls of the core that reach the vendor's server, on the session it is
// given): on the session's reader when it has one, so that the window handles its events and shows
// the wait meanwhile; else at once, as a worker's own session does. Nothing when the wait was given
// up; work that had not begun by then is not done at all. `work` runs on another thread: it holds
// copies of what it needs, never the window's references.
template <typename T>
std::optional<T> readOnServer(Session& session, std::function<T(Session&)> work,
                              const std::function<bool()>& cancelled = {}) {
    return runOnServer<T>(
        session, [work = std::move(work)](Session& on, const std::atomic<bool>&) { return work(on); },
        cancelled);
}

// A window's server step, as attemptStore runs store work: its value, or the failure, which is
// also what a wait given up comes back as. `work` takes the Session to use (see readOnServer). The
// step is one transaction of the server's, and a step whose window stopped waiting while it ran is
// rolled back at its end: what the window was told failed is never done behind the user's back.
template <typename Work> auto attemptOnServer(Session& session, const QString& label, Work work) {
    using Result = std::invoke_result_t<Work, Session&>;
    using Value = std::conditional_t<std::is_void_v<Result>, bool, std::decay_t<Result>>;
    const auto step = [work = std::move(work)](Session& on, const std::atomic<bool>& givenUp) -> Value {
        return serverStoreOf(on).transact([&]() -> Value {
            Value value = [&]() -> Value {
                if constexpr (std::is_void_v<Result>) {
                    work(on);
                    return true;
                } else {
                    return work(on);
                }
            }();
            if (givenUp.load())
                throw givenUpStepError();
            return value;
        });
    };
    return attemptStore(session, label, [&session, step]() -> Value {
        std::optional<Value> value = runOnServer<Value>(session, step, {});
        if (!value)
            throw givenUpStepError();
        return *std::move(value);
    });
}

} // namespace teran
