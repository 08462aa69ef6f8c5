#include "TestServices.h"
#include "core/store/SqlStore.h"

#include <QTcpServer>

using namespace teran;
using namespace teran::test;

namespace {

// A port on this machine that nothing listens on.
int closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // closed again when the probe goes
}

} // namespace

TERAN_CASE_NEEDS(StoreCluster, ANodeBetweenTwoViewsGetsAStatementOfItsOwnAgain, mariadb);
TERAN_CASE_NEEDS(StoreCluster, ANodeThatDoesNotAnswerIsPassedOver, mariadb);

// A server's address names every node of its cluster; it reads back as it was written, and its
// display keeps the password out. SQLite's address is a file.
TEST(StoreCluster, TheAddressNamesEveryNode) {
    const StoreUrl url =
        StoreUrl::parse(QStringLiteral("mysql://vendor:s3cr%40t@db1:3307,db2,db3:3309/teran"));
    EXPECT_EQ(url.backend, SqlBackend::MariaDb);
    EXPECT_EQ(url.database, QStringLiteral("teran"));
    EXPECT_EQ(url.host, QStringLiteral("db1"));
    EXPECT_EQ(url.port, 3307);
    EXPECT_EQ(url.password, QStringLiteral("s3cr@t"));
    ASSERT_EQ(url.moreNodes.size(), 2);
    EXPECT_EQ(url.moreNodes[0].host, QStringLiteral("db2"));
    EXPECT_EQ(url.moreNodes[0].port, 3306);
    EXPECT_EQ(url.moreNodes[1].port, 3309);
    EXPECT_EQ(url.nodes().size(), 3);

    const StoreUrl again = StoreUrl::parse(url.toString());
    EXPECT_EQ(again.toString(), url.toString());
    EXPECT_EQ(again.moreNodes.size(), 2);
    EXPECT_EQ(again.password, url.password);
    EXPECT_EQ(again.user, url.user);
    EXPECT_EQ(url.display(), QStringLiteral("mysql://vendor@db1:3307,db2:3306,db3:3309/teran"));
    EXPECT_FALSE(url.display().contains(QStringLiteral("s3cr")));

    EXPECT_TRUE(StoreUrl::parse(QStringLiteral("mysql://db1/teran")).moreNodes.isEmpty());
    EXPECT_EQ(StoreUrl::parse(QStringLiteral("mariadb://h/teran")).port, 3306);
    EXPECT_EQ(StoreUrl::parse(QStringLiteral("sqlite:///tmp/a b.db")).path, QStringLiteral("/tmp/a b.db"));
    EXPECT_THROW(StoreUrl::parse(QStringLiteral("postgres://h/teran")), StoreError);
    EXPECT_THROW(StoreUrl::parse(QStringLiteral("mysql://h")), StoreError);
    EXPECT_THROW(StoreUrl::parse(QStringLiteral("sqlite:")), StoreError);
    EXPECT_THROW(StoreUrl::parse(QStringLiteral("mysql://db1,/teran")), StoreError);
    EXPECT_THROW(StoreUrl::parse(QStringLiteral("mysql://db1,db2:x/teran")), StoreError);
}

// A node that does not answer is passed over; an account the server refuses is refused at once.
TEST(StoreCluster, ANodeThatDoesNotAnswerIsPassedOver) {
    const std::optional<StoreUrl> service = mariaDbService();
    TERAN_REQUIRE_SERVICE(service.has_value(), "MariaDB");
    StoreUrl url = *service;
    const StoreUrl::Node answering{url.host, url.port};
    url.host = QStringLiteral("127.0.0.1");
    url.port = closedPort();
    url.moreNodes = {answering};
    SqlStore store(uniqueName(QStringLiteral("cluster")));
    store.setLimits({2, 10, 3000});
    store.open(url);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT 1")).toInt(), 1);

    url.password = QStringLiteral("not the password");
    SqlStore refused(uniqueName(QStringLiteral("cluster-refused")));
    try {
        refused.open(url);
        ADD_FAILURE() << "a wrong password opened the store";
    } catch (const StoreError& error) {
        EXPECT_TRUE(SqlStore::isRefusedAccount(error)) << error.description().toStdString();
    }
}

// A transaction the cluster refuses as a deadlock is run again whole, a bounded number of times;
// other failures are not.
TEST(StoreCluster, ATransactionTheClusterRefusesRunsAgainABoundedNumberOfTimes) {
    SqlStore store(uniqueName(QStringLiteral("cluster-retry")));
    QTemporaryDir dir;
    store.open(StoreUrl::sqliteFile(dir.filePath(QStringLiteral("t.db"))));
    store.execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    int refusals = 2;
    store.setFaultHook([&](const QString& sql) -> std::optional<QString> {
        if (sql == QLatin1String("COMMIT") && refusals-- > 0)
            return QStringLiteral("Deadlock found when trying to get lock; try restarting transaction");
        return std::nullopt;
    });
    int runs = 0;
    store.transact([&] {
        ++runs;
        store.execute(QStringLiteral("INSERT INTO t (n) VALUES (?)"), {runs});
    });
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1) << "only the last run stays";

    refusals = 100;
    runs = 0;
    EXPECT_THROW(store.transact([&] { ++runs; }), StoreError);
    EXPECT_EQ(runs, SqlStore::kClusterRetries + 1);

    store.setFaultHook([](const QString& sql) -> std::optional<QString> {
        if (sql == QLatin1String("COMMIT"))
            return QStringLiteral("Duplicate entry '1' for key 'PRIMARY'");
        return std::nullopt;
    });
    runs = 0;
    EXPECT_THROW(store.transact([&] { ++runs; }), StoreError);
    EXPECT_EQ(runs, 1);
}

// A statement of its own that a node between two views refused goes again once the cluster
// stands, a bounded number of times; inside a transaction the whole transaction goes again
// instead (transact), so the statement alone does not.
TEST(StoreCluster, ANodeBetweenTwoViewsGetsAStatementOfItsOwnAgain) {
    const std::optional<StoreUrl> service = mariaDbService();
    TERAN_REQUIRE_SERVICE(service.has_value(), "MariaDB");
    SqlStore store(uniqueName(QStringLiteral("cluster-view")));
    store.open(*service);
    int refusals = 2;
    int asked = 0;
    store.setFaultHook([&](const QString& sql) -> std::optional<QString> {
        if (!sql.startsWith(QLatin1String("SELECT")))
            return std::nullopt;
        ++asked;
        if (refusals-- > 0)
            return QStringLiteral("WSREP has not yet prepared node for application use");
        return std::nullopt;
    });
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT 7")).toInt(), 7);
    EXPECT_EQ(asked, 3);

    refusals = 1;
    asked = 0;
    store.beginTransaction();
    EXPECT_THROW(store.scalar(QStringLiteral("SELECT 7")), StoreError);
    store.rollback();
    EXPECT_EQ(asked, 1) << "a transaction's statement is not run again alone";

    refusals = 100;
    asked = 0;
    EXPECT_THROW(store.scalar(QStringLiteral("SELECT 7")), StoreError);
    EXPECT_EQ(asked, SqlStore::kClusterRetries + 1);
}
