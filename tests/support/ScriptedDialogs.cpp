#include "ScriptedDialogs.h"

#include <utility>

namespace teran::test {

DialogAnswer ScriptedDialogs::message(const QString& text, const QString& title, DialogIcon icon,
                                      DialogButtons buttons) {
    m_shown.append({text, title, icon, buttons});
    // A box with one button has nothing to choose: queued answers are kept for real questions.
    if (buttons != DialogButtons::Ok && !m_answers.isEmpty())
        return m_answers.dequeue();
    switch (buttons) {
    case DialogButtons::Ok:
        return DialogAnswer::Ok;
    case DialogButtons::OkCancel:
        return DialogAnswer::Cancel;
    case DialogButtons::YesNo:
    case DialogButtons::YesNoCancel:
    case DialogButtons::YesNoDefaultNo:
        return DialogAnswer::No;
    }
    return DialogAnswer::No;
}

QString ScriptedDialogs::nextFile(const QString& title) {
    m_shown.append({QString(), title, DialogIcon::None, DialogButtons::Ok});
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedDialogs::openFileName(const QString& title, const QString&, const QString& filter) {
    m_lastFilter = filter;
    return nextFile(title);
}

QStringList ScriptedDialogs::openFileNames(const QString& title, const QString&, const QString& filter) {
    m_lastFilter = filter;
    const QString files = nextFile(title);
    return files.isEmpty() ? QStringList() : files.split(QLatin1Char('\n'));
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString&, const QString& filter) {
    m_lastFilter = filter;
    return nextFile(title);
}

QString ScriptedDialogs::existingFolder(const QString& title, const QString&) {
    return nextFile(title);
}

namespace {

class TimedWait final : public ServerWaitView {
public:
    TimedWait(int stopAfterMs, std::function<void()> whenStopped)
        : m_stopAfterMs(stopAfterMs)
        , m_whenStopped(std::move(whenStopped)) {
        m_clock.start();
    }
    bool cancelled() override {
        const bool stopped = m_stopAfterMs >= 0 && m_clock.elapsed() >= m_stopAfterMs;
        if (stopped && m_whenStopped)
            std::exchange(m_whenStopped, {})();
        return stopped;
    }

private:
    int m_stopAfterMs;
    std::function<void()> m_whenStopped;
    QElapsedTimer m_clock;
};

} // namespace

std::unique_ptr<ServerWaitView> ScriptedDialogs::serverWait() {
    ++m_waitsShown;
    return std::make_unique<TimedWait>(m_stopWaitingAfterMs, m_whenStopped);
}

} // namespace teran::test
