/*
 * Opens the returns windows modally as stack objects, so each is destroyed when its exec returns.
 * The return window runs its setup under RunHandler first. If reading its list throws, the error
 * is prompted, ready stays false, the window is never shown and false is returned.
 */
#include "returns/ui/returnopeners.h"

#include "link/db/sysset.h"
#include "platform/ui/recordgrid.h"
#include "returns/ui/tfrmmultireturnfolio.h"
#include "returns/ui/tfrmreturnfoliolist.h"
#include "returns/ui/tfrmtransrooms.h"

namespace servora {

void OpenReturnSignOff(TSysset& sys, QWidget* parent) {
    TfrmReturnFolioList window(sys, parent);
    window.exec();
}

void OpenRoomChanges(TSysset& sys, QWidget* parent) {
    TfrmTransRooms window(sys, parent);
    window.exec();
}

bool OpenReturnWindow(TSysset& sys, MemberGifts& gifts, const QString& inputGroupId, const QString& foodNo,
                      bool openRoomItem, Money canReturn, qint64 fId, QWidget* parent) {
    TfrmMultiReturnFolio window(sys, gifts, parent);
    bool ready = false;
    RunHandler(sys.prompter(), [&] {
        window.setup(inputGroupId, foodNo, openRoomItem, canReturn, fId);
        ready = true;
    });
    return ready && window.exec() == QDialog::Accepted;
}

}  // namespace servora
