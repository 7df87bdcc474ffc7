-- Returns, member gift credit and room changes for the demo venue: what the windows
-- "退品签收", "消费查询" / "退单" and "转房查询" need to show something. Loaded right after
-- demo-venue.sql by `servora-admin demo seed DB`, with the same demo_clock table.
--
-- Input groups 7 to 10 and the bar's print groups 5 and 6 continue the numbering of
-- demo-venue.sql; the counters are moved on at the end.

-- ---------------------------------------------------------------------------
-- Members with gift credit ("卡赠限购")
-- ---------------------------------------------------------------------------
INSERT INTO VipCardType (VCT_No, VCT_Name) VALUES ('01', '银卡'), ('02', '金卡');
INSERT INTO VipMobileMsgSet (MMS_No, MMS_UsedFlag, MMS_Msgs)
    VALUES (22, 1, '尊敬的会员,您的卡赠已退回[金额]元');

UPDATE Master SET MT_IFVIP = 1, MT_VIPTypeNo = '02' WHERE MT_ID = 'M003';
UPDATE Master SET MT_IFVIP = 1, MT_VIPTypeNo = '01' WHERE MT_ID = 'M009';

-- 104 (王总, gold card V0001): 2 Corona paid from one credit line of 200.
-- 202 (冯先生, silver card V0002): 2 cola paid from two credit lines, 20 and 10.
INSERT INTO Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, F_Quantity,
                   F_InputGroupID, F_InputGroupCount, F_InputTime, F_InputClerkNo,
                   F_InputClerk, F_InputLocate, F_PrinterNo, F_IfLowLimitRoomPrice,
                   F_FreeType, F_VIPID, F_VIPCardNo, F_VIPName, F_VIPTypeName,
                   F_VipPayedOfZengSong, F_IfPrinted, F_PrintTime, F_PrintGroupID, F_OutPrintSetNo)
SELECT v.mt, v.fd, v.name, v.monad, 'F', v.price, v.qty, v.grp, 0, datetime(c.now, v.entered),
       'D004', '赵敏', '无线点单', v.printer, 1, 2, v.vip, v.card, v.member, v.kind,
       v.price * v.qty, 1, strftime('%Y-%m-%d %H:%M', c.now, v.entered, '+1 minutes'), v.pgroup, '01'
FROM demo_clock c, (
    SELECT 'M003' mt, '10103' fd, '科罗娜' name, '瓶' monad, 30 price, 2 qty, 7 grp, '-60 minutes' entered, '11' printer, 'V0001' vip, '880001' card, '王总' member, '金卡' kind, '5' pgroup
    UNION ALL SELECT 'M009', '10301', '可乐', '罐', 15, 2, 8, '-40 minutes', '12', 'V0002', '880002', '冯先生', '银卡', '6'
) v;

INSERT INTO VIP_KaZengXianGouDetail (VKZXGD_ID, VCM_ID, VKZXGD_Flag, VKZXGD_SysDate,
                                     VKZXGD_DateTime, VKZXGD_Descript, VKZXGD_CRMoney,
                                     VKZXGD_DRMoney, VKZXGD_Balance, VKZXGD_KaZengBalance,
                                     VKZXGD_F_InputGroupID, VKZXGD_ClerkName,
                                     VKZXGD_KouKaZeng_VKZXGD_ID, VKZXGD_KouKaZeng_MultID,
                                     VKZXGD_FoodNo, VKZXGD_FoodName, VKZXGD_FoodPrice,
                                     VKZXGD_FoodQuantity, VKZXGD_FolioMasterID, VKZXGD_RoomNo)
SELECT v.id, v.vip, v.flag, c.today, strftime('%Y-%m-%d %H:%M', c.now, v.at), v.descript, v.cr,
       v.dr, v.balance, v.left_, v.grp, '赵敏', v.line, v.mult, v.fd, v.name, v.price, v.qty, v.mt, v.room
FROM demo_clock c, (
    SELECT 1 id, 'V0001' vip, 'F' flag, '-30 days' at, '充值赠送' descript, 200 cr, 0 dr, 200 balance, 140 left_, NULL grp, NULL line, NULL mult, NULL fd, NULL name, 0 price, 0 qty, NULL mt, NULL room
    UNION ALL SELECT 2, 'V0001', 'D', '-60 minutes', '卡赠消费', 0, 60, -60, 0, 7, 1, NULL, '10103', '科罗娜', 30, 2, 'M003', '104'
    UNION ALL SELECT 3, 'V0002', 'F', '-20 days', '充值赠送', 20, 0, 20, 0, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL
    UNION ALL SELECT 4, 'V0002', 'F', '-10 days', '生日赠送', 10, 0, 10, 0, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL
    UNION ALL SELECT 5, 'V0002', 'D', '-40 minutes', '卡赠消费', 0, 30, -30, 0, 8, NULL, 1, '10301', '可乐', 15, 2, 'M009', '202'
) v;

INSERT INTO VIP_KaZengXianGouDetail_MultDec (VKZXGDM_ID, VKZXGDM_VKZXGD_ID, VKZXGDM_MultID, VKZXGDM_JinE)
VALUES (1, 3, 1, 20), (2, 4, 1, 10);

-- ---------------------------------------------------------------------------
-- Returns of the evening
-- ---------------------------------------------------------------------------
-- 101: the cashier took back 1 Budweiser (executed there, a return row the bar has not
-- printed yet) and nobody at the bar has signed it off.
INSERT INTO Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, F_Quantity,
                   F_InputGroupID, F_InputGroupCount, F_InputTime, F_InputClerk,
                   F_InputLocate, F_PrinterNo, F_IfLowLimitRoomPrice, F_ReceivedFlag,
                   F_ReturnReason, F_Note, F_Return_OldFolioID)
SELECT 'M001', '10101', '百威啤酒', '瓶', 'N', 25, -1, 9, 0, datetime(now, '-20 minutes'), '刘芳',
       '收银', '11', 1, 1, '客人要求', '刘芳[退]',
       (SELECT F_ID FROM Folio WHERE MT_ID = 'M001' AND FD_No = '10101' AND F_Quantity > 0)
FROM demo_clock;
UPDATE Folio SET F_ReturnedQuantity = 1 WHERE MT_ID = 'M001' AND FD_No = '10101' AND F_Quantity > 0;

-- 101: the kitchen itself took back the popcorn (signed off at once, already printed).
INSERT INTO Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, F_Quantity,
                   F_InputGroupID, F_InputGroupCount, F_InputTime, F_InputClerk,
                   F_InputLocate, F_PrinterNo, F_IfLowLimitRoomPrice, F_ReceivedFlag,
                   F_ReturnReason, F_Note, F_Return_OldFolioID, F_IfPrinted, F_PrintTime,
                   F_PrintGroupID, F_OutPrintSetNo)
SELECT 'M001', '20201', '爆米花', '份', 'N', 28, -1, 10, 0, datetime(now, '-15 minutes'), '黄师傅',
       '收银', '31', 1, 1, '口味不好', '黄师傅[退]',
       (SELECT F_ID FROM Folio WHERE MT_ID = 'M001' AND FD_No = '20201' AND F_Quantity > 0), 1,
       strftime('%Y-%m-%d %H:%M', now, '-14 minutes'), '4', '02'
FROM demo_clock;
UPDATE Folio SET F_ReturnedQuantity = 1 WHERE MT_ID = 'M001' AND FD_No = '20201' AND F_Quantity > 0;

UPDATE Master SET MT_FoodMoney = 125, MT_FoodMoneyInLowlimitAfterDis = 125,
                  MT_FoodMoneyNoSettle = 125, MT_FoodMoneyNoSettleAfterDis = 125
    WHERE MT_ID = 'M001';

INSERT INTO Folio_ReturnList (FRL_SysDate, F_ID, FRL_TuiDanShu, FRL_LuRuDiDian, FRL_LuRuRen,
                              FRL_LuRuShiJian, FRL_ExecuteFlag, FRL_TuiDanZhiXingRen,
                              FRL_TuiDanZhiXingShiJian, FRL_TuiDanQianShouFlag,
                              FRL_TuiDanQianShouRen, FRL_TuiDanQianShouShiJian)
SELECT today, (SELECT F_ID FROM Folio WHERE MT_ID = 'M001' AND FD_No = '10101' AND F_Quantity > 0),
       1, '收银', '刘芳', datetime(now, '-20 minutes'), 1, '刘芳', datetime(now, '-20 minutes'), 0, NULL, NULL
FROM demo_clock
UNION ALL
SELECT today, (SELECT F_ID FROM Folio WHERE MT_ID = 'M001' AND FD_No = '20201' AND F_Quantity > 0),
       1, '出品点', '黄师傅', datetime(now, '-15 minutes'), 1, '黄师傅', datetime(now, '-15 minutes'), 1, '黄师傅',
       strftime('%Y-%m-%d %H:%M', now, '-15 minutes')
FROM demo_clock
UNION ALL
-- 201 has settled its bill so far: the cashier asked to take back 1 green tea, which is
-- still to be executed there ("退单处理中" in the viewer) and not signed off.
SELECT today, (SELECT F_ID FROM Folio WHERE MT_ID = 'M008' AND FD_No = '10306'),
       1, '收银', '刘芳', datetime(now, '-10 minutes'), 0, NULL, NULL, 0, NULL, NULL
FROM demo_clock;

-- A room move of yesterday, for the date box of "转并房查询".
INSERT INTO ChangeRoomList (CRL_Date, CRL_OLdRoom, CRL_NewRoom, CRL_Type, CRL_DateTime,
                            CRL_ExecuteClerk)
SELECT date(today, '-1 day'), '107', '109', '转台', datetime(now, '-1 day'), '陈思' FROM demo_clock;

-- ---------------------------------------------------------------------------
-- Counters, continuing after the rows above
-- ---------------------------------------------------------------------------
UPDATE AutoSerialNo SET ASN_NO = 10 WHERE ASN_TYPE = 'INPUTGROUPID';
UPDATE AutoSerialNo_PrintID SET ASN_NO = 6
    WHERE ASN_TYPE = (SELECT 'PRINTGROUPID01' || today FROM demo_clock);
UPDATE AutoSerialNo_PrintID SET ASN_NO = 4
    WHERE ASN_TYPE = (SELECT 'PRINTGROUPID02' || today FROM demo_clock);
INSERT INTO AutoSerialNo (ASN_TYPE, ASN_NO) VALUES
    ('VKZXGD_ID_VIP_KaZengXianGouDetail', 5), ('VKZXGDM_ID_VIP_KaZengXianGouDetail_MultDec', 2);
