#include "ListingSheetPrint.h"

#include "core/session/DailyLog.h"
#include "core/session/ServerStep.h"
#include "core/session/Session.h"

namespace teran {

namespace {

const QString kLogLabel = QStringLiteral("매물보고서 ShowListingReport => ");

// The office that owns a shared listing, found through the agent in charge of it.
QString sharedCopyright(SqlStore& server, const QString& agentId) {
    QSqlQuery q = server.query(
        QStringLiteral("SELECT A.shopName, A.homepage, A.homtel FROM members A, members B "
                       "WHERE A.companyid = B.companyid AND A.companyid = A.memid AND B.memid = ?"),
        {agentId});
    if (!q.next())
        return {};
    return sharedSheetCopyright(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
}

struct SharedSheetRead {
    std::optional<ListingRow> row;
    SheetExtras extras;
};

// A shared listing's row, the office that owns it and its pictures: all of it from the server.
SharedSheetRead readSharedSheet(Session& session, int serverIdx, const PictureFetch& fetch) {
    SharedSheetRead read;
    session.ensureOpen();
    read.row = readServerRow(session.serverStore(), serverIdx);
    if (!read.row)
        return read;
    read.extras.copyright =
        sharedCopyright(session.serverStore(), read.row->value(QStringLiteral("subid")).toString());
    if (!fetch)
        return read;
    for (const auto& [column, target] :
         {std::pair{"imgname1", &read.extras.picture1}, std::pair{"imgname2", &read.extras.picture2}}) {
        const QString name = read.row->value(QLatin1String(column)).toString().trimmed();
        if (!name.isEmpty())
            *target = fetch(name);
    }
    return read;
}

} // namespace

ListingSheetPrint::ListingSheetPrint(Session& session, PictureFetch fetch)
    : m_session(session)
    , m_fetch(std::move(fetch)) {}

QString ListingSheetPrint::notFoundText(int number) {
    return QStringLiteral("매물번호 %1 번의 매물이 없습니다.").arg(number);
}

SheetPrint ListingSheetPrint::own(int number, const QString& ty) {
    std::optional<ListingRow> row;
    try {
        row = readLocal(m_session.listingStore(), number);
    } catch (const StoreError& error) {
        m_session.WriteLog(DailyLog::errorMessage(kLogLabel, error));
        return {std::nullopt, error.description()};
    }
    if (!row)
        return {std::nullopt, notFoundText(number)};
    SheetExtras extras;
    findOwnPictures(*row, m_session.dataFolder().files(), extras);
    extras.copyright = ownSheetCopyright(m_session.state().AuthConfig);
    return make(*row, ty, SheetSource::Own, extras);
}

SheetPrint ListingSheetPrint::shared(int serverIdx, const QString& ty) {
    std::optional<SharedSheetRead> read;
    try {
        // The pictures come by the reading session's own picture store unless given.
        read = readOnServer<SharedSheetRead>(m_session, [serverIdx, fetch = m_fetch](Session& on) {
            return readSharedSheet(on, serverIdx, fetch ? fetch : webPictureFetch(on));
        });
    } catch (const StoreError& error) {
        m_session.WriteLog(DailyLog::errorMessage(kLogLabel, error));
        return {std::nullopt, error.description()};
    }
    if (!read)
        return {std::nullopt, ServerReader::unansweredText()};
    if (!read->row)
        return {std::nullopt, notFoundText(serverIdx)};
    return make(*read->row, ty, SheetSource::Shared, read->extras);
}

SheetPrint ListingSheetPrint::make(const ListingRow& row, const QString& ty, SheetSource source,
                                   SheetExtras extras) {
    const QString tb = row.value(QStringLiteral("tb")).toString();
    const QString pair = ty.isEmpty() ? row.value(QStringLiteral("ty")).toString() : ty;
    std::optional<report::Document> page = listingSheet(row, tb, pair, source, extras);
    if (!page)
        return {std::nullopt, noSheetLayoutText(tb, pair)};
    return {std::move(page), QString()};
}

} // namespace teran
