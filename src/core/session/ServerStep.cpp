#include "ServerStep.h"

#include "core/session/Session.h"
#include "core/store/SqlStore.h"

namespace teran {

ServerReader* serverReaderOf(Session& session) {
    return session.reader();
}

SqlStore& serverStoreOf(Session& session) {
    return session.serverStore();
}

StoreError givenUpStepError() {
    // Told as a lost server: the step was not finished, and the desk goes on when it answers.
    return StoreError(SqlStore::unansweredText(), QStringLiteral("ServerStep"));
}

void needOfficeDatabase(Session& on) {
    if (!on.listingOpen() && !on.MdbsqlConnOpen())
        throw StoreError(QStringLiteral("The office's database could not be opened"),
                         QStringLiteral("ServerStep"));
}

} // namespace teran
