-- The demo venue's bar inventory, loaded right after demo-venue.sql (which holds the
-- first goods, the two warehouses, the carry-forward snapshot of two weeks ago and the
-- first four documents). This file adds what makes every inventory window show real
-- figures: categories on three levels, thirty goods, purchases into both warehouses at
-- prices other than the snapshot's, transfers to the bar drawn first in, first out, the
-- bar's sales issues of the last days, more stored wine and forfeits.
--
-- Every date is relative to demo_clock.today; the carry-forward date is today - 14 days.
-- Ids continue after demo-venue.sql: documents 5-11, lines 7-31, batches 16-23 (document
-- batches), 114-130 and 205-220 (snapshot batches), allocation groups 4-8.

-- ---------------------------------------------------------------------------
-- Categories: 酒水 > 啤酒 > 国产啤酒 ..., and the goods moved into the third level.
-- ---------------------------------------------------------------------------
INSERT INTO CK_HuoPinLeiBie (HPLB_ID, HPLB_Name, HPLB_BianMaDengJi, HPLB_ShangJiBianMa) VALUES
    ('010101', '国产啤酒', 3, '0101'), ('010102', '进口啤酒', 3, '0101'),
    ('010201', '威士忌', 3, '0102'), ('010202', '白兰地', 3, '0102'), ('010203', '伏特加', 3, '0102'),
    ('010301', '碳酸饮料', 3, '0103'), ('010302', '茶饮果汁', 3, '0103'),
    ('010303', '功能饮料', 3, '0103'), ('010304', '饮用水', 3, '0103'),
    ('0202', '膨化食品', 2, '02');

UPDATE CK_HuoPin SET HPLB_ID = CASE HP_No
    WHEN 1 THEN '010101' WHEN 2 THEN '010101' WHEN 3 THEN '010102' WHEN 4 THEN '010102'
    WHEN 5 THEN '010201' WHEN 6 THEN '010202' WHEN 7 THEN '010201' WHEN 8 THEN '010301'
    WHEN 9 THEN '010301' WHEN 10 THEN '010303' WHEN 11 THEN '010304' WHEN 12 THEN '010302'
    ELSE HPLB_ID END;

INSERT INTO CK_HuoPin (HP_No, HP_Name, HP_GuiGe, HP_DanWei, HP_TiaoXingMa, HP_PinPai,
                       HP_ZhuJiMa, HPLB_ID, HP_LastInPrice, HP_LastOutPrice) VALUES
    (14, '嘉士伯', '330ml', '瓶', '6920584471017', '嘉士伯', 'JSB', '010102', 7.2, 7.2),
    (15, '福佳白啤', '330ml', '瓶', '5410228202902', '福佳', 'FJBP', '010102', 9.5, 9.5),
    (16, '雪花纯生', '500ml', '瓶', '6901035614368', '雪花', 'XHCS', '010101', 5.5, 5.5),
    (17, '哈尔滨啤酒', '500ml', '瓶', '6901035613279', '哈尔滨', 'HEBPJ', '010101', 4.8, 4.8),
    (18, '尊尼获加黑牌', '700ml', '瓶', '5000267024202', '尊尼获加', 'ZNHJ', '010201', 198, 198),
    (19, '百龄坛特醇', '700ml', '瓶', '5010106111536', '百龄坛', 'BLT', '010201', 120, 120),
    (20, '马爹利名士', '700ml', '瓶', '3219820000429', '马爹利', 'MDL', '010202', 390, 390),
    (21, '人头马VSOP', '700ml', '瓶', '3024480004508', '人头马', 'RTM', '010202', 450, 450),
    (22, '绝对伏特加', '700ml', '瓶', '7312040017034', '绝对', 'JDFTJ', '010203', 110, 110),
    (23, '王老吉', '310ml', '罐', '6902395688880', '王老吉', 'WLJ', '010302', 3, 3),
    (24, '苏打水', '350ml', '瓶', '6921168558049', '屈臣氏', 'SDS', '010301', 2.5, 2.5),
    (25, '柠檬茶', '1L', '盒', '6920459950135', '维他', 'NMC', '010302', 3.5, 3.5),
    (26, '橙汁', '1L', '盒', '6908946287162', '汇源', 'CZ', '010302', 8, 8),
    (27, '椰汁', '245ml', '罐', '6901121015022', '椰树', 'YZ', '010302', 3.2, 3.2),
    (28, '东鹏特饮', '250ml', '瓶', '6938888889896', '东鹏', 'DPTY', '010303', 3, 3),
    (29, '瓜子', '200g', '袋', '6924187820272', '洽洽', 'GZ', '0201', 8, 8),
    (30, '薯片', '104g', '袋', '6924743915763', '乐事', 'SP', '0202', 6.5, 6.5);

-- The iced lemon tea on the menu is made from the boxed lemon tea.
UPDATE Food SET FD_WaveInterFaceCode = '25' WHERE FD_No = '10305';

-- Last purchase prices: the new goods in the main warehouse, every goods item in the
-- drinks warehouse and at the bar.
INSERT INTO CK_PriceOfCangKu (CPCK_HpNo, CPCK_CangKuNo, CPCK_LeiBie, CPCK_LastInPrice)
    SELECT HP_No, '01', 0, HP_LastInPrice FROM CK_HuoPin WHERE HP_No >= 14;
INSERT INTO CK_PriceOfCangKu (CPCK_HpNo, CPCK_CangKuNo, CPCK_LeiBie, CPCK_LastInPrice)
    SELECT HP_No, '02', 0, HP_LastInPrice FROM CK_HuoPin;
INSERT INTO CK_PriceOfCangKu (CPCK_HpNo, CPCK_CangKuNo, CPCK_LeiBie, CPCK_LastInPrice)
    SELECT HP_No, '01', 1, HP_LastInPrice FROM CK_HuoPin;
UPDATE CK_PriceOfCangKu SET CPCK_LastInPrice = 8.8 WHERE CPCK_HpNo = 1 AND CPCK_CangKuNo = '01' AND CPCK_LeiBie = 0;
UPDATE CK_PriceOfCangKu SET CPCK_LastInPrice = 6.2 WHERE CPCK_HpNo = 2 AND CPCK_CangKuNo = '01' AND CPCK_LeiBie = 0;
UPDATE CK_PriceOfCangKu SET CPCK_LastInPrice = 2.3 WHERE CPCK_HpNo = 8 AND CPCK_CangKuNo = '01' AND CPCK_LeiBie = 0;

-- ---------------------------------------------------------------------------
-- Snapshot batches of the new goods: batch 100 + goods number in the main warehouse,
-- 200 + goods number in the drinks warehouse (carried at a slightly older price).
-- ---------------------------------------------------------------------------
INSERT INTO CK_KuCunJieZhuan (HP_No, CK_No, KCJZ_ChangKuLeiBie, KCJZ_JieZhuanRiQi,
                              KCJZ_KuCunShuLiang, KCJZ_PiHaoID, KCJZ_DanJia, KCJZ_JinE)
SELECT v.hp, '01', 0, date(c.today, '-14 days'), v.qty, 100 + v.hp, v.price, v.qty * v.price
FROM demo_clock c, (
    SELECT 14 hp, 48 qty, 7 price UNION ALL SELECT 15, 24, 9.5 UNION ALL SELECT 16, 120, 5.5
    UNION ALL SELECT 17, 120, 4.8 UNION ALL SELECT 18, 6, 195 UNION ALL SELECT 19, 6, 120
    UNION ALL SELECT 22, 6, 110 UNION ALL SELECT 23, 72, 3 UNION ALL SELECT 24, 48, 2.5
    UNION ALL SELECT 25, 24, 3.5 UNION ALL SELECT 26, 12, 8 UNION ALL SELECT 27, 48, 3.2
    UNION ALL SELECT 28, 48, 3 UNION ALL SELECT 29, 30, 8 UNION ALL SELECT 30, 30, 6.5
) v;
INSERT INTO CK_KuCunJieZhuan (HP_No, CK_No, KCJZ_ChangKuLeiBie, KCJZ_JieZhuanRiQi,
                              KCJZ_KuCunShuLiang, KCJZ_PiHaoID, KCJZ_DanJia, KCJZ_JinE)
SELECT v.hp, '02', 0, date(c.today, '-14 days'), v.qty, 200 + v.hp, v.price, v.qty * v.price
FROM demo_clock c, (
    SELECT 5 hp, 6 qty, 200 price UNION ALL SELECT 6, 6, 410 UNION ALL SELECT 20, 3, 380
) v;

-- ---------------------------------------------------------------------------
-- Documents since the snapshot. Purchases (kind 1) come from the venue's stock office;
-- their lines are the batches the warehouses draw on. Sales issues (kind 4, direction -1)
-- book the bar's consumption of a day, split into sold, stored wine, set menus, rule
-- gifts and manager's gifts.
-- ---------------------------------------------------------------------------
INSERT INTO CK_DanJu (DJ_ID, DJ_No, DJ_DanJuLeiBie, DJ_FangXiang, DJ_DanJuRiQi, DJ_DanJuHao,
                      DJ_CangKuNo, DJ_ChuPinDianNo, DJ_PiHaoID, DJ_JingShouRen, DJ_BeiZhu,
                      DJ_ZhiDanRenNo, DJ_ZhiDanRen, DJ_ZhiDanShiJian, DJ_ShenHeBiaoZhi,
                      DJ_ShenHeRenNo, DJ_ShenHeRen, DJ_ShenHeShiJian, DJ_JieZhuanBiaoZhi)
SELECT v.id, v.prefix || strftime('%Y%m%d', c.today, v.day) || '001', v.kind, v.dir,
       date(c.today, v.day), v.paper, v.wh, v.bar, v.batch, v.handler, v.note, v.maker, v.makername,
       strftime('%Y-%m-%d %H:%M', c.today, v.day, '+14 hours'), v.approved,
       CASE WHEN v.approved = 1 THEN 'B01' END, CASE WHEN v.approved = 1 THEN '周敏' END,
       CASE WHEN v.approved = 1 THEN strftime('%Y-%m-%d %H:%M', c.today, v.day, '+17 hours') END, 0
FROM demo_clock c, (
    SELECT 5 id, 'RK' prefix, 1 kind, 1 dir, '-10 days' day, 'CG-0301' paper, '01' wh, NULL bar, NULL batch, '采购部' handler, '啤酒饮料补货' note, 'S01' maker, '库管' makername, 1 approved
    UNION ALL SELECT 6, 'RK', 1, 1, '-6 days', 'CG-0305', '02', NULL, NULL, '采购部', '洋酒到货', 'S01', '库管', 1
    UNION ALL SELECT 7, 'DB', 3, 1, '-8 days', 'A-0306', '01', '01', 24, '吴强', '啤酒可乐调入吧台', 'B01', '周敏', 1
    UNION ALL SELECT 8, 'DB', 3, 1, '-4 days', 'A-0310', '01', '01', 25, '吴强', '', 'B02', '吴强', 0
    UNION ALL SELECT 9, 'XS', 4, -1, '-3 days', '', NULL, '01', NULL, '', '营业出品', 'S01', '库管', 1
    UNION ALL SELECT 10, 'XS', 4, -1, '-2 days', '', NULL, '01', NULL, '', '营业出品', 'S01', '库管', 1
    UNION ALL SELECT 11, 'XS', 4, -1, '-1 days', '', NULL, '01', NULL, '', '营业出品', 'S01', '库管', 0
) v;

INSERT INTO CK_DanJuMingXi (DJMX_ID, DJ_ID, HP_No, DJMX_ShuLiang, DJMX_DanJia, DJMX_JinE,
                            DJMX_BeiZhu, DJMX_ChuKuGroupID, DJMX_PiHaoID,
                            DJMX_XS, DJMX_DH, DJMX_TCP, DJMX_LS, DJMX_ZS) VALUES
    -- Purchases: batches 16 to 23.
    (7, 5, 1, 120, 8.8, 1056, NULL, NULL, 16, 0, 0, 0, 0, 0),
    (8, 5, 2, 120, 6.2, 744, NULL, NULL, 17, 0, 0, 0, 0, 0),
    (9, 5, 14, 96, 7.2, 691.2, NULL, NULL, 18, 0, 0, 0, 0, 0),
    (10, 5, 8, 240, 2.3, 552, NULL, NULL, 19, 0, 0, 0, 0, 0),
    (11, 5, 18, 12, 198, 2376, NULL, NULL, 20, 0, 0, 0, 0, 0),
    (12, 6, 5, 12, 205, 2460, NULL, NULL, 21, 0, 0, 0, 0, 0),
    (13, 6, 20, 6, 390, 2340, NULL, NULL, 22, 0, 0, 0, 0, 0),
    (14, 6, 6, 6, 430, 2580, NULL, NULL, 23, 0, 0, 0, 0, 0),
    -- Transfers to the bar, priced first in, first out (draws below): the cola takes the
    -- rest of the snapshot batch at 2.2 and then the new purchase at 2.3.
    (15, 7, 1, 120, 8.5, 1020, NULL, 4, NULL, 0, 0, 0, 0, 0),
    (16, 7, 14, 48, 7, 336, NULL, 5, NULL, 0, 0, 0, 0, 0),
    (17, 7, 8, 192, 2.2, 422.4, NULL, 6, NULL, 0, 0, 0, 0, 0),
    (18, 7, 8, 48, 2.3, 110.4, NULL, 6, NULL, 0, 0, 0, 0, 0),
    (19, 8, 2, 96, 6, 576, NULL, 7, NULL, 0, 0, 0, 0, 0),
    (20, 8, 18, 4, 195, 780, '客人预订', 8, NULL, 0, 0, 0, 0, 0),
    -- Sales issues of the last three days.
    (21, 9, 1, 60, 8.5, 510, NULL, NULL, NULL, 50, 6, 0, 2, 2),
    (22, 9, 2, 40, 6, 240, NULL, NULL, NULL, 40, 0, 0, 0, 0),
    (23, 9, 8, 70, 2.2, 154, NULL, NULL, NULL, 60, 0, 6, 0, 4),
    (24, 9, 5, 2, 210, 420, NULL, NULL, NULL, 1, 1, 0, 0, 0),
    (25, 10, 1, 48, 8.5, 408, NULL, NULL, NULL, 42, 6, 0, 0, 0),
    (26, 10, 14, 20, 7, 140, NULL, NULL, NULL, 18, 0, 0, 2, 0),
    (27, 10, 12, 18, 2.5, 45, NULL, NULL, NULL, 12, 0, 6, 0, 0),
    (28, 11, 1, 36, 8.5, 306, NULL, NULL, NULL, 30, 0, 6, 0, 0),
    (29, 11, 2, 30, 6, 180, NULL, NULL, NULL, 30, 0, 0, 0, 0),
    (30, 11, 18, 1, 195, 195, NULL, NULL, NULL, 1, 0, 0, 0, 0),
    (31, 11, 8, 30, 2.2, 66, NULL, NULL, NULL, 28, 0, 0, 0, 2);

-- The transfers' draws on the main warehouse's batches.
INSERT INTO CK_ChuKuMingXi (DJMX_ID, CKMX_GroupID, CKMX_PiHaoID, CKMX_DanJia, CKMX_ShuLiang,
                            CKMX_JinE) VALUES
    (15, 4, 1, 8.5, 120, 1020), (16, 5, 114, 7, 48, 336), (17, 6, 8, 2.2, 192, 422.4),
    (18, 6, 19, 2.3, 48, 110.4), (19, 7, 2, 6, 96, 576), (20, 8, 118, 195, 4, 780);

INSERT INTO MasterAndBillNo (MB_Type, MB_No, MB_Date)
    SELECT substr(DJ_No, 1, 10), 1, DJ_DanJuRiQi FROM CK_DanJu WHERE DJ_ID >= 5;

-- ---------------------------------------------------------------------------
-- Stored wine: an opened bottle (no longer in store), another guest's whiskey, and two
-- more forfeits (one already carried forward).
-- ---------------------------------------------------------------------------
INSERT INTO StoredWine (FD_No, SW_Quantity, SW_StorePrintSetNo, SW_OpenedFlag) VALUES
    ('10203', 1, '01', 0), ('10102', 3, '01', 1);

INSERT INTO StoredWineChongGong (SWC_FoodNo, SWC_Quantity, SWC_PrintSetNo, SWC_TheDate,
                                 SWC_JieZhuanBiaoZhi)
    SELECT '10102', 2, '01', date(today, '-3 days'), 0 FROM demo_clock
    UNION ALL SELECT '10201', 1, '01', date(today, '-20 days'), 1 FROM demo_clock;

-- ---------------------------------------------------------------------------
-- Counters, continuing after the rows above.
-- ---------------------------------------------------------------------------
UPDATE AutoSerialNo SET ASN_NO = (SELECT Max(DJ_ID) FROM CK_DanJu) WHERE ASN_TYPE = 'DJ_ID';
UPDATE AutoSerialNo SET ASN_NO = (SELECT Max(DJMX_ID) FROM CK_DanJuMingXi) WHERE ASN_TYPE = 'DJMX_ID';
-- Batch ids: above every document and snapshot batch id in use.
UPDATE AutoSerialNo SET ASN_NO = 230 WHERE ASN_TYPE = 'DJ_PiHaoID';
UPDATE AutoSerialNo SET ASN_NO = (SELECT Max(CKMX_GroupID) FROM CK_ChuKuMingXi) WHERE ASN_TYPE = 'CKMX_GROUPID';
