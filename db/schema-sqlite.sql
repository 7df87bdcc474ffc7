-- Servora embedded venue database (SQLite 3.40).
--
-- One file defines every table the dispatch station reads or writes when it runs
-- stand-alone, in the demo and in the tests: the same tables and column names as the
-- venue's SQL Server database, so the statements of the station run against either.
-- Build a database with:   sqlite3 venue.db < db/schema-sqlite.sql
--
-- Type conventions
--   text                  TEXT, or VARCHAR(n) where the venue fixes a width
--   integers, ids, counts INTEGER
--   money                 DECIMAL(18,2); unit prices, rates and stock amounts DECIMAL(18,4)
--   quantities            DECIMAL(18,2) (stock lines DECIMAL(8,2))
--   dates                 TEXT 'yyyy-MM-dd'
--   date-times            TEXT 'yyyy-MM-dd hh:mm:ss' (the station writes 'yyyy-MM-dd hh:mm')
--   booleans / flags      INTEGER 0/1, NOT NULL DEFAULT 0 unless noted
--   pictures, designs     BLOB
-- Keys the database assigns are INTEGER PRIMARY KEY AUTOINCREMENT (ids never reused,
-- like SQL Server identities). Keys the program draws from its counters (AutoSerialNo)
-- are plain INTEGER PRIMARY KEY.
--
-- The tables start empty. A working station also needs, in OK_SysPara, the rows
-- '收银系统版本号' (database version, at least 800) and '系统日期' (business date);
-- the demo data inserts them.
--
-- Column names keep the venue's spelling, capitals included. SQLite compares names
-- without regard to case, so the station's statements may spell them either way.
-- No foreign keys: other systems of the venue fill most tables, and rows arrive
-- in whatever order they write them.

PRAGMA encoding = 'UTF-8';

-- ===========================================================================
-- Station settings and counters
-- ===========================================================================

-- Venue-wide system parameters, one name/value row each (business date, database
-- version, hall pay and dispatch modes, card reader model, training database, ...).
-- Names are not unique: the loader trims them and a later row wins.
CREATE TABLE OK_SysPara (
    SP_Name  TEXT NOT NULL,
    SP_Value TEXT
);
CREATE INDEX idx_OK_SysPara_Name ON OK_SysPara (SP_Name);

-- Parameters of the stock system; the station reads the carry-forward date
-- ('结转日期') from here.
CREATE TABLE CK_CanShu (
    CKCS_Name  TEXT NOT NULL,
    CKCS_Value TEXT
);
CREATE INDEX idx_CK_CanShu_Name ON CK_CanShu (CKCS_Name);

-- Named counters of the whole venue (NextSerialNo): input groups of returns
-- ('INPUTGROUPID'), document and line ids ('DJ_ID', 'DJMX_ID', 'DJ_PiHaoID',
-- 'CKMX_GROUPID'), running print group numbers ('PRINTGROUPID' + print point), and the
-- id counters of member tables (column + '_' + table). ASN_NO is the last number given.
CREATE TABLE AutoSerialNo (
    ASN_TYPE TEXT    NOT NULL PRIMARY KEY,
    ASN_NO   INTEGER NOT NULL DEFAULT 0
);

-- Print group counters per print point and business day:
-- key 'PRINTGROUPID' + print point number + business date.
CREATE TABLE AutoSerialNo_PrintID (
    ASN_TYPE TEXT    NOT NULL PRIMARY KEY,
    ASN_NO   INTEGER NOT NULL DEFAULT 0
);

-- The venue's registration with the suite's central member service (one row).
-- SI_CS_ID empty or NULL: member gift credit is booked in this database.
CREATE TABLE Sys_SysInfo (
    SI_VIPWithCenter INTEGER NOT NULL DEFAULT 0,
    SI_CS_ID         INTEGER,
    SI_CS_Name       TEXT
);

-- ===========================================================================
-- Rooms, bills and ordered items
-- ===========================================================================

-- Areas of the venue (floors, halls); the room board can show one area.
CREATE TABLE RoomRegion (
    RR_ID   INTEGER PRIMARY KEY,
    RR_Name TEXT
);

-- Room types (small room, large room, hall table ...).
CREATE TABLE RoomType (
    RT_ID   INTEGER PRIMARY KEY,
    RT_Name TEXT
);

-- Rooms and hall tables. R_Flag: 0 empty, 1 guest being led in, 4 cleaning,
-- 6 merged into another room (2, 3, 5 also occur). R_PrintLocate is the one-character
-- location code that ends the printer numbers of the items ordered in the room;
-- R_TransFoodLocate is the runner location compared with a print point's
-- PFS_TransFoodLocate in transfer mode.
CREATE TABLE OK_Room (
    R_No              TEXT    NOT NULL PRIMARY KEY,
    RT_ID             INTEGER,
    RR_ID             INTEGER,
    R_RoomType        INTEGER NOT NULL DEFAULT 0,
    R_OrderNum        INTEGER NOT NULL DEFAULT 0,        -- board order
    R_LowRoomPrice    DECIMAL(18,2) NOT NULL DEFAULT 0,  -- minimum charge shown while reserved
    R_SettleMode      INTEGER NOT NULL DEFAULT 0,        -- 1 pay first, 0 pay at the end
    R_RoomMoneyMode   INTEGER NOT NULL DEFAULT 0,
    R_PriceID         INTEGER,
    R_GroupPriceID    INTEGER,
    R_Flag            INTEGER NOT NULL DEFAULT 0,
    R_IfBad           INTEGER NOT NULL DEFAULT 0,        -- under repair: never on the board
    R_BadReason       TEXT,
    R_IfShowInHall    INTEGER NOT NULL DEFAULT 0,
    R_CountSales      INTEGER NOT NULL DEFAULT 1,        -- counted in the board's legend (on unless turned off)
    R_LimitToVod      INTEGER NOT NULL DEFAULT 0,        -- 1: not offered in the printed-items room filter
    R_OpenTimes       INTEGER NOT NULL DEFAULT 0,
    R_ManCount        INTEGER NOT NULL DEFAULT 0,        -- seats
    R_WithWC          INTEGER NOT NULL DEFAULT 0,
    R_ServiceFlag     INTEGER NOT NULL DEFAULT 0,
    R_Services        TEXT,
    R_ServicesType    INTEGER,
    R_Services0       TEXT,
    R_Services1       TEXT,
    R_Services2       TEXT,
    R_Services3       TEXT,
    R_TransOutRoomNo  TEXT,                              -- guests moved on to this room
    R_MergeRoomNo     TEXT,                              -- merged with this room
    R_IfLocked        INTEGER NOT NULL DEFAULT 0,
    R_LockClerk       TEXT,
    R_PrintLocate     VARCHAR(1),
    R_TransFoodLocate TEXT
);

-- Bills: one Master row per room visit (reservation, open room, settling ...).
-- MT_Date is the business date; MT_State 'R' reserved, 'I' open, 'S' settling,
-- 'L' still on the room (cleaning), 'O' checked out, 'C' reservation cancelled.
-- MT_PayMoney1..9 hold the payments per pay way number; pay ways from 10 on get
-- their column added by the program when first used (here and in His_Master).
CREATE TABLE Master (
    MT_ID                          TEXT    NOT NULL PRIMARY KEY,
    R_No                           TEXT,
    RT_ID                          INTEGER,
    MT_Date                        TEXT,
    MT_State                       VARCHAR(1),
    MT_SettleMode                  INTEGER NOT NULL DEFAULT 0,   -- 1 pays as it orders, 0 pays at the end
    MT_ContinueConsume             INTEGER NOT NULL DEFAULT 0,
    MT_PriceID                     INTEGER,
    -- guests
    MT_GuestName                   TEXT,
    MT_Appellation                 TEXT,
    MT_MobileNo                    TEXT,
    MT_ManCount                    INTEGER NOT NULL DEFAULT 0,
    MT_Note                        TEXT,
    MT_IFVIP                       INTEGER NOT NULL DEFAULT 0,
    MT_VIPTypeNo                   TEXT,                          -- VipCardType.VCT_No
    MT_IFGroup                     INTEGER NOT NULL DEFAULT 0,
    MT_GongGuanLeaderName          TEXT,
    MT_GongGuanCount               INTEGER NOT NULL DEFAULT 0,
    -- reservation and staff
    MT_ReserveFlag                 INTEGER NOT NULL DEFAULT 0,
    MT_ReserveClerkNo              TEXT,                          -- RS_DangAn.DA_ID
    MT_ReserveClerk                TEXT,
    MT_ReserveClerks               TEXT,                          -- booking managers as shown on the bill
    MT_ReserveClerkGroup           TEXT,
    MT_ReserveDateTime             TEXT,
    MT_ArriveDateTime              TEXT,
    MT_ReserveIfAutoCancelRoom     INTEGER NOT NULL DEFAULT 0,
    MT_AutoCancelTime              TEXT,
    MT_CancelReserveClerk          TEXT,
    MT_CancelReserveDateTime       TEXT,
    MT_RewardClerkNo               TEXT,                          -- RS_DangAn.DA_ID
    MT_RewardClerk                 TEXT,
    MT_CheckInClerk                TEXT,
    MT_CheckInDateTime             TEXT,
    MT_CheckOutDateTime            TEXT,
    MT_CancelCheckOutTimes         INTEGER NOT NULL DEFAULT 0,
    -- room moves
    MT_TransInRoomNo               TEXT,
    MT_MergeInRoomNo               TEXT,
    -- money
    MT_LowLimitMoney               DECIMAL(18,2) NOT NULL DEFAULT 0,   -- minimum spend
    MT_ServiceRate                 DECIMAL(18,4) NOT NULL DEFAULT 0,
    MT_FoodMoney                   DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneyInLowlimitAfterDis DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneySettled            DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneySettledAfterDis    DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneyNoSettle           DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneyNoSettleAfterDis   DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FreeMoney                   DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_WillPayAfterRound           DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_PayedMoney                  DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_PayedMoney_NoSum            DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_VipPayedOfZengSong          DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_VIP_YeWuTiChengE            DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_VIP_YingYeShouRuE           DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_PayMoney1                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney2                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney3                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney4                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney5                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney6                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney7                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney8                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney9                   INTEGER NOT NULL DEFAULT 0,
    -- settling
    MT_PreSettleFlag               INTEGER NOT NULL DEFAULT 0,
    MT_SettleDateTime              TEXT
);
-- the room board: current bill of each room for the business date
CREATE INDEX idx_Master_Room_Date ON Master (R_No, MT_Date, MT_State);
CREATE INDEX idx_Master_Date_State ON Master (MT_Date, MT_State);
-- the board's legend counts: the bills of each room that can count (reserved, open,
-- settling), without reading the venue's whole bill history
CREATE INDEX idx_Master_State_Room ON Master (MT_State, R_No);

-- Ordered items and payments of a bill, inserted by the waiters' and cashiers'
-- terminals; the station prints and marks them.
--   F_Flag: 'N' charged item, 'F' free item, 'S' served from stored wine, 'E' further
--           kind, 'P' payment (amount in F_Price, pay way number in FD_No).
--   Rows entered together share F_InputGroupID and carry the group size in
--   F_InputGroupCount (0 = complete as it is).
--   F_PrinterNo: printer number of the item; dispatch state per mode: printed
--   (F_IfPrinted ...), carried by a runner (F_IfTransed ...) or mix-printed.
--   Mix-print columns come in sets, one per print point's suffix PFS_MixPrintTimes:
--   F_MixPrint<s>, F_PrintGroupID_Mix<s>, F_MixPrinterNo<s>. This database carries the
--   sets for the suffixes '' (none), '1', '2' and '3'; a venue with more mix-print
--   points adds the further sets.
--   A return is a new row with negative F_Quantity pointing at its source row through
--   F_Return_OldFolioID.
CREATE TABLE Folio (
    F_ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    MT_ID                  TEXT,
    FD_No                  VARCHAR(6),
    F_FoodName             TEXT,
    F_Monad                TEXT,
    F_Flag                 VARCHAR(1) NOT NULL DEFAULT 'N',
    -- amounts
    F_Price                DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VipPrice             DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_Quantity             DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_ReturnedQuantity     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_DisRate              DECIMAL(18,4) NOT NULL DEFAULT 1,    -- price factor: money = price * quantity * rate
    F_LimitDisRate         DECIMAL(18,4),
    F_CanDiscount          INTEGER NOT NULL DEFAULT 0,
    F_SingleDiscounted     INTEGER NOT NULL DEFAULT 0,
    -- entry
    F_InputGroupID         INTEGER,
    F_InputGroupCount      INTEGER NOT NULL DEFAULT 0,
    F_InputTime            TEXT,
    F_InputClerkNo         TEXT,
    F_InputClerk           TEXT,
    F_InputLocate          TEXT,
    F_PointNo              TEXT,
    F_BanCi                INTEGER NOT NULL DEFAULT 0,
    F_SaleClerkNo          TEXT,
    F_SaleClerk            TEXT,
    F_AddsName1            TEXT,                                 -- flavour
    F_AddsName2            TEXT,
    F_Note                 TEXT,
    F_PrinterNo            TEXT,
    F_ReceivedFlag         INTEGER NOT NULL DEFAULT 0,
    -- item kind
    F_IfPack               INTEGER NOT NULL DEFAULT 0,           -- set menu
    F_IfPackChild          INTEGER NOT NULL DEFAULT 0,           -- component of a set menu
    F_ParentFoodNo         TEXT,
    F_GroupID              TEXT,
    F_OpenRoomFoodFlag     INTEGER NOT NULL DEFAULT 0,           -- item that comes with opening the room
    F_IfLowLimitRoomPrice  INTEGER NOT NULL DEFAULT 0,           -- counts toward the minimum spend
    F_FlowerFlag           INTEGER NOT NULL DEFAULT 0,
    F_AutoFreed            INTEGER NOT NULL DEFAULT 0,           -- freed by a rule
    F_AutoFreeCount        INTEGER NOT NULL DEFAULT 0,
    -- free items
    F_FreeType             INTEGER NOT NULL DEFAULT 0,           -- 2: paid from a member's gift credit
    F_FreeClerkNo          TEXT,
    F_FreeClerkName        TEXT,
    F_FreeLevelID          TEXT,
    F_FreeLevelSetID       TEXT,
    F_AuthorizeClerkName   TEXT,
    -- settling
    F_SettleFlag           INTEGER NOT NULL DEFAULT 0,
    F_SettleID             TEXT,
    F_PayWayName           TEXT,
    F_CancelCheckOutTimes  INTEGER NOT NULL DEFAULT 0,
    -- dispatch
    F_IfPrinted            INTEGER NOT NULL DEFAULT 0,
    F_PrintTime            TEXT,
    F_PrintGroupID         VARCHAR(20),
    F_OutPrintSetNo        TEXT,                                 -- print point that dispatched it
    F_IfTransed            INTEGER NOT NULL DEFAULT 0,
    F_TransGroupID         VARCHAR(20),
    F_TransClerkNo         TEXT,                                 -- runner (Clerk.C_No)
    F_TransClerk           TEXT,
    F_TransTime            TEXT,
    F_IfMixPrinted         INTEGER NOT NULL DEFAULT 0,           -- read by the printed-items window in mix-print mode
    -- mix-print sets, suffixes '', '1', '2', '3'
    F_MixPrint             INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix     VARCHAR(20),
    F_MixPrinterNo         TEXT,
    F_MixPrint1            INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix1    VARCHAR(20),
    F_MixPrinterNo1        TEXT,
    F_MixPrint2            INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix2    VARCHAR(20),
    F_MixPrinterNo2        TEXT,
    F_MixPrint3            INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix3    VARCHAR(20),
    F_MixPrinterNo3        TEXT,
    -- returns
    F_ReturnReason         TEXT,
    F_Return_OldFolioID    INTEGER,
    F_Return_OldSettleID   TEXT,
    -- commissions
    F_CXMT_No              TEXT,                                 -- promoter (RS_DangAn.DA_ID)
    F_CXMT_Name            TEXT,
    F_CXMT_TiXianFlag      INTEGER NOT NULL DEFAULT 0,
    F_DingFangXianChouE    DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_CXMTDuoChouE         DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_CXMTDanChouE         DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_SaleXianChouE        DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_DingFangRen     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_DaiFangRen      DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_CuXiaoBenRen    DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_LingDui         DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_GongSi          DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_Sale            DECIMAL(18,2) NOT NULL DEFAULT 0,
    -- members
    F_VIPID                TEXT,
    F_VIPCardNo            TEXT,
    F_VIPName              TEXT,
    F_VIPTypeName          TEXT,
    F_VIPBalance           DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIPBalanceOfPayed    DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIPBalanceOfFree     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VipPayedOfZengSong   DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIP_YeWuTiChengE     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIP_YingYeShouRuE    DECIMAL(18,2) NOT NULL DEFAULT 0
);
-- dispatch tick: oldest pending row of the print point's printers
CREATE INDEX idx_Folio_Pending_Printer ON Folio (F_PrinterNo, F_IfPrinted, F_ID);
-- dispatch tick of a print point without printer numbers (every printer)
CREATE INDEX idx_Folio_Pending ON Folio (F_IfPrinted, F_ID);
-- dispatch tick in transfer mode (no printer filter, runner state)
CREATE INDEX idx_Folio_Pending_Trans ON Folio (F_IfTransed, F_ID);
-- dispatch tick of a mix-print point: oldest row not yet mix-printed in its column set,
-- per printer (one index per set this database carries)
CREATE INDEX idx_Folio_MixPending ON Folio (F_PrinterNo, F_MixPrint, F_ID);
CREATE INDEX idx_Folio_MixPending1 ON Folio (F_PrinterNo, F_MixPrint1, F_ID);
CREATE INDEX idx_Folio_MixPending2 ON Folio (F_PrinterNo, F_MixPrint2, F_ID);
CREATE INDEX idx_Folio_MixPending3 ON Folio (F_PrinterNo, F_MixPrint3, F_ID);
-- completeness count, group query, write-back, returns of a package
CREATE INDEX idx_Folio_InputGroup ON Folio (F_InputGroupID, F_ID);
-- a bill's items: amounts, consumption viewer, payment totals
CREATE INDEX idx_Folio_Master ON Folio (MT_ID, F_ID);
-- printed-items window and the stock ledger's sales by dispatching print point
CREATE INDEX idx_Folio_OutPrintSet ON Folio (F_OutPrintSetNo, F_IfPrinted);
-- return rows of a source row (sign-off)
CREATE INDEX idx_Folio_ReturnOld ON Folio (F_Return_OldFolioID);
-- today's sales per menu item (real-time stock)
CREATE INDEX idx_Folio_Food ON Folio (FD_No);

-- Staging table of the waiters' handheld terminals. Its layout belongs to those
-- terminals; the station only makes sure it carries F_InputGroupCount.
CREATE TABLE App_TmpMaster (
    F_InputGroupCount INTEGER NOT NULL DEFAULT 0
);

-- Archive of closed business days: bills and their items moved out of Master and
-- Folio with the same columns and ids (so F_ID here is kept, not assigned). The
-- program adds pay-way columns and F_InputGroupCount to these tables together with
-- the live ones.
CREATE TABLE His_Master (
    MT_ID                          TEXT    NOT NULL PRIMARY KEY,
    R_No                           TEXT,
    RT_ID                          INTEGER,
    MT_Date                        TEXT,
    MT_State                       VARCHAR(1),
    MT_SettleMode                  INTEGER NOT NULL DEFAULT 0,   -- 1 pays as it orders, 0 pays at the end
    MT_ContinueConsume             INTEGER NOT NULL DEFAULT 0,
    MT_PriceID                     INTEGER,
    -- guests
    MT_GuestName                   TEXT,
    MT_Appellation                 TEXT,
    MT_MobileNo                    TEXT,
    MT_ManCount                    INTEGER NOT NULL DEFAULT 0,
    MT_Note                        TEXT,
    MT_IFVIP                       INTEGER NOT NULL DEFAULT 0,
    MT_VIPTypeNo                   TEXT,                          -- VipCardType.VCT_No
    MT_IFGroup                     INTEGER NOT NULL DEFAULT 0,
    MT_GongGuanLeaderName          TEXT,
    MT_GongGuanCount               INTEGER NOT NULL DEFAULT 0,
    -- reservation and staff
    MT_ReserveFlag                 INTEGER NOT NULL DEFAULT 0,
    MT_ReserveClerkNo              TEXT,                          -- RS_DangAn.DA_ID
    MT_ReserveClerk                TEXT,
    MT_ReserveClerks               TEXT,                          -- booking managers as shown on the bill
    MT_ReserveClerkGroup           TEXT,
    MT_ReserveDateTime             TEXT,
    MT_ArriveDateTime              TEXT,
    MT_ReserveIfAutoCancelRoom     INTEGER NOT NULL DEFAULT 0,
    MT_AutoCancelTime              TEXT,
    MT_CancelReserveClerk          TEXT,
    MT_CancelReserveDateTime       TEXT,
    MT_RewardClerkNo               TEXT,                          -- RS_DangAn.DA_ID
    MT_RewardClerk                 TEXT,
    MT_CheckInClerk                TEXT,
    MT_CheckInDateTime             TEXT,
    MT_CheckOutDateTime            TEXT,
    MT_CancelCheckOutTimes         INTEGER NOT NULL DEFAULT 0,
    -- room moves
    MT_TransInRoomNo               TEXT,
    MT_MergeInRoomNo               TEXT,
    -- money
    MT_LowLimitMoney               DECIMAL(18,2) NOT NULL DEFAULT 0,   -- minimum spend
    MT_ServiceRate                 DECIMAL(18,4) NOT NULL DEFAULT 0,
    MT_FoodMoney                   DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneyInLowlimitAfterDis DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneySettled            DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneySettledAfterDis    DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneyNoSettle           DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FoodMoneyNoSettleAfterDis   DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_FreeMoney                   DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_WillPayAfterRound           DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_PayedMoney                  DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_PayedMoney_NoSum            DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_VipPayedOfZengSong          DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_VIP_YeWuTiChengE            DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_VIP_YingYeShouRuE           DECIMAL(18,2) NOT NULL DEFAULT 0,
    MT_PayMoney1                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney2                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney3                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney4                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney5                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney6                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney7                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney8                   INTEGER NOT NULL DEFAULT 0,
    MT_PayMoney9                   INTEGER NOT NULL DEFAULT 0,
    -- settling
    MT_PreSettleFlag               INTEGER NOT NULL DEFAULT 0,
    MT_SettleDateTime              TEXT
);
CREATE INDEX idx_His_Master_Room_Date ON His_Master (R_No, MT_Date);

CREATE TABLE His_Folio (
    F_ID                   INTEGER PRIMARY KEY,
    MT_ID                  TEXT,
    FD_No                  VARCHAR(6),
    F_FoodName             TEXT,
    F_Monad                TEXT,
    F_Flag                 VARCHAR(1) NOT NULL DEFAULT 'N',
    -- amounts
    F_Price                DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VipPrice             DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_Quantity             DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_ReturnedQuantity     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_DisRate              DECIMAL(18,4) NOT NULL DEFAULT 1,    -- price factor: money = price * quantity * rate
    F_LimitDisRate         DECIMAL(18,4),
    F_CanDiscount          INTEGER NOT NULL DEFAULT 0,
    F_SingleDiscounted     INTEGER NOT NULL DEFAULT 0,
    -- entry
    F_InputGroupID         INTEGER,
    F_InputGroupCount      INTEGER NOT NULL DEFAULT 0,
    F_InputTime            TEXT,
    F_InputClerkNo         TEXT,
    F_InputClerk           TEXT,
    F_InputLocate          TEXT,
    F_PointNo              TEXT,
    F_BanCi                INTEGER NOT NULL DEFAULT 0,
    F_SaleClerkNo          TEXT,
    F_SaleClerk            TEXT,
    F_AddsName1            TEXT,                                 -- flavour
    F_AddsName2            TEXT,
    F_Note                 TEXT,
    F_PrinterNo            TEXT,
    F_ReceivedFlag         INTEGER NOT NULL DEFAULT 0,
    -- item kind
    F_IfPack               INTEGER NOT NULL DEFAULT 0,           -- set menu
    F_IfPackChild          INTEGER NOT NULL DEFAULT 0,           -- component of a set menu
    F_ParentFoodNo         TEXT,
    F_GroupID              TEXT,
    F_OpenRoomFoodFlag     INTEGER NOT NULL DEFAULT 0,           -- item that comes with opening the room
    F_IfLowLimitRoomPrice  INTEGER NOT NULL DEFAULT 0,           -- counts toward the minimum spend
    F_FlowerFlag           INTEGER NOT NULL DEFAULT 0,
    F_AutoFreed            INTEGER NOT NULL DEFAULT 0,           -- freed by a rule
    F_AutoFreeCount        INTEGER NOT NULL DEFAULT 0,
    -- free items
    F_FreeType             INTEGER NOT NULL DEFAULT 0,           -- 2: paid from a member's gift credit
    F_FreeClerkNo          TEXT,
    F_FreeClerkName        TEXT,
    F_FreeLevelID          TEXT,
    F_FreeLevelSetID       TEXT,
    F_AuthorizeClerkName   TEXT,
    -- settling
    F_SettleFlag           INTEGER NOT NULL DEFAULT 0,
    F_SettleID             TEXT,
    F_PayWayName           TEXT,
    F_CancelCheckOutTimes  INTEGER NOT NULL DEFAULT 0,
    -- dispatch
    F_IfPrinted            INTEGER NOT NULL DEFAULT 0,
    F_PrintTime            TEXT,
    F_PrintGroupID         VARCHAR(20),
    F_OutPrintSetNo        TEXT,                                 -- print point that dispatched it
    F_IfTransed            INTEGER NOT NULL DEFAULT 0,
    F_TransGroupID         VARCHAR(20),
    F_TransClerkNo         TEXT,                                 -- runner (Clerk.C_No)
    F_TransClerk           TEXT,
    F_TransTime            TEXT,
    F_IfMixPrinted         INTEGER NOT NULL DEFAULT 0,           -- read by the printed-items window in mix-print mode
    -- mix-print sets, suffixes '', '1', '2', '3'
    F_MixPrint             INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix     VARCHAR(20),
    F_MixPrinterNo         TEXT,
    F_MixPrint1            INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix1    VARCHAR(20),
    F_MixPrinterNo1        TEXT,
    F_MixPrint2            INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix2    VARCHAR(20),
    F_MixPrinterNo2        TEXT,
    F_MixPrint3            INTEGER NOT NULL DEFAULT 0,
    F_PrintGroupID_Mix3    VARCHAR(20),
    F_MixPrinterNo3        TEXT,
    -- returns
    F_ReturnReason         TEXT,
    F_Return_OldFolioID    INTEGER,
    F_Return_OldSettleID   TEXT,
    -- commissions
    F_CXMT_No              TEXT,                                 -- promoter (RS_DangAn.DA_ID)
    F_CXMT_Name            TEXT,
    F_CXMT_TiXianFlag      INTEGER NOT NULL DEFAULT 0,
    F_DingFangXianChouE    DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_CXMTDuoChouE         DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_CXMTDanChouE         DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_SaleXianChouE        DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_DingFangRen     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_DaiFangRen      DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_CuXiaoBenRen    DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_LingDui         DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_GongSi          DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_HDTC_Sale            DECIMAL(18,2) NOT NULL DEFAULT 0,
    -- members
    F_VIPID                TEXT,
    F_VIPCardNo            TEXT,
    F_VIPName              TEXT,
    F_VIPTypeName          TEXT,
    F_VIPBalance           DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIPBalanceOfPayed    DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIPBalanceOfFree     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VipPayedOfZengSong   DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIP_YeWuTiChengE     DECIMAL(18,2) NOT NULL DEFAULT 0,
    F_VIP_YingYeShouRuE    DECIMAL(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX idx_His_Folio_Master ON His_Folio (MT_ID, F_ID);
CREATE INDEX idx_His_Folio_InputGroup ON His_Folio (F_InputGroupID);

-- Return records: one row per return of an item, wherever it was entered.
-- FRL_ExecuteFlag 1: the negative Folio rows are written; 0: still to be executed
-- elsewhere (the item shows '退单处理中'). FRL_TuiDanQianShouFlag 1: signed off by a
-- print point.
CREATE TABLE Folio_ReturnList (
    FRL_ID                    INTEGER PRIMARY KEY AUTOINCREMENT,
    FRL_SysDate               TEXT,                              -- business date
    F_ID                      INTEGER,                           -- returned Folio row
    FRL_TuiDanShu             DECIMAL(18,2) NOT NULL DEFAULT 0,  -- quantity returned
    FRL_LuRuDiDian            TEXT,                              -- where it was entered
    FRL_LuRuRen               TEXT,
    FRL_LuRuShiJian           TEXT,
    FRL_ExecuteFlag           INTEGER NOT NULL DEFAULT 0,
    FRL_TuiDanZhiXingRen      TEXT,
    FRL_TuiDanZhiXingShiJian  TEXT,
    FRL_TuiDanQianShouFlag    INTEGER NOT NULL DEFAULT 0,
    FRL_TuiDanQianShouRen     TEXT,
    FRL_TuiDanQianShouShiJian TEXT
);
CREATE INDEX idx_Folio_ReturnList_Item ON Folio_ReturnList (F_ID, FRL_ExecuteFlag);
CREATE INDEX idx_Folio_ReturnList_Date ON Folio_ReturnList (FRL_SysDate, FRL_TuiDanQianShouFlag);

-- Room moves and merges recorded at the cashier (CRL_Type: transfer or merge, as text).
CREATE TABLE ChangeRoomList (
    CRL_ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    CRL_Date         TEXT,                                       -- business date
    CRL_OLdRoom      TEXT,
    CRL_NewRoom      TEXT,
    CRL_Type         TEXT,
    CRL_DateTime     TEXT,
    CRL_ExecuteClerk TEXT
);
CREATE INDEX idx_ChangeRoomList_Date ON ChangeRoomList (CRL_Date);

-- ===========================================================================
-- Print points, operators and staff
-- ===========================================================================

-- Print points (bar counters, kitchens, fruit stations); a station logs in as one.
-- PFS_SetCode: ';'-separated printer numbers served. PFS_MixPrintTimes: suffix of the
-- print point's mix-print columns in Folio. PFS_PassWord: scrambled, NULL = none.
-- Bars that keep stock have PFS_WithStore 1; PFS_CangKuID > 0 takes the bar into
-- real-time stock.
CREATE TABLE PrintFoodSet (
    PFS_No                  TEXT    NOT NULL PRIMARY KEY,
    PFS_Name                TEXT,
    PFS_PassWord            TEXT,
    PFS_LimitedPcName       TEXT,                       -- computer the print point is bound to
    PFS_SetCode             TEXT,
    PFS_IfMixPrint          INTEGER NOT NULL DEFAULT 0,
    PFS_MixPrintTimes       TEXT    NOT NULL DEFAULT '',
    PFS_TransFoodLocate     TEXT,
    PFS_PrintMode           INTEGER NOT NULL DEFAULT 0, -- 0 print at once, else the confirmation window decides
    PFS_ManuSelectMode      INTEGER NOT NULL DEFAULT 0, -- 0 ask before printing, else print then show
    PFS_TransNeedCard       INTEGER NOT NULL DEFAULT 0, -- a runner's card is required
    PFS_BillFormat          INTEGER NOT NULL DEFAULT 0, -- 0 fixed ticket layout, else stored design
    PFS_ShouKuanHuiZongFlag INTEGER NOT NULL DEFAULT 0,
    PFS_PrintTimes          INTEGER NOT NULL DEFAULT 1, -- copies of each ticket
    PFS_MergeWay            INTEGER NOT NULL DEFAULT 1, -- copy 1: 1 group ticket, 0 one ticket per item
    PFS_SecondMode          INTEGER NOT NULL DEFAULT 0, -- later copies: 0 group ticket, 1 per item
    PFS_FirstName           TEXT,                       -- label of copy 1
    PFS_SecondName          TEXT,                       -- label of copy 2
    PFS_CanReturnFolio      INTEGER NOT NULL DEFAULT 0,
    PFS_CanReplaceFood      INTEGER NOT NULL DEFAULT 0,
    PFS_IDMode              INTEGER NOT NULL DEFAULT 0, -- 0 print groups count per business day
    PFS_MainFormSetID       INTEGER,                    -- Sys_MainFormSet.MFS_ID
    PFS_WithStore           INTEGER NOT NULL DEFAULT 0,
    PFS_CangKuID            INTEGER NOT NULL DEFAULT 0
);

-- Operators allowed at print points and their rights:
-- 01 transfer documents, 02 profit/loss documents, 03 bar stock, 04 out-of-stock
-- list, 05 (not used by the station), 06 item returns.
CREATE TABLE PrintFoodOperater (
    PFO_ClerkNo   TEXT    NOT NULL PRIMARY KEY,  -- RS_DangAn.DA_ID
    PFO_ClerkName TEXT,
    PFO_PassWord  TEXT,                          -- scrambled, empty = no password
    PFO_IfUsed    INTEGER NOT NULL DEFAULT 0,
    PFO_Right_01  INTEGER NOT NULL DEFAULT 0,
    PFO_Right_02  INTEGER NOT NULL DEFAULT 0,
    PFO_Right_03  INTEGER NOT NULL DEFAULT 0,
    PFO_Right_04  INTEGER NOT NULL DEFAULT 0,
    PFO_Right_05  INTEGER NOT NULL DEFAULT 0,
    PFO_Right_06  INTEGER NOT NULL DEFAULT 0
);

-- Floor staff with cards: runners (carry right, credit limit, room limit) and the
-- daily/monthly free-item allowance of staff who give items away.
CREATE TABLE Clerk (
    C_No               TEXT    NOT NULL PRIMARY KEY,
    C_Name             TEXT,
    C_CardNo           TEXT,
    C_Rights_TransFood INTEGER NOT NULL DEFAULT 0,
    C_CreditMoney      DECIMAL(18,2) NOT NULL DEFAULT 0,
    C_LimitRoomsOfHall INTEGER NOT NULL DEFAULT 0,            -- 0 = no limit
    C_DayFreeMoney     DECIMAL(18,2) NOT NULL DEFAULT 0,
    C_MonthFreeMoney   DECIMAL(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX idx_Clerk_Card ON Clerk (C_CardNo);

-- Staff register (read only at the station). DA_RenShiZhuangTai 0 = employed;
-- GGTMP_ID is the staff member's commission template.
CREATE TABLE RS_DangAn (
    DA_ID              TEXT    NOT NULL PRIMARY KEY,
    DA_XingMing        TEXT,                                  -- name
    DA_YiMing          TEXT,                                  -- stage name
    DA_ZhiWu           TEXT,                                  -- title
    DA_ShouJiHao       TEXT,                                  -- mobile
    DA_CardId          TEXT,                                  -- staff card number
    DA_RenShiZhuangTai INTEGER NOT NULL DEFAULT 0,
    GGTMP_ID           INTEGER
);
CREATE INDEX idx_RS_DangAn_Card ON RS_DangAn (DA_CardId);

-- Staff units of the venue. The profit/loss window only opens it; the two columns
-- are this database's own minimum.
CREATE TABLE RS_BuMen (
    BM_ID   INTEGER PRIMARY KEY,
    BM_Name TEXT
);

-- Room board style sets (cell size, fonts, text positions, state colours, text slots).
-- A print point names its set in PFS_MainFormSetID. Colours are text: a colour name
-- ('clBlack', 'clBtnFace' ...) or a number, decimal or '$' + hex, valued 0x00BBGGRR.
-- Slot columns (A1, A2, B1, B2, C per room state) hold display codes 0..20.
-- Defaults are the station's own initial values. MFS_In_RoomNoColor_NoFood has no
-- default on purpose: NULL means "use MFS_MoneyFontColor_HigherOfLowLimit".
CREATE TABLE Sys_MainFormSet (
    MFS_ID                              INTEGER PRIMARY KEY,
    MFS_JianBianSe_Selected             INTEGER NOT NULL DEFAULT 0,   -- gradient on the selected cell
    MFS_JianBianSe_NotSelected          INTEGER NOT NULL DEFAULT 0,   -- gradient on the other cells
    MFS_Selected_PenWidth               INTEGER NOT NULL DEFAULT 1,
    MFS_FormLeft                        INTEGER NOT NULL DEFAULT 0,
    MFS_FormTop                         INTEGER NOT NULL DEFAULT 0,
    MFS_FormWidth                       INTEGER NOT NULL DEFAULT 1024,
    MFS_FormHeight                      INTEGER NOT NULL DEFAULT 738,
    MFS_GridLeft                        INTEGER NOT NULL DEFAULT 3,
    MFS_GridTop                         INTEGER NOT NULL DEFAULT 141,
    MFS_GridWidth                       INTEGER NOT NULL DEFAULT 1009,
    MFS_GridHeight                      INTEGER NOT NULL DEFAULT 578,
    MFS_GridRows                        INTEGER NOT NULL DEFAULT 8,
    MFS_GridCols                        INTEGER NOT NULL DEFAULT 9,
    MFS_GridCellWidth                   INTEGER NOT NULL DEFAULT 111,
    MFS_GridCellHeight                  INTEGER NOT NULL DEFAULT 70,
    MFS_ATop                            INTEGER NOT NULL DEFAULT 2,
    MFS_AFontName                       TEXT    NOT NULL DEFAULT '宋体',
    MFS_AFontSize                       INTEGER NOT NULL DEFAULT 9,
    MFS_BTop                            INTEGER NOT NULL DEFAULT 48,
    MFS_BFontName                       TEXT    NOT NULL DEFAULT '宋体',
    MFS_BFontSize                       INTEGER NOT NULL DEFAULT 9,
    MFS_RoomNoLeft                      INTEGER NOT NULL DEFAULT 20,
    MFS_RoomNoTop                       INTEGER NOT NULL DEFAULT 18,
    MFS_RoomNoFontName                  TEXT    NOT NULL DEFAULT '宋体',
    MFS_RoomNoFontSize                  INTEGER NOT NULL DEFAULT 12,
    MFS_RoomTypeTop                     INTEGER NOT NULL DEFAULT 37,
    MFS_RoomTypeFontName                TEXT    NOT NULL DEFAULT '宋体',
    MFS_RoomTypeFontSize                INTEGER NOT NULL DEFAULT 9,
    MFS_OpenTimesTop                    INTEGER NOT NULL DEFAULT 18,
    MFS_OpenTimesFontName               TEXT    NOT NULL DEFAULT '宋体',
    MFS_OpenTimesFontSize               INTEGER NOT NULL DEFAULT 9,
    MFS_ManCountTop                     INTEGER NOT NULL DEFAULT 37,
    MFS_ManCountFontName                TEXT    NOT NULL DEFAULT '宋体',
    MFS_ManCountFontSize                INTEGER NOT NULL DEFAULT 9,
    -- empty, merged, under repair
    MFS_BackColor_NullRoom              TEXT    NOT NULL DEFAULT 'clBtnFace',
    MFS_FontColor_NullRoom              TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_BackColor_LockRoom              TEXT    NOT NULL DEFAULT '$00CA0BCA',
    MFS_FontColor_LockRoom              TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_BackColor_BadRoom               TEXT    NOT NULL DEFAULT '$000CB4E4',
    MFS_FontColor_BadRoom               TEXT    NOT NULL DEFAULT 'clBlack',
    -- reserved
    MFS_BackColor_ReserveRoom           TEXT    NOT NULL DEFAULT '$0039F268',
    MFS_FontColor_ReserveRoom           TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_A1_ReserveRoom                  INTEGER NOT NULL DEFAULT 1,
    MFS_A2_ReserveRoom                  INTEGER NOT NULL DEFAULT 0,
    MFS_B1_ReserveRoom                  INTEGER NOT NULL DEFAULT 2,
    MFS_B2_ReserveRoom                  INTEGER NOT NULL DEFAULT 6,
    MFS_C_ReserveRoom                   INTEGER NOT NULL DEFAULT 11,
    -- guest being led in
    MFS_BackColor_LeadRoom              TEXT    NOT NULL DEFAULT '$00F0F76F',
    MFS_FontColor_LeadRoom              TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_A1_LeadRoom                     INTEGER NOT NULL DEFAULT 1,
    MFS_A2_LeadRoom                     INTEGER NOT NULL DEFAULT 0,
    MFS_B1_LeadRoom                     INTEGER NOT NULL DEFAULT 2,
    MFS_B2_LeadRoom                     INTEGER NOT NULL DEFAULT 6,
    MFS_C_LeadRoom                      INTEGER NOT NULL DEFAULT 11,
    -- settling
    MFS_BackColor_SettleRoom            TEXT    NOT NULL DEFAULT '$009B9B00',
    MFS_FontColor_SettleRoom            TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_FontColor_PreSettleRoom         TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_A1_SettleRoom                   INTEGER NOT NULL DEFAULT 1,
    MFS_A2_SettleRoom                   INTEGER NOT NULL DEFAULT 2,
    MFS_B1_SettleRoom                   INTEGER NOT NULL DEFAULT 8,
    MFS_B2_SettleRoom                   INTEGER NOT NULL DEFAULT 7,
    MFS_C_SettleRoom                    INTEGER NOT NULL DEFAULT 11,
    -- cleaning
    MFS_BackColor_ClearRoom             TEXT    NOT NULL DEFAULT '$00FF8080',
    MFS_FontColor_ClearRoom             TEXT    NOT NULL DEFAULT 'clBlack',
    -- open
    MFS_BackColor_OpenedRoom            TEXT    NOT NULL DEFAULT '$00637EFE',
    MFS_MoneyFontColor_WithNoSettle     TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_MoneyFontColor_LowerOfLowLimit  TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_MoneyFontColor_HigherOfLowLimit TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_TimesFontColor_Reserve          TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_TimesFontColor_NotReserve       TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_TimesFontColor_Group            TEXT    NOT NULL DEFAULT 'clBlack',
    MFS_In_RoomNoColor_NoFood           TEXT,
    MFS_A1_OpenedRoom                   INTEGER NOT NULL DEFAULT 1,
    MFS_A2_OpenedRoom                   INTEGER NOT NULL DEFAULT 2,
    MFS_B1_OpenedRoom                   INTEGER NOT NULL DEFAULT 8,
    MFS_B2_OpenedRoom                   INTEGER NOT NULL DEFAULT 7,
    MFS_C_OpenedRoom                    INTEGER NOT NULL DEFAULT 11,
    -- which slots are drawn, and the minimum charge beside the room type
    MFS_A1_IfShow                       INTEGER NOT NULL DEFAULT 1,
    MFS_A2_IfShow                       INTEGER NOT NULL DEFAULT 1,
    MFS_B1_IfShow                       INTEGER NOT NULL DEFAULT 1,
    MFS_B2_IfShow                       INTEGER NOT NULL DEFAULT 1,
    MFS_C_IfShow                        INTEGER NOT NULL DEFAULT 1,
    MFS_ShowLowLimitMoney               INTEGER NOT NULL DEFAULT 1
);

-- ===========================================================================
-- Menu and pay ways
-- ===========================================================================

-- Menu items. FD_IfUsed: 1 available, 0 out of stock (marked by the bar), other
-- values above 0 count as available to the out-of-stock picker.
-- FD_WaveInterFaceCode: HP_No of the goods item the menu item consumes
-- (NULL or empty: not a stock item).
-- FD_PrintClass: where the item is made (bar, fruit, kitchen ...). The waiters' terminals
-- write F_PrinterNo = FD_PrintClass + the room's R_PrintLocate, so a print point's
-- printer numbers say both what it makes and for which rooms (returns rebuild the
-- number the same way).
CREATE TABLE Food (
    FD_No                VARCHAR(6) NOT NULL PRIMARY KEY,
    FD_Name              TEXT,
    FD_InputCode         TEXT,                       -- mnemonic typed to find the item
    FD_Monad             TEXT,                       -- unit
    FD_Price1            DECIMAL(18,2) NOT NULL DEFAULT 0,
    FT_No                TEXT,
    FD_IfUsed            INTEGER NOT NULL DEFAULT 1,
    FD_WaveInterFaceCode TEXT,
    FD_PrintClass        VARCHAR(1)                  -- first character of the item's printer number
);
CREATE INDEX idx_Food_Type ON Food (FT_No, FD_No);

-- Components of set menus (F_IfPack items): the waiters' terminals enter each component
-- as a package child row under the set menu's row.
CREATE TABLE FoodPackage (
    FP_PackNo   VARCHAR(6) NOT NULL,                 -- the set menu (Food.FD_No)
    FP_FoodNo   VARCHAR(6) NOT NULL,                 -- a component (Food.FD_No)
    FP_Quantity INTEGER    NOT NULL DEFAULT 1,       -- per set menu ordered
    PRIMARY KEY (FP_PackNo, FP_FoodNo)
);

-- Menu categories, each under a summary category.
CREATE TABLE FoodType (
    FT_No   TEXT NOT NULL PRIMARY KEY,
    FT_Name TEXT,
    FDS_ID  TEXT
);
CREATE INDEX idx_FoodType_Sum ON FoodType (FDS_ID);

-- Summary categories of the menu.
CREATE TABLE FoodTypeForSum (
    FDS_ID   TEXT NOT NULL PRIMARY KEY,
    FDS_Name TEXT
);

-- Pay ways; a payment row of Folio carries the pay way number in FD_No.
-- PW_NotSum 1: not summed into the bill's paid total.
CREATE TABLE PayWay (
    PW_No     TEXT    NOT NULL PRIMARY KEY,
    PW_NotSum INTEGER NOT NULL DEFAULT 0,
    PW_Name   TEXT                                  -- shown as F_PayWayName on payment rows
);

-- ===========================================================================
-- Stored report designs
-- ===========================================================================

-- Report designs kept in the database ('03101' group ticket, '03102' item ticket,
-- '11003' transfer document, '11004' profit/loss document, and the reports of the
-- print point menu). RD_DesignData: plain or compressed engine stream, may be NULL.
CREATE TABLE Sys_ReportDesign (
    RD_No         TEXT NOT NULL PRIMARY KEY,
    RD_Name       TEXT,
    RD_DesignData BLOB
);

-- Which designs belong to which program module ('03' is the print point).
CREATE TABLE Sys_ModuleReports (
    RD_No TEXT NOT NULL,
    SM_No TEXT NOT NULL
);
CREATE INDEX idx_Sys_ModuleReports_Module ON Sys_ModuleReports (SM_No, RD_No);

-- ===========================================================================
-- Bar inventory
-- ===========================================================================

-- Warehouses. (Bars are the print points of PrintFoodSet.)
CREATE TABLE CK_CangKu (
    CK_No   TEXT NOT NULL PRIMARY KEY,
    CK_Name TEXT
);

-- Goods categories, up to four levels; a category's goods are those whose HPLB_ID
-- begins with its code.
CREATE TABLE CK_HuoPinLeiBie (
    HPLB_ID            TEXT    NOT NULL PRIMARY KEY,
    HPLB_Name          TEXT,
    HPLB_BianMaDengJi  INTEGER NOT NULL DEFAULT 1,         -- level, 1 = top
    HPLB_ShangJiBianMa TEXT                                 -- parent category
);
CREATE INDEX idx_CK_HuoPinLeiBie_Parent ON CK_HuoPinLeiBie (HPLB_ShangJiBianMa);

-- Goods (shown as five digits).
CREATE TABLE CK_HuoPin (
    HP_No           INTEGER PRIMARY KEY,
    HP_Name         VARCHAR(80),
    HP_GuiGe        VARCHAR(30),                            -- size / grade
    HP_DanWei       VARCHAR(5),                             -- unit
    HP_TiaoXingMa   TEXT,                                   -- bar code
    HP_PinPai       TEXT,                                   -- brand
    HP_ZhuJiMa      TEXT,                                   -- mnemonic, upper case
    HPLB_ID         TEXT,
    HP_LastInPrice  DECIMAL(18,4) NOT NULL DEFAULT 0,
    HP_LastOutPrice DECIMAL(18,4) NOT NULL DEFAULT 0
);
CREATE INDEX idx_CK_HuoPin_Category ON CK_HuoPin (HPLB_ID);

-- Last purchase price of each goods item per holder (CPCK_LeiBie 0 warehouse, 1 bar).
CREATE TABLE CK_PriceOfCangKu (
    CPCK_HpNo        INTEGER NOT NULL,
    CPCK_CangKuNo    TEXT    NOT NULL,
    CPCK_LeiBie      INTEGER NOT NULL DEFAULT 0,
    CPCK_LastInPrice DECIMAL(18,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (CPCK_HpNo, CPCK_CangKuNo, CPCK_LeiBie)
);

-- Stock document headers. DJ_DanJuLeiBie: 3 transfer (warehouse <-> bar, 'DB'),
-- 4 bar sales issue, 5 profit/loss after a stock count ('PD'), 6 direct transfer.
-- DJ_FangXiang 1 or -1. DJ_ID comes from the counter 'DJ_ID'.
-- Approved: DJ_ShenHeBiaoZhi 1; carried forward into a snapshot: DJ_JieZhuanBiaoZhi 1.
CREATE TABLE CK_DanJu (
    DJ_ID              INTEGER PRIMARY KEY,
    DJ_No              TEXT,                               -- prefix + yyyyMMdd + 001
    DJ_DanJuLeiBie     INTEGER NOT NULL,
    DJ_FangXiang       INTEGER NOT NULL DEFAULT 1,
    DJ_DanJuRiQi       TEXT,
    DJ_DanJuHao        TEXT,                               -- paper document number
    DJ_CangKuNo        TEXT,                               -- warehouse
    DJ_ChuPinDianNo    TEXT,                               -- bar (PrintFoodSet.PFS_No)
    DJ_PiHaoID         INTEGER,                            -- batch id (transfers)
    DJ_JingShouRen     TEXT,                               -- handler
    DJ_BeiZhu          TEXT,
    DJ_ZhiDanRenNo     TEXT,
    DJ_ZhiDanRen       TEXT,
    DJ_ZhiDanShiJian   TEXT,
    DJ_ShenHeBiaoZhi   INTEGER NOT NULL DEFAULT 0,
    DJ_ShenHeRenNo     TEXT,
    DJ_ShenHeRen       TEXT,
    DJ_ShenHeShiJian   TEXT,
    DJ_JieZhuanBiaoZhi INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_CK_DanJu_Bar ON CK_DanJu (DJ_ChuPinDianNo, DJ_DanJuLeiBie, DJ_JieZhuanBiaoZhi);
CREATE INDEX idx_CK_DanJu_Warehouse ON CK_DanJu (DJ_CangKuNo, DJ_JieZhuanBiaoZhi);
CREATE INDEX idx_CK_DanJu_Kind ON CK_DanJu (DJ_DanJuLeiBie, DJ_JieZhuanBiaoZhi, DJ_DanJuRiQi);
-- stock ledger: a bar's open documents before and in the period
CREATE INDEX idx_CK_DanJu_Bar_Date ON CK_DanJu (DJ_ChuPinDianNo, DJ_JieZhuanBiaoZhi, DJ_DanJuRiQi);

-- Stock document lines; the header's direction gives the sign. DJMX_ID comes from the
-- counter 'DJMX_ID'. Inbound lines carrying DJMX_PiHaoID are batches drawn on first in,
-- first out. DJMX_XS/DH/TCP/LS/ZS split a sales issue line (kind 4) into sold, served
-- from stored wine, set-menu component, freed by rule and manager's gift.
CREATE TABLE CK_DanJuMingXi (
    DJMX_ID           INTEGER PRIMARY KEY,
    DJ_ID             INTEGER NOT NULL,
    HP_No             INTEGER NOT NULL,
    DJMX_ShuLiang     DECIMAL(8,2)  NOT NULL DEFAULT 0,
    DJMX_DanJia       DECIMAL(18,4) NOT NULL DEFAULT 0,
    DJMX_JinE         DECIMAL(18,4) NOT NULL DEFAULT 0,
    DJMX_BeiZhu       VARCHAR(50),
    DJMX_ChuKuGroupID INTEGER,
    DJMX_PiHaoID      INTEGER,
    DJMX_XS           DECIMAL(8,2)  NOT NULL DEFAULT 0,
    DJMX_DH           DECIMAL(8,2)  NOT NULL DEFAULT 0,
    DJMX_TCP          DECIMAL(8,2)  NOT NULL DEFAULT 0,
    DJMX_LS           DECIMAL(8,2)  NOT NULL DEFAULT 0,
    DJMX_ZS           DECIMAL(8,2)  NOT NULL DEFAULT 0
);
CREATE INDEX idx_CK_DanJuMingXi_Doc ON CK_DanJuMingXi (DJ_ID);
-- stock ledger: a document's quantities per goods item without reading the lines
CREATE INDEX idx_CK_DanJuMingXi_Doc_Qty ON CK_DanJuMingXi (DJ_ID, HP_No, DJMX_ShuLiang);
CREATE INDEX idx_CK_DanJuMingXi_Goods ON CK_DanJuMingXi (HP_No);
CREATE INDEX idx_CK_DanJuMingXi_Batch ON CK_DanJuMingXi (DJMX_PiHaoID);

-- Outbound draws on batches: one row per draw of one line on one batch; the rows of
-- one allocation share CKMX_GroupID (counter 'CKMX_GROUPID').
CREATE TABLE CK_ChuKuMingXi (
    DJMX_ID       INTEGER NOT NULL,
    CKMX_GroupID  INTEGER,
    CKMX_PiHaoID  INTEGER,
    CKMX_DanJia   DECIMAL(18,4) NOT NULL DEFAULT 0,
    CKMX_ShuLiang DECIMAL(18,2) NOT NULL DEFAULT 0,
    CKMX_JinE     DECIMAL(18,4) NOT NULL DEFAULT 0
);
CREATE INDEX idx_CK_ChuKuMingXi_Batch ON CK_ChuKuMingXi (CKMX_PiHaoID);
CREATE INDEX idx_CK_ChuKuMingXi_Group ON CK_ChuKuMingXi (CKMX_GroupID);
CREATE INDEX idx_CK_ChuKuMingXi_Line ON CK_ChuKuMingXi (DJMX_ID);

-- Carry-forward snapshots of stock per goods and holder (KCJZ_ChangKuLeiBie 0
-- warehouse, 1 bar); the one in force is dated with CK_CanShu '结转日期'.
CREATE TABLE CK_KuCunJieZhuan (
    HP_No              INTEGER NOT NULL,
    CK_No              TEXT    NOT NULL,                   -- warehouse or bar code
    KCJZ_ChangKuLeiBie INTEGER NOT NULL DEFAULT 0,
    KCJZ_JieZhuanRiQi  TEXT    NOT NULL,
    KCJZ_KuCunShuLiang DECIMAL(18,2) NOT NULL DEFAULT 0,
    KCJZ_PiHaoID       INTEGER,
    KCJZ_DanJia        DECIMAL(18,4) NOT NULL DEFAULT 0,
    KCJZ_JinE          DECIMAL(18,4) NOT NULL DEFAULT 0
);
CREATE INDEX idx_CK_KuCunJieZhuan_Holder ON CK_KuCunJieZhuan (KCJZ_JieZhuanRiQi, KCJZ_ChangKuLeiBie, CK_No, HP_No);
CREATE INDEX idx_CK_KuCunJieZhuan_Batch ON CK_KuCunJieZhuan (KCJZ_PiHaoID);

-- Daily document number counters: key = prefix + yyyyMMdd, last number in MB_No.
CREATE TABLE MasterAndBillNo (
    MB_Type TEXT    NOT NULL PRIMARY KEY,
    MB_No   INTEGER NOT NULL DEFAULT 0,
    MB_Date TEXT
);

-- Latest bar stock per menu item, kept by the wine service: stock at the start of
-- business, stored bottles that may be sold when the bar's own stock runs out,
-- and whether the item may be issued at zero stock.
CREATE TABLE CKY_ZuiXinBaTaiKuCun (
    CKZXBTKC_ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    PFS_No                    TEXT,
    FD_No                     VARCHAR(6),
    CKZXBTKC_KuCunShu         DECIMAL(18,2) NOT NULL DEFAULT 0,
    CKZXBTKC_KeJieCunJiu      DECIMAL(18,2) NOT NULL DEFAULT 0,
    CKZXBTKC_LingKuCunKeChuKu INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_CKY_ZuiXinBaTaiKuCun_Bar ON CKY_ZuiXinBaTaiKuCun (PFS_No, FD_No);

-- Customers' stored wine; a bottle is in store while all four flags are 0.
CREATE TABLE StoredWine (
    FD_No              VARCHAR(6),
    SW_Quantity        DECIMAL(18,2) NOT NULL DEFAULT 0,
    SW_StorePrintSetNo TEXT,                                -- bar holding the wine
    SW_Resumed         INTEGER NOT NULL DEFAULT 0,
    SW_OpenedFlag      INTEGER NOT NULL DEFAULT 0,
    SW_TurnedStore     INTEGER NOT NULL DEFAULT 0,
    SW_CanceledFlag    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_StoredWine_Bar ON StoredWine (SW_StorePrintSetNo, FD_No);

-- Stored wine forfeited to the bar.
CREATE TABLE StoredWineChongGong (
    SWC_FoodNo          VARCHAR(6),
    SWC_Quantity        DECIMAL(18,2) NOT NULL DEFAULT 0,
    SWC_PrintSetNo      TEXT,
    SWC_TheDate         TEXT,
    SWC_JieZhuanBiaoZhi INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_StoredWineChongGong_Bar ON StoredWineChongGong (SWC_PrintSetNo, SWC_TheDate);

-- ===========================================================================
-- Flower-sale commissions
-- ===========================================================================

-- Commission percentages per flower item: booking staff, room host, promoter,
-- team leader, company, seller. GGHDTCS_LimitTPFA 1: only for the staff templates
-- listed in GongGuanHuaDanTiChengTPFA.
CREATE TABLE GongGuanHuaDanTiChengSet (
    GGHDTCS_ID          INTEGER PRIMARY KEY,
    GGHDTCS_FoodNo      VARCHAR(6),
    GGHDTCS_LimitTPFA   INTEGER NOT NULL DEFAULT 0,
    GGHDTCS_DingFangRen INTEGER NOT NULL DEFAULT 0,
    GGHDTCS_DaiFangRen  INTEGER NOT NULL DEFAULT 0,
    GGHDTCS_BenRen      INTEGER NOT NULL DEFAULT 0,
    GGHDTCS_LingDui     INTEGER NOT NULL DEFAULT 0,
    GGHDTCS_GongSi      INTEGER NOT NULL DEFAULT 0,
    GGHDTCS_Sale        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_GongGuanHuaDanTiChengSet_Food ON GongGuanHuaDanTiChengSet (GGHDTCS_FoodNo);

-- Staff commission templates a limited commission set applies to.
CREATE TABLE GongGuanHuaDanTiChengTPFA (
    GGHDTCS_ID INTEGER NOT NULL,
    GGTMP_ID   INTEGER NOT NULL
);
CREATE INDEX idx_GongGuanHuaDanTiChengTPFA_Set ON GongGuanHuaDanTiChengTPFA (GGHDTCS_ID, GGTMP_ID);

-- ===========================================================================
-- Members
-- ===========================================================================

-- Member card types.
CREATE TABLE VipCardType (
    VCT_No   TEXT NOT NULL PRIMARY KEY,
    VCT_Name TEXT
);

-- Member text message templates (22: gift credit given back on a return).
CREATE TABLE VipMobileMsgSet (
    MMS_No       INTEGER PRIMARY KEY,
    MMS_UsedFlag INTEGER NOT NULL DEFAULT 0,
    MMS_Msgs     TEXT
);

-- Member gift credit ("card gift, limited purchase") ledger: 'F' credit lines, 'D'
-- use and return lines. A purchase paid from one credit line names it in
-- VKZXGD_KouKaZeng_VKZXGD_ID; one spread over several names its MultID.
-- VKZXGD_ID is drawn by the program from AutoSerialNo ('VKZXGD_ID_VIP_KaZengXianGouDetail').
CREATE TABLE VIP_KaZengXianGouDetail (
    VKZXGD_ID                  INTEGER PRIMARY KEY,
    VCM_ID                     TEXT,                          -- member
    VKZXGD_Flag                VARCHAR(1),
    VKZXGD_SysDate             TEXT,
    VKZXGD_DateTime            TEXT,
    VKZXGD_FolioMasterID       TEXT,
    VKZXGD_RoomNo              TEXT,
    VKZXGD_Descript            TEXT,
    VKZXGD_CRMoney             DECIMAL(18,2) NOT NULL DEFAULT 0,
    VKZXGD_DRMoney             DECIMAL(18,2) NOT NULL DEFAULT 0,
    VKZXGD_Balance             DECIMAL(18,2) NOT NULL DEFAULT 0,
    VKZXGD_KaZengBalance       DECIMAL(18,2) NOT NULL DEFAULT 0,
    VKZXGD_F_InputGroupID      INTEGER,
    VKZXGD_IfWriteOff          INTEGER NOT NULL DEFAULT 0,
    VKZXGD_ClerkName           TEXT,
    VKZXGD_KouKaZeng_VKZXGD_ID INTEGER,
    VKZXGD_KouKaZeng_MultID    INTEGER,
    VKZXGD_FoodNo              VARCHAR(6),
    VKZXGD_FoodName            TEXT,
    VKZXGD_FoodPrice           DECIMAL(18,2) NOT NULL DEFAULT 0,
    VKZXGD_FoodQuantity        DECIMAL(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX idx_VIP_KaZengXianGouDetail_Group ON VIP_KaZengXianGouDetail (VKZXGD_F_InputGroupID, VKZXGD_FoodNo);

-- Amounts a spread purchase took from (or gave back to) each credit line.
-- VKZXGDM_ID is drawn from AutoSerialNo like VKZXGD_ID.
CREATE TABLE VIP_KaZengXianGouDetail_MultDec (
    VKZXGDM_ID        INTEGER PRIMARY KEY,
    VKZXGDM_VKZXGD_ID INTEGER,
    VKZXGDM_MultID    INTEGER,
    VKZXGDM_JinE      DECIMAL(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX idx_VIP_KaZengXianGouDetail_MultDec_Mult ON VIP_KaZengXianGouDetail_MultDec (VKZXGDM_MultID, VKZXGDM_VKZXGD_ID);
