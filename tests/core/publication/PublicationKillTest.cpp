#include "ChildDesks.h"
#include "ScriptedDialogs.h"
#include "TestOffice.h"
#include "TestServices.h"
#include "core/listing/ListingRepository.h"
#include "core/listings/ListingActions.h"
#include "core/publication/PublicationReconciler.h"
#include "core/session/Session.h"

#include <QProcess>
#include <QSet>
#include <QThread>

using namespace teran;
using namespace teran::test;

// A desk's program killed (kill -9) while it publishes, withdraws and deletes; after the next
// start's reconciliation a listing is published exactly while its copy is on the server.

namespace {

const QString kOffice = QStringLiteral("killed1x");
constexpr int kEach = 150; // listings to publish, to withdraw and to delete

ListingRow listing(int state) {
    return {{"tb", "apt"},    {"ty", "M"},         {"id", kOffice},    {"subid", kOffice},
            {"state", state}, {"cboname", "자이"}, {"money_m", 70000}, {"uname", "김매도"}};
}

QList<int> numbersWhere(SqlStore& local, const QString& condition, int from, int to) {
    QList<int> numbers;
    QSqlQuery q = local.query(
        QStringLiteral(
            "SELECT table_idx FROM maemul WHERE table_idx BETWEEN ? AND ? AND %1 ORDER BY table_idx")
            .arg(condition),
        {from, to});
    while (q.next())
        numbers << q.value(0).toInt();
    return numbers;
}

// The desk's work, one listing an action, as a broker clicks through the list: what is left of
// it after the kills before.
int runDesk() {
    FixedClock clock{QDateTime(QDate(2026, 12, 6), QTime(10, 0))};
    ScriptedDialogs dialogs;
    const auto session = openChildDesk(kOffice, clock, dialogs);
    if (!session)
        return 3;
    ListingActions actions(*session, [] { return std::unique_ptr<PictureStore>(); });
    SqlStore& local = session->listingStore();
    const int first = qEnvironmentVariable("TERAN_KILL_FIRST").toInt();
    for (int n : numbersWhere(local, QStringLiteral("state = 0"), first, first + kEach - 1)) {
        dialogs.answerNext(DialogAnswer::Yes);
        actions.publish(TestOffice::picks({n}), PublicationState::Internet);
    }
    for (int n : numbersWhere(local, QStringLiteral("state = 1"), first + kEach, first + 2 * kEach - 1)) {
        dialogs.answerNext(DialogAnswer::Yes);
        actions.unpublish(TestOffice::picks({n}), UnpublishScope::Internet);
    }
    for (int n : numbersWhere(local, QStringLiteral("1 = 1"), first + 2 * kEach, first + 3 * kEach - 1)) {
        dialogs.answerNext(DialogAnswer::Yes);
        actions.remove(TestOffice::picks({n}));
    }
    return 0;
}

} // namespace

TERAN_SUITE_NEEDS(PublicationKill, mariadb, web);

// Run by PublicationKill.EveryStepOfAKilledDeskIsMadeWhole in a process of its own.
TEST(PublicationKillDesk, DISABLED_Run) {
    if (!isChildDesk())
        GTEST_SKIP() << "a desk of PublicationKill.EveryStepOfAKilledDeskIsMadeWhole";
    std::exit(runDesk());
}

TEST(PublicationKill, EveryStepOfAKilledDeskIsMadeWhole) {
    TERAN_REQUIRE_SERVICE(!probeServiceUrl().isEmpty(), "The loopback HTTP server");
    const auto office = ChildDeskOffice::make();
    TERAN_REQUIRE_SERVICE(office != nullptr, "MariaDB");
    QList<ListingRow> rows(kEach, listing(0));
    rows += QList<ListingRow>(2 * kEach, listing(1));
    const int first = office->insert(rows).first();
    const QString serverUrl = office->environment().value(QStringLiteral("TERAN_DESK_SERVER"));
    FixedClock clock{QDateTime(QDate(2026, 12, 6), QTime(10, 0))};
    ScriptedDialogs dialogs;
    const auto startDesk = [&] {
        return openChildDesk(kOffice, clock, dialogs, office->dataPath(), serverUrl);
    };

    int killed = 0;
    constexpr int kRounds = 9; // the last one runs to its end
    for (int round = 0; round < kRounds; ++round) {
        QProcessEnvironment environment = office->environment();
        environment.insert(QStringLiteral("TERAN_KILL_FIRST"), QString::number(first));
        const std::unique_ptr<QProcess> started =
            ChildDeskOffice::start("PublicationKillDesk.DISABLED_Run", environment);
        QProcess& desk = *started;
        ASSERT_TRUE(desk.waitForStarted());
        // Killed at a different moment of its work each round.
        const bool last = round == kRounds - 1;
        if (!desk.waitForFinished(last ? 240000 : 230 + 40 * round)) {
            desk.kill(); // SIGKILL: no cleanup of any kind
            desk.waitForFinished();
            ++killed;
        } else {
            EXPECT_EQ(desk.exitCode(), 0) << desk.readAllStandardOutput().toStdString();
        }

        // The next start of the program at that desk.
        const auto session = startDesk();
        ASSERT_NE(session, nullptr);
        const ReconcileReport report =
            PublicationReconciler(*session, [] { return std::unique_ptr<PictureStore>(); }).reconcile();
        EXPECT_EQ(report.failed, 0) << "round " << round;
        QSet<int> published, copies;
        QSqlQuery local = session->listingStore().query(
            QStringLiteral("SELECT table_idx FROM maemul WHERE state IN (1, 3, 7)"));
        while (local.next())
            published << local.value(0).toInt();
        QSqlQuery remote =
            office->server().query(QStringLiteral("SELECT sub_idx FROM maemul WHERE id = ?"), {kOffice});
        while (remote.next())
            copies << remote.value(0).toInt();
        EXPECT_EQ(published, copies) << "round " << round << " " << report.changes() << " mended";
    }
    EXPECT_GT(killed, 0) << "no round was killed mid-way: the kills come too late";
    // The work ends done: everything published, withdrawn and deleted as asked.
    const auto session = startDesk();
    SqlStore& local = session->listingStore();
    EXPECT_EQ(numbersWhere(local, QStringLiteral("state = 1"), first, first + kEach - 1).size(), kEach);
    EXPECT_TRUE(
        numbersWhere(local, QStringLiteral("state = 1"), first + kEach, first + 2 * kEach - 1).isEmpty());
    EXPECT_TRUE(
        numbersWhere(local, QStringLiteral("1 = 1"), first + 2 * kEach, first + 3 * kEach - 1).isEmpty());
}
