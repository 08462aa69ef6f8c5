// The server's lists read off the window's thread: the window goes on handling its events while
// the reader waits on the vendor's server, gives a read up when the server does not answer or
// the user cancels, and reads again as soon as the server answers.
#include "core/session/ServerReader.h"
#include "Heartbeat.h"
#include "TestOffice.h"
#include "core/contracts/CashBalance.h"
#include "core/listings/ListQuery.h"
#include "core/listings/ListingRowInfo.h"
#include "core/listings/ListingSheetPrint.h"
#include "core/online/ReferenceData.h"
#include "core/online/ReferenceRefresh.h"
#include "core/people/Clubs.h"
#include "core/people/Inquiry.h"
#include "core/publication/PublicationCourier.h"
#include "core/session/LoginService.h"
#include "core/session/ServerStep.h"
#include "core/session/Session.h"
#include "core/store/PasswordHash.h"
#include "core/store/ServerHealth.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using namespace teran;
using namespace teran::test;

namespace {

class ServerReaderTest : public testing::Test {
protected:
    void SetUp() override {
        OfficeSetup setup;
        setup.backend = Backend::MariaDb;
        setup.desk = Desk::UniqueOffice;
        setup.serverThroughRelay = true;
        office = TestOffice::make(setup);
        TERAN_REQUIRE_SERVICE(office != nullptr, "MariaDB, the loopback FTP server or the probe page");
        // As the program runs them: the courier tells a server that stopped answering.
        courier = std::make_unique<PublicationCourier>(office->session());
        reader = std::make_unique<ServerReader>(office->session());
        for (int i = 0; i < 3; ++i)
            office->addShared({{"sub_idx", 10 + i}, {"money_m", 40000 + i}});
    }
    void TearDown() override {
        if (office)
            office->relay()->stall(false);
        reader.reset();
        courier.reset();
    }
    static bool within(int ms, const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }
    Session& session() { return office->session(); }
    const ListRequest shared{ListKind::Shared, {}, {}, QStringLiteral("50")};

    std::unique_ptr<TestOffice> office;
    std::unique_ptr<PublicationCourier> courier;
    std::unique_ptr<ServerReader> reader;
};

} // namespace

TERAN_SUITE_NEEDS(ServerReaderTest, mariadb);

TEST_F(ServerReaderTest, TheSharedListIsReadOffTheWindowsThreadAndGivenUpWhileTheServerIsSilent) {
    ASSERT_TRUE(within(5000, [&] { return session().serverOpen(); }));
    const ListPage inPlace = ListQuery(session()).ListSearch(shared);
    ASSERT_TRUE(inPlace.ok) << inPlace.error.toStdString();
    ASSERT_EQ(inPlace.rows.size(), 3);
    const QThread* windowThread = QThread::currentThread();
    const std::optional<const QThread*> readOn =
        reader->read<const QThread*>([](Session&) -> const QThread* { return QThread::currentThread(); });
    ASSERT_TRUE(readOn.has_value());
    EXPECT_NE(*readOn, windowThread);
    const ListPage read = searchList(session(), shared);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    ASSERT_EQ(read.rows.size(), inPlace.rows.size());
    for (int i = 0; i < read.rows.size(); ++i)
        EXPECT_EQ(read.rows[i].cells, inPlace.rows[i].cells) << i;

    // A row's details and its detail view come the same way.
    const int serverIdx =
        office->serverValue(QStringLiteral("SELECT MIN(table_idx) FROM maemul"), {}).toInt();
    const std::optional<QList<DetailField>> detail = sharedListingDetail(session(), serverIdx);
    ASSERT_TRUE(detail.has_value());
    const QList<DetailField> detailInPlace = sharedListingDetail(office->server(), serverIdx);
    ASSERT_EQ(detail->size(), detailInPlace.size());
    for (int i = 0; i < detail->size(); ++i)
        EXPECT_EQ(detail->at(i).value, detailInPlace.at(i).value) << detail->at(i).caption.toStdString();
    EXPECT_EQ(sharedRowDetailsRead(session(), serverIdx).infoText,
              sharedRowDetails(session(), serverIdx).infoText);

    // The line breaks: the window beats all the while, and the read is given up once the
    // courier finds the server silent.
    office->relay()->stall(true);
    courier->sendNow();
    Heartbeat heart;
    QElapsedTimer took;
    took.start();
    const ListPage hung = searchList(session(), shared);
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.error, ServerReader::unansweredText());
    EXPECT_LT(heart.longestGapMs(), 100) << "the window stood still";
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_TRUE(session().serverHealth()->waiting());
    EXPECT_FALSE(sharedListingDetail(session(), serverIdx).has_value());
    EXPECT_EQ(sharedRowDetailsRead(session(), serverIdx).infoText, ServerReader::unansweredText());
    // Known silent: the next read is given up at once.
    took.restart();
    EXPECT_FALSE(searchList(session(), shared).ok);
    EXPECT_LT(took.elapsed(), 50);

    // The server answers again: the courier finds it, and the list reads.
    office->relay()->stall(false);
    ASSERT_TRUE(within(8000, [&] { return !session().serverHealth()->waiting(); }));
    ListPage back;
    EXPECT_TRUE(within(8000, [&] {
        back = searchList(session(), shared);
        return back.ok;
    })) << back.error.toStdString();
    EXPECT_EQ(back.rows.size(), 3);
}

TEST_F(ServerReaderTest, TheUserCancelsAWaitBeforeTheSilenceIsKnown) {
    ASSERT_TRUE(within(5000, [&] { return session().serverOpen(); }));
    ASSERT_TRUE(searchList(session(), shared).ok);
    office->relay()->stall(true);
    QElapsedTimer took;
    took.start();
    int asked = 0;
    const ListPage cancelled = searchList(session(), shared, {}, [&] {
        ++asked;
        return took.elapsed() > 300;
    });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_GT(asked, 2) << "the wait was not shown to the user";
}

// A count after the page comes back to its window, and to no window that has gone.
TEST_F(ServerReaderTest, ACountComesBackToItsWindowOnlyWhileTheWindowIsThere) {
    ASSERT_TRUE(within(5000, [&] { return session().serverOpen(); }));
    QObject window;
    std::optional<qint64> total;
    const QThread* deliveredOn = nullptr;
    countListLater(session(), shared, &window, [&](std::optional<qint64> counted) {
        total = counted.value_or(-1);
        deliveredOn = QThread::currentThread();
    });
    ASSERT_TRUE(within(5000, [&] { return total.has_value(); }));
    EXPECT_EQ(*total, 3);
    EXPECT_EQ(deliveredOn, QThread::currentThread());

    bool called = false;
    auto* closed = new QObject;
    office->relay()->stall(true); // the count waits on the server while the window closes
    countListLater(session(), shared, closed, [&](std::optional<qint64>) { called = true; });
    delete closed;
    office->relay()->stall(false);
    QTest::qWait(1000);
    EXPECT_FALSE(called);
}

// The inquiry box is read the same way, and what the server refuses reaches the window as the
// store's own error, on the window's thread.
TEST_F(ServerReaderTest, TheInquiryBoxIsReadOffTheWindowsThreadAndItsErrorsComeBack) {
    ASSERT_TRUE(within(5000, [&] { return session().serverOpen(); }));
    office->addOtherOffice(QStringLiteral("asker"), QStringLiteral("묻는부동산"), QStringLiteral("02-1"),
                           QStringLiteral("010-1"));
    if (office
            ->serverValue(QStringLiteral("SELECT COUNT(*) FROM members WHERE memID=?"), {office->officeId()})
            .toInt() == 0)
        office->addMember(office->officeId(), office->officeId(), QStringLiteral("A"), QStringLiteral("pw"),
                          QStringLiteral("대표"));
    InquiryDraft draft;
    draft.addressee = office->officeId();
    draft.from = QStringLiteral("asker");
    draft.tb = QStringLiteral("apt");
    draft.listing = 3;
    draft.name = QStringLiteral("묻는부동산");
    draft.title = inquirySubject(3, false);
    draft.content = QStringLiteral("아직 있나요?");
    ASSERT_TRUE(InquiryPost(office->server()).send(draft));
    const std::optional<QList<Inquiry>> box = InquiryBox::listOf(session());
    ASSERT_TRUE(box.has_value());
    ASSERT_EQ(box->size(), 1);
    EXPECT_EQ(box->first().content, draft.content);

    EXPECT_THROW(reader->read<int>([](Session& readerSession) {
        return readerSession.serverStore().scalar(QStringLiteral("SELECT * FROM no_such_table")).toInt();
    }),
                 StoreError);
    office->relay()->stall(true);
    courier->sendNow();
    EXPECT_FALSE(InquiryBox::listOf(session()).has_value()) << "the box waited on a silent server";
}

// The balance of the status bar and of the SMS window, and the reference copy, are read by the
// reader: right while the server answers, given up while it is silent with the window beating
// all the while, and the office's old rows stay whole.
TEST_F(ServerReaderTest, TheCashBalanceAndTheReferenceCopyGoOffTheWindowsThread) {
    ASSERT_TRUE(within(5000, [&] { return session().serverOpen(); }));
    const QString company = session().state().OfficeMainId;
    office->server().execute(QStringLiteral("INSERT INTO mem_cash(companyID, ID, Type, Money, content) "
                                            "VALUES(?,?,'in',?,'charge')"),
                             {company, company, 5000000001LL});
    QList<qint64> announced;
    QObject listener;
    QObject::connect(&session(), &Session::cashBalanceRead, &listener, [&](const QString& id, qint64 won) {
        if (id == company)
            announced << won;
    });
    EXPECT_EQ(CashBalance(session()).balance(company), 5000000001LL);
    QObject statusBar;
    std::optional<qint64> shown;
    CashBalance(session()).readLater(company, &statusBar, [&](qint64 won) { shown = won; });
    EXPECT_TRUE(within(5000, [&] { return shown.has_value(); }));
    EXPECT_EQ(shown, 5000000001LL);
    EXPECT_EQ(announced, QList<qint64>({5000000001LL, 5000000001LL}));

    QList<PostRow> rows;
    for (int i = 0; i < 600; ++i)
        rows.append({QStringLiteral("%1").arg(6000 + i), QStringLiteral("서울"), QStringLiteral("강남구"),
                     QStringLiteral("역삼동"), QString::number(i)});
    insertPostRows(office->server(), rows);
    QList<std::pair<qint64, qint64>> told;
    bool toldElsewhere = false;
    const QThread* windowThread = QThread::currentThread();
    ASSERT_TRUE(runReferenceCopy(session(), ReferenceJob::Post, [&](qint64 counter, qint64 total) {
        told.append({counter, total});
        toldElsewhere = toldElsewhere || QThread::currentThread() != windowThread;
    })) << office->dialogs.lastText().toStdString();
    const qint64 copied = referenceCount(session().listingStore(), ReferenceJob::Post);
    EXPECT_EQ(copied, referenceCount(office->server(), ReferenceJob::Post));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), std::make_pair(copied, copied));
    EXPECT_FALSE(toldElsewhere);

    insertPostRows(office->server(), rows.mid(0, 10));
    office->relay()->stall(true);
    courier->sendNow();
    office->dialogs.clear();
    Heartbeat heart;
    EXPECT_FALSE(CashBalance(session()).balance(company).has_value());
    EXPECT_FALSE(runReferenceCopy(session(), ReferenceJob::Post));
    CashBalance(session()).readLater(company, &statusBar, [&](qint64 won) { shown = won; });
    shown.reset();
    EXPECT_LT(heart.longestGapMs(), 100) << "the window stood still";
    EXPECT_TRUE(office->dialogs.lastText().contains(ServerReader::unansweredText()));
    office->relay()->stall(false);
    QTest::qWait(500);
    EXPECT_EQ(announced.size(), 2) << "a balance was announced from a read given up";
    EXPECT_FALSE(shown.has_value());
    EXPECT_EQ(referenceCount(session().listingStore(), ReferenceJob::Post), copied);
}

// The login's connect: a server that takes the connection and never greets leaves the login
// window handling its events, shows the wait, and the user who stops waiting logs in offline.
TEST_F(ServerReaderTest, ALoginOnAServerThatNeverAnswersWaitsHandlingEventsAndGoesOfflineWhenStopped) {
    ASSERT_TRUE(within(5000, [&] { return session().serverOpen(); }));
    const LoginAttempt attempt{session().state().LoginId, session().state().LoginPassword};
    office->relay()->stall(true);
    std::unique_ptr<Session> nextStart = office->newSession();
    ASSERT_TRUE(nextStart->MdbsqlConnOpen());
    // As on the next morning: the desk keeps the account from the day before.
    nextStart->listingStore().execute(QStringLiteral("DELETE FROM members WHERE memID=?"), {attempt.id});
    nextStart->listingStore().execute(
        QStringLiteral("INSERT INTO members(companyID, memID, memType, memPWD, name) VALUES(?,?,'A',?,?)"),
        {attempt.id, attempt.id, PasswordHash::make(attempt.password), QStringLiteral("대표")});
    // The beat is read when the user stops waiting: what follows is the offline login's own
    // password check, slow by design and not a wait on the network.
    Heartbeat heart;
    qint64 gapWhileWaiting = -1;
    office->dialogs.stopWaitingAfter(300, [&] { gapWhileWaiting = heart.longestGapMs(); });
    const int waitsBefore = office->dialogs.waitsShown();
    QElapsedTimer took;
    took.start();
    const LoginResult result = LoginService(*nextStart).login(attempt);
    EXPECT_EQ(result.outcome, LoginOutcome::Offline)
        << result.status.toStdString() << " / " << office->dialogs.lastText().toStdString();
    EXPECT_LT(took.elapsed(), 2000);
    EXPECT_GE(gapWhileWaiting, 0) << "the wait was never stopped";
    EXPECT_LT(gapWhileWaiting, 100) << "the login window stood still";
    EXPECT_GT(office->dialogs.waitsShown(), waitsBefore);
}

// The windows' own server steps (the clubs, the staff, the printed sheet) go through the reader:
// a step that writes comes back done, and while the server is silent one is given up at once, as
// a failure the window shows, and is never done later behind the user's back.
TEST_F(ServerReaderTest, AWindowsServerStepRunsOnTheReaderAndIsNeverDoneOnceGivenUp) {
    ASSERT_TRUE(within(5000, [&] { return session().serverOpen(); }));
    const QThread* windowThread = QThread::currentThread();
    const ClubDetails club{0, {}, QStringLiteral("반포모임"), QStringLiteral("친목"), {QStringLiteral("apt")},
                           {}};
    const auto made =
        attemptOnServer(session(), QStringLiteral("test => "), [club, windowThread](Session& on) {
            return std::pair{Clubs(on).save(club), QThread::currentThread() != windowThread};
        });
    ASSERT_TRUE(made) << made.failureText().toStdString();
    EXPECT_TRUE(made->first.done) << made->first.message.toStdString();
    EXPECT_TRUE(made->second) << "the step ran on the window's thread";
    const auto names = [](const QList<ClubRow>& rows) {
        QStringList found;
        for (const ClubRow& row : rows)
            found << row.name;
        return found;
    };
    EXPECT_TRUE(names(Clubs(session()).own()).contains(club.name));

    const int sharedRow =
        session().serverStore().scalar(QStringLiteral("SELECT MIN(table_idx) FROM maemul")).toInt();
    ASSERT_GT(sharedRow, 0);
    EXPECT_TRUE(
        ListingSheetPrint(session(), [](const QString&) { return QString(); }).shared(sharedRow).ok());

    office->relay()->stall(true);
    courier->sendNow();
    Heartbeat heart;
    ClubDetails later = club;
    later.name = QStringLiteral("잠실모임");
    const auto givenUp = attemptOnServer(session(), QStringLiteral("test => "),
                                         [later](Session& on) { return Clubs(on).save(later); });
    ASSERT_FALSE(givenUp);
    EXPECT_EQ(givenUp.failureText(), SqlStore::unansweredText());
    const SheetPrint sheet = ListingSheetPrint(session()).shared(sharedRow);
    EXPECT_FALSE(sheet.ok());
    EXPECT_EQ(sheet.error, ServerReader::unansweredText());
    EXPECT_LT(heart.longestGapMs(), 100) << "the window stood still";
    office->relay()->stall(false);
    ASSERT_TRUE(within(8000, [&] { return !reader->serverSilent(); }));
    QTest::qWait(300);
    const QStringList after = names(Clubs(session()).own());
    EXPECT_TRUE(after.contains(club.name));
    EXPECT_FALSE(after.contains(later.name)) << "a step given up was done after all";
}
