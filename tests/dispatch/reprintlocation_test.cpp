#include <gtest/gtest.h>

#include "dispatch/reprint.h"
#include "dispatchvenue_fixture.h"
#include "link/db/query.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

// In transfer mode the printed list finds what dispatch took: the room's runner location and
// the print point's match as dispatch matches them, as numbers when both are whole numbers.
TEST(ReprintList, TransferModeMatchesLocationsAsDispatchDoes) {
    struct Case {
        const char* room;
        const char* point;
        bool listed;
    };
    const Case cases[] = {
        {"02", "2", true},
        {" 2", "02", true},
        {"A'1", "A'1", true},
        {"03", "2", false},
        {"2A", "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " / " + c.point);
        DispatchVenue v;
        TSysset& s = v.st.sys();
        s.HallPayMode = 1;
        s.ShouKuanHuiZongFlag = true;
        s.TransFoodLocate = QString::fromUtf8(c.point);
        v.st.exec(u"update OK_Room set R_TransFoodLocate=? where R_No='V01'"_s, {QString::fromUtf8(c.room)});
        const qint64 item = v.order({.group = 3, .transClerkNo = u"007"_s, .transClerk = u"张三"_s});
        v.cycle.tick();
        EXPECT_EQ(v.folio(item, u"F_IfTransed"_s).toInt(), c.listed ? 1 : 0);

        const SqlPart list = ReprintStatements(s, v.cycle.PrinterNos).printedList();
        SqlQuery q(v.st.db(), list.text);
        list.bindTo(q);
        q.exec();
        QList<qint64> ids;
        while (q.next()) ids << q.value(u"F_ID"_s).toLongLong();
        EXPECT_EQ(ids, c.listed ? QList<qint64>{item} : QList<qint64>{});
    }
}
