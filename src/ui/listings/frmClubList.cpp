#include "frmClubList.h"

#include "core/people/Clubs.h"
#include "core/session/ServerStep.h"
#include "core/session/Session.h"

namespace teran {

frmClubList::frmClubList(Session& session, QWidget* parent)
    : frmListie(session, parent) {
    setObjectName(QStringLiteral("frmClubList"));
    setWindowTitle(titleText());
}

QString frmClubList::titleText() {
    return QStringLiteral("테란 [클럽매물] - 실행중");
}

void frmClubList::adjustRequest(ListRequest& request) const {
    // A failure leaves the list empty; the store has written it to the day's log.
    const auto ids = attemptOnServer(session(), QStringLiteral("MysqlQueryMul => "),
                                     [tb = request.filter.tb, club = m_club](Session& on) {
                                         return Clubs(on).readableMemberIds(tb, club);
                                     });
    if (ids)
        request.clubIds = *ids;
}

} // namespace teran
