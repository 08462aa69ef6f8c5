#include "CashBalanceLabel.h"

#include "core/contracts/CashBalance.h"
#include "core/session/Session.h"

namespace teran {

CashBalanceLabel::CashBalanceLabel(QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("StatusBar1_cash"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CashBalanceLabel::refresh(Session& session) {
    CashBalance(session).readLater(session.state().OfficeMainId, this,
                                   [this](qint64 won) { showBalance(won); });
}

void CashBalanceLabel::showBalance(qint64 won) {
    setText(CashBalance::panelText(won));
}

} // namespace teran
