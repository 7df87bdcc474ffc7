-- The demo venue: a small karaoke venue with 40 rooms and hall tables, a bar and a
-- kitchen, a drinks/fruit/snacks menu, runners, operators and a little bar stock.
--
-- Loaded by `servora-admin demo seed DB` into a fresh embedded venue database. Every
-- date and time is written relative to the moment of seeding, which the command puts
-- into the temporary table demo_clock (now: 'yyyy-MM-dd hh:mm:00', today: the business
-- date) before it runs this script; the command also writes the database version, the
-- business date and the scrambled passwords.
--
-- Printer numbers are two characters: the menu item's print class (Food.FD_PrintClass:
-- 1 drinks, 2 fruit, 3 kitchen) followed by the room's print location (R_PrintLocate:
-- 1 first floor, 2 VIP floor, 3 hall). The bar "01" serves drinks everywhere and the
-- VIP floor's fruit, the upstairs bar "03" (demo-stock.sql) the fruit of the first floor
-- and the hall, the kitchen "02" serves class 3. No two print points share a number:
-- points that did would print the same orders.

-- ---------------------------------------------------------------------------
-- Venue parameters
-- ---------------------------------------------------------------------------
INSERT INTO OK_SysPara (SP_Name, SP_Value) VALUES
    ('大厅点单收款方式', '0'),
    ('大厅落单出品方式', '0'),
    ('大厅消费不足最低消费收款方式', '0'),
    ('M1读卡器型号', '0'),
    ('启用培训库', '0'),
    ('当前是否正在使用培训库', '0'),
    ('出品单上是否打印单价', '1'),
    ('仓库接口模式', '0');

INSERT INTO CK_CanShu (CKCS_Name, CKCS_Value)
    SELECT '结转日期', date(today, '-14 days') FROM demo_clock;

INSERT INTO Sys_SysInfo (SI_VIPWithCenter, SI_CS_ID, SI_CS_Name) VALUES (0, NULL, NULL);

-- Room board style: the defaults, with a soft gradient on every cell.
INSERT INTO Sys_MainFormSet (MFS_ID, MFS_JianBianSe_NotSelected, MFS_JianBianSe_Selected,
                             MFS_Selected_PenWidth, MFS_AFontName, MFS_BFontName,
                             MFS_RoomNoFontName, MFS_RoomTypeFontName,
                             MFS_OpenTimesFontName, MFS_ManCountFontName)
VALUES (1, 1, 1, 2, 'Noto Sans CJK SC', 'Noto Sans CJK SC', 'Noto Sans CJK SC',
        'Noto Sans CJK SC', 'Noto Sans CJK SC', 'Noto Sans CJK SC');

-- ---------------------------------------------------------------------------
-- Print points: the bar prints at once with no password (the demo logs in to it
-- unattended); the kitchen needs a runner's card and has a password (set by the
-- seeding command). Both use the fixed ticket layout.
-- ---------------------------------------------------------------------------
INSERT INTO PrintFoodSet (PFS_No, PFS_Name, PFS_PassWord, PFS_SetCode, PFS_PrintMode,
                          PFS_ManuSelectMode, PFS_TransNeedCard, PFS_BillFormat,
                          PFS_PrintTimes, PFS_MergeWay, PFS_SecondMode, PFS_FirstName,
                          PFS_SecondName, PFS_CanReturnFolio, PFS_IDMode, PFS_MainFormSetID,
                          PFS_TransFoodLocate, PFS_WithStore, PFS_CangKuID)
VALUES
    ('01', '吧台', NULL, '11;12;13;22', 0, 0, 0, 0, 1, 1, 0, '', '', 1, 0, 1, '1', 1, 1),
    ('02', '厨房', NULL, '31;32;33', 1, 0, 1, 0, 2, 1, 1, '厨房联', '传菜联', 1, 0, 1, '1', 0, 0);

-- ---------------------------------------------------------------------------
-- Staff
-- ---------------------------------------------------------------------------
INSERT INTO RS_DangAn (DA_ID, DA_XingMing, DA_YiMing, DA_ZhiWu, DA_ShouJiHao, DA_CardId,
                       DA_RenShiZhuangTai, GGTMP_ID) VALUES
    ('D001', '王建国', '阿国', '经理', '13811110001', '0000080001', 0, NULL),
    ('D002', '刘芳', '芳芳', '主管', '13811110002', '0000080002', 0, NULL),
    ('D003', '陈思', '思思', '订房员', '13811110003', '0000080003', 0, NULL),
    ('D004', '赵敏', NULL, '服务员', '13811110004', '0000080004', 0, NULL),
    ('D005', '孙丽', NULL, '服务员', '13811110005', '0000080005', 0, NULL),
    ('D006', '周杰', NULL, '服务员', '13811110006', '0000080006', 0, NULL),
    ('B01', '周敏', NULL, '吧台主管', '13811110101', '0000090001', 0, NULL),
    ('B02', '吴强', NULL, '吧员', '13811110102', '0000090002', 0, NULL),
    ('B03', '郑丽', NULL, '吧员', '13811110103', '0000090003', 1, NULL),
    ('K01', '黄师傅', NULL, '厨师长', '13811110201', '0000090004', 0, NULL);

-- Operators at the print points and their rights (01 transfers, 02 profit/loss,
-- 03 bar stock, 04 out-of-stock list, 06 returns). Passwords are set by the seeding
-- command; 郑丽 has left (DA_RenShiZhuangTai 1) and is refused whatever she types.
INSERT INTO PrintFoodOperater (PFO_ClerkNo, PFO_ClerkName, PFO_PassWord, PFO_IfUsed,
                               PFO_Right_01, PFO_Right_02, PFO_Right_03, PFO_Right_04,
                               PFO_Right_05, PFO_Right_06) VALUES
    ('B01', '周敏', '', 1, 1, 1, 1, 1, 0, 1),
    ('B02', '吴强', '', 1, 1, 0, 0, 1, 0, 0),
    ('B03', '郑丽', '', 1, 1, 1, 1, 1, 0, 1),
    ('K01', '黄师傅', '', 1, 0, 0, 0, 1, 0, 1);

-- Runners and their staff cards: carrying right, the most they may carry uncollected,
-- and the most pay-first rooms with uncollected items (0 = no limit). Card numbers are
-- written as the readers give them: ten digits, zero-padded (card 10001 is "0000010001").
INSERT INTO Clerk (C_No, C_Name, C_CardNo, C_Rights_TransFood, C_CreditMoney,
                   C_LimitRoomsOfHall) VALUES
    ('C001', '小李', '0000010001', 1, 2000, 3),
    ('C002', '小张', '0000010002', 1, 500, 0),
    ('C003', '小赵', '0000010003', 0, 0, 0),
    ('C004', '小周', '0000010004', 1, 1000, 2),
    ('C005', '小吴', '0000010005', 1, 3000, 0);

-- ---------------------------------------------------------------------------
-- Rooms and hall tables
-- ---------------------------------------------------------------------------
INSERT INTO RoomRegion (RR_ID, RR_Name) VALUES (1, '一楼包房'), (2, '二楼贵宾区'), (3, '大厅');

INSERT INTO RoomType (RT_ID, RT_Name) VALUES
    (1, '小包'), (2, '中包'), (3, '大包'), (4, '豪华包'), (5, '卡座'), (6, '散台');

INSERT INTO OK_Room (R_No, RT_ID, RR_ID, R_OrderNum, R_LowRoomPrice, R_SettleMode,
                     R_ManCount, R_PrintLocate, R_TransFoodLocate, R_OpenTimes) VALUES
    ('101', 1, 1, 1, 300, 0, 6, '1', '1', 1),
    ('102', 1, 1, 2, 300, 0, 6, '1', '1', 2),
    ('103', 2, 1, 3, 500, 0, 10, '1', '1', 1),
    ('104', 2, 1, 4, 500, 0, 10, '1', '1', 1),
    ('105', 2, 1, 5, 500, 0, 10, '1', '1', 1),
    ('106', 3, 1, 6, 800, 0, 15, '1', '1', 0),
    ('107', 1, 1, 7, 300, 0, 6, '1', '1', 1),
    ('108', 1, 1, 8, 300, 0, 6, '1', '1', 1),
    ('109', 2, 1, 9, 500, 0, 10, '1', '1', 1),
    ('110', 3, 1, 10, 800, 0, 15, '1', '1', 0),
    ('111', 3, 1, 11, 800, 0, 15, '1', '1', 1),
    ('112', 1, 1, 12, 300, 0, 6, '1', '1', 2),
    ('113', 2, 1, 13, 500, 0, 10, '1', '1', 1),
    ('114', 1, 1, 14, 300, 0, 6, '1', '1', 0),
    ('201', 4, 2, 21, 1500, 1, 20, '2', '2', 1),
    ('202', 3, 2, 22, 800, 0, 15, '2', '2', 1),
    ('203', 4, 2, 23, 1500, 0, 20, '2', '2', 1),
    ('204', 3, 2, 24, 800, 0, 15, '2', '2', 1),
    ('205', 4, 2, 25, 1500, 0, 20, '2', '2', 0),
    ('206', 3, 2, 26, 800, 0, 15, '2', '2', 1),
    ('207', 3, 2, 27, 800, 0, 15, '2', '2', 1),
    ('208', 4, 2, 28, 1500, 0, 20, '2', '2', 0),
    ('209', 3, 2, 29, 800, 0, 15, '2', '2', 0),
    ('210', 4, 2, 30, 1500, 0, 20, '2', '2', 1),
    ('卡01', 5, 3, 41, 200, 1, 4, '3', '3', 1),
    ('卡02', 5, 3, 42, 200, 1, 4, '3', '3', 1),
    ('卡03', 5, 3, 43, 200, 1, 4, '3', '3', 1),
    ('卡04', 5, 3, 44, 200, 1, 4, '3', '3', 1),
    ('卡05', 5, 3, 45, 200, 1, 4, '3', '3', 0),
    ('卡06', 5, 3, 46, 200, 1, 4, '3', '3', 1),
    ('卡07', 5, 3, 47, 200, 1, 4, '3', '3', 0),
    ('卡08', 5, 3, 48, 200, 1, 4, '3', '3', 0),
    ('台01', 6, 3, 51, 0, 1, 2, '3', '3', 1),
    ('台02', 6, 3, 52, 0, 1, 2, '3', '3', 0),
    ('台03', 6, 3, 53, 0, 1, 2, '3', '3', 1),
    ('台04', 6, 3, 54, 0, 1, 2, '3', '3', 0),
    ('台05', 6, 3, 55, 0, 1, 2, '3', '3', 1),
    ('台06', 6, 3, 56, 0, 1, 2, '3', '3', 0),
    ('台07', 6, 3, 57, 0, 1, 2, '3', '3', 1),
    ('台08', 6, 3, 58, 0, 1, 2, '3', '3', 0);

-- Room flags: a guest being led in (110 is also reserved, 114 is empty), cleaning,
-- merged into another room, moved out, under repair.
UPDATE OK_Room SET R_Flag = 1 WHERE R_No IN ('110', '114');
UPDATE OK_Room SET R_Flag = 4 WHERE R_No IN ('108', '112');
UPDATE OK_Room SET R_Flag = 6, R_MergeRoomNo = '111' WHERE R_No = '113';
UPDATE OK_Room SET R_Flag = 6, R_MergeRoomNo = '卡04' WHERE R_No = '卡06';
UPDATE OK_Room SET R_Flag = 4, R_TransOutRoomNo = '台05' WHERE R_No = '台07';
UPDATE OK_Room SET R_IfBad = 1, R_BadReason = '音响故障,等待维修' WHERE R_No = '209';

-- ---------------------------------------------------------------------------
-- Bills of the business day
-- ---------------------------------------------------------------------------
-- Open rooms ('I'): pay-later rooms upstairs, pay-first hall tables and VIP room 201.
INSERT INTO Master (MT_ID, R_No, RT_ID, MT_Date, MT_State, MT_SettleMode, MT_GuestName,
                    MT_MobileNo, MT_ManCount, MT_CheckInClerk, MT_CheckInDateTime,
                    MT_LowLimitMoney)
SELECT v.id, v.room, v.rt, c.today, 'I', v.settle, v.guest, v.mobile, v.men, '刘芳',
       datetime(c.now, v.since), v.low
FROM demo_clock c, (
    SELECT 'M001' id, '101' room, 1 rt, 0 settle, '张先生' guest, '13800138001' mobile, 5 men, '-80 minutes' since, 300 low
    UNION ALL SELECT 'M002', '102', 1, 0, '李女士', '13900139002', 4, '-45 minutes', 300
    UNION ALL SELECT 'M003', '104', 2, 0, '王总', '13700137003', 8, '-120 minutes', 500
    UNION ALL SELECT 'M004', '105', 2, 0, '赵先生', '13600136004', 6, '-30 minutes', 500
    UNION ALL SELECT 'M005', '107', 1, 0, '孙小姐', '13500135005', 3, '-15 minutes', 300
    UNION ALL SELECT 'M006', '109', 2, 0, '周先生', '13400134006', 9, '-95 minutes', 500
    UNION ALL SELECT 'M007', '111', 3, 0, '吴总', '13300133007', 14, '-150 minutes', 800
    UNION ALL SELECT 'M008', '201', 4, 1, '郑总', '13200132008', 18, '-100 minutes', 1500
    UNION ALL SELECT 'M009', '202', 3, 0, '冯先生', '13100131009', 12, '-70 minutes', 800
    UNION ALL SELECT 'M010', '204', 3, 0, '陈女士', '13000130010', 10, '-55 minutes', 800
    UNION ALL SELECT 'M011', '206', 3, 0, '褚先生', '15900159011', 11, '-25 minutes', 800
    UNION ALL SELECT 'M012', '210', 4, 0, '卫总', '15800158012', 16, '-130 minutes', 1500
    UNION ALL SELECT 'M013', '卡01', 5, 1, '蒋先生', '15700157013', 4, '-60 minutes', 200
    UNION ALL SELECT 'M014', '卡02', 5, 1, '沈女士', '15600156014', 3, '-35 minutes', 200
    UNION ALL SELECT 'M015', '卡04', 5, 1, '韩先生', '15500155015', 6, '-50 minutes', 200
    UNION ALL SELECT 'M016', '台01', 6, 1, '杨先生', '15300153016', 2, '-20 minutes', 0
    UNION ALL SELECT 'M017', '台03', 6, 1, '朱小姐', '15200152017', 2, '-10 minutes', 0
    UNION ALL SELECT 'M018', '台05', 6, 1, '秦先生', '15100151018', 2, '-40 minutes', 0
) v;

-- Rooms settling ('S'); 卡03 has printed its bill in advance.
INSERT INTO Master (MT_ID, R_No, RT_ID, MT_Date, MT_State, MT_SettleMode, MT_GuestName,
                    MT_MobileNo, MT_ManCount, MT_CheckInClerk, MT_CheckInDateTime,
                    MT_LowLimitMoney, MT_SettleDateTime, MT_PreSettleFlag)
SELECT v.id, v.room, v.rt, c.today, 'S', v.settle, v.guest, v.mobile, v.men, '刘芳',
       datetime(c.now, v.since), v.low, datetime(c.now, v.settled), v.pre
FROM demo_clock c, (
    SELECT 'M019' id, '103' room, 2 rt, 0 settle, '尤先生' guest, '18600186019' mobile, 7 men, '-180 minutes' since, 500 low, '-5 minutes' settled, 0 pre
    UNION ALL SELECT 'M020', '203', 4, 0, '许总', '18500185020', 15, '-200 minutes', 1500, '-3 minutes', 0
    UNION ALL SELECT 'M021', '卡03', 5, 1, '何女士', '18400184021', 4, '-90 minutes', 200, '-8 minutes', 1
) v;

-- Reservations ('R'): 106 is held until an hour from now, 205's hold ran out ten
-- minutes ago (the room board cancels it), 208 is held without a limit, and the guests
-- of 110 are being led to their room.
INSERT INTO Master (MT_ID, R_No, RT_ID, MT_Date, MT_State, MT_SettleMode, MT_GuestName,
                    MT_MobileNo, MT_ManCount, MT_ReserveDateTime, MT_ArriveDateTime,
                    MT_ReserveIfAutoCancelRoom, MT_AutoCancelTime, MT_LowLimitMoney)
SELECT v.id, v.room, v.rt, c.today, 'R', 0, v.guest, v.mobile, v.men,
       datetime(c.now, v.booked), datetime(c.now, v.arrive), v.auto,
       CASE WHEN v.auto = 1 THEN datetime(c.now, v.cancel) END, v.low
FROM demo_clock c, (
    SELECT 'M022' id, '106' room, 3 rt, '吕先生' guest, '18300183022' mobile, 12 men, '-180 minutes' booked, '+30 minutes' arrive, 1 auto, '+60 minutes' cancel, 800 low
    UNION ALL SELECT 'M023', '205', 4, '施总', '18200182023', 16, '-300 minutes', '-40 minutes', 1, '-10 minutes', 1500
    UNION ALL SELECT 'M024', '208', 4, '张女士', '18100181024', 10, '-60 minutes', '+90 minutes', 0, NULL, 1500
    UNION ALL SELECT 'M025', '110', 3, '孔先生', '18000180025', 8, '-240 minutes', '-5 minutes', 0, NULL, 800
) v;

-- A bill still on room 207 while it is being cleaned ('L').
INSERT INTO Master (MT_ID, R_No, RT_ID, MT_Date, MT_State, MT_SettleMode, MT_GuestName,
                    MT_ManCount, MT_CheckInDateTime, MT_LowLimitMoney, MT_SettleDateTime)
SELECT 'M026', '207', 3, today, 'L', 0, '曹先生', 9, datetime(now, '-240 minutes'), 800,
       datetime(now, '-20 minutes')
FROM demo_clock;

-- Booking managers, commission staff, groups, merges and moves.
UPDATE Master SET MT_ReserveFlag = 1, MT_ReserveClerkNo = 'D001', MT_ReserveClerk = '王建国',
                  MT_ReserveClerkGroup = '营销一部', MT_RewardClerkNo = 'D001',
                  MT_RewardClerk = '王建国'
    WHERE MT_ID IN ('M001', 'M007', 'M008', 'M022');
UPDATE Master SET MT_ReserveFlag = 1, MT_ReserveClerkNo = 'D002', MT_ReserveClerk = '刘芳',
                  MT_ReserveClerkGroup = '营销二部', MT_RewardClerkNo = 'D002',
                  MT_RewardClerk = '刘芳'
    WHERE MT_ID IN ('M003', 'M012', 'M020', 'M023');
UPDATE Master SET MT_ReserveFlag = 1, MT_ReserveClerkNo = 'D003', MT_ReserveClerk = '陈思',
                  MT_ReserveClerkGroup = '营销一部'
    WHERE MT_ID IN ('M006', 'M024', 'M025');
-- a booking taken by phone for a manager not yet in the staff register
UPDATE Master SET MT_ReserveFlag = 1, MT_ReserveClerk = '李经理' WHERE MT_ID = 'M010';
UPDATE Master SET MT_IFGroup = 1, MT_GongGuanLeaderName = '钱队长', MT_GongGuanCount = 6,
                  MT_MergeInRoomNo = '113', MT_Note = '公司聚会,并113'
    WHERE MT_ID = 'M007';
UPDATE Master SET MT_MergeInRoomNo = '卡06' WHERE MT_ID = 'M015';
UPDATE Master SET MT_TransInRoomNo = '台07' WHERE MT_ID = 'M018';
UPDATE Master SET MT_Note = '生日派对,准备蛋糕' WHERE MT_ID = 'M008';

INSERT INTO ChangeRoomList (CRL_Date, CRL_OLdRoom, CRL_NewRoom, CRL_Type, CRL_DateTime,
                            CRL_ExecuteClerk)
SELECT today, '113', '111', '并台', datetime(now, '-140 minutes'), '刘芳' FROM demo_clock
UNION ALL SELECT today, '卡06', '卡04', '并台', datetime(now, '-45 minutes'), '刘芳' FROM demo_clock
UNION ALL SELECT today, '台07', '台05', '转台', datetime(now, '-30 minutes'), '刘芳' FROM demo_clock;

-- ---------------------------------------------------------------------------
-- Menu
-- ---------------------------------------------------------------------------
INSERT INTO FoodTypeForSum (FDS_ID, FDS_Name) VALUES ('1', '酒水'), ('2', '食品'), ('3', '套餐');

INSERT INTO FoodType (FT_No, FT_Name, FDS_ID) VALUES
    ('101', '啤酒', '1'), ('102', '洋酒', '1'), ('103', '饮料', '1'),
    ('201', '果盘', '2'), ('202', '小吃', '2'), ('301', '超值套餐', '3');

INSERT INTO Food (FD_No, FD_Name, FD_InputCode, FD_Monad, FD_Price1, FT_No, FD_IfUsed,
                  FD_WaveInterFaceCode, FD_PrintClass) VALUES
    ('10101', '百威啤酒', 'BWPJ', '瓶', 25, '101', 1, '1', '1'),
    ('10102', '青岛纯生', 'QDCS', '瓶', 20, '101', 1, '2', '1'),
    ('10103', '科罗娜', 'KLN', '瓶', 30, '101', 1, '3', '1'),
    ('10104', '喜力啤酒', 'XLPJ', '瓶', 28, '101', 1, '4', '1'),
    ('10201', '芝华士12年', 'ZHS', '瓶', 680, '102', 1, '5', '1'),
    ('10202', '轩尼诗VSOP', 'XNS', '瓶', 1280, '102', 1, '6', '1'),
    ('10203', '杰克丹尼', 'JKDN', '瓶', 580, '102', 1, '7', '1'),
    ('10301', '可乐', 'KL', '罐', 15, '103', 1, '8', '1'),
    ('10302', '雪碧', 'XB', '罐', 15, '103', 1, '9', '1'),
    ('10303', '红牛', 'HN', '罐', 20, '103', 1, '10', '1'),
    ('10304', '矿泉水', 'KQS', '瓶', 10, '103', 1, '11', '1'),
    ('10305', '冰柠檬茶', 'NMC', '壶', 38, '103', 1, NULL, '1'),
    ('10306', '绿茶', 'LC', '瓶', 15, '103', 1, '12', '1'),
    ('20101', '大果盘', 'DGP', '盘', 128, '201', 1, NULL, '2'),
    ('20102', '小果盘', 'XGP', '盘', 88, '201', 1, NULL, '2'),
    ('20103', '西瓜拼盘', 'XGPP', '盘', 68, '201', 1, NULL, '2'),
    ('20201', '爆米花', 'BMH', '份', 28, '202', 1, NULL, '3'),
    ('20202', '鸡米花', 'JMH', '份', 38, '202', 1, NULL, '3'),
    ('20203', '薯条', 'ST', '份', 32, '202', 1, NULL, '3'),
    ('20204', '炒面', 'CM', '份', 45, '202', 1, NULL, '3'),
    ('20205', '卤鸭脖', 'YB', '份', 48, '202', 1, NULL, '3'),
    ('20206', '开心果', 'KXG', '碟', 30, '202', 1, '13', '3'),
    ('30101', '啤酒欢唱套餐', 'PJTC', '套', 268, '301', 1, NULL, '1'),
    ('30102', '洋酒尊享套餐', 'YJTC', '套', 888, '301', 1, NULL, '1');

-- Out of stock at the bar today.
UPDATE Food SET FD_IfUsed = 0 WHERE FD_No = '10202';

INSERT INTO FoodPackage (FP_PackNo, FP_FoodNo, FP_Quantity) VALUES
    ('30101', '10101', 6), ('30101', '20102', 1), ('30101', '20201', 1),
    ('30102', '10201', 1), ('30102', '10306', 6), ('30102', '20101', 1), ('30102', '20205', 1);

INSERT INTO PayWay (PW_No, PW_NotSum, PW_Name) VALUES
    ('1', 0, '现金'), ('2', 0, '银行卡'), ('3', 0, '微信'), ('4', 0, '支付宝'), ('9', 1, '挂账');

-- ---------------------------------------------------------------------------
-- Items ordered earlier this evening, already dispatched: input groups 1 to 4, print
-- groups 1 to 4 at the bar and 1 to 3 in the kitchen.
-- ---------------------------------------------------------------------------
INSERT INTO Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, F_Quantity,
                   F_InputGroupID, F_InputGroupCount, F_InputTime, F_InputClerkNo,
                   F_InputClerk, F_InputLocate, F_PrinterNo, F_IfLowLimitRoomPrice,
                   F_SettleFlag, F_IfPrinted, F_PrintTime, F_PrintGroupID, F_OutPrintSetNo)
SELECT v.mt, v.fd, v.name, v.monad, 'N', v.price, v.qty, v.grp, v.cnt,
       datetime(c.now, v.entered), v.clerkno, v.clerk, '无线点单', v.printer, v.low, v.settled,
       1, strftime('%Y-%m-%d %H:%M', c.now, v.entered, '+1 minutes'), v.pgroup, v.point
FROM demo_clock c, (
    SELECT 'M001' mt, '10101' fd, '百威啤酒' name, '瓶' monad, 25 price, 6 qty, 1 grp, 2 cnt, '-75 minutes' entered, 'D004' clerkno, '赵敏' clerk, '11' printer, 1 low, 0 settled, '1' pgroup, '01' point
    UNION ALL SELECT 'M001', '20201', '爆米花', '份', 28, 1, 1, 2, '-75 minutes', 'D004', '赵敏', '31', 1, 0, '1', '02'
    UNION ALL SELECT 'M008', '10201', '芝华士12年', '瓶', 680, 1, 2, 3, '-90 minutes', 'D005', '孙丽', '12', 1, 1, '2', '01'
    UNION ALL SELECT 'M008', '10306', '绿茶', '瓶', 15, 6, 2, 3, '-90 minutes', 'D005', '孙丽', '12', 1, 1, '2', '01'
    UNION ALL SELECT 'M008', '20101', '大果盘', '盘', 128, 1, 2, 3, '-90 minutes', 'D005', '孙丽', '22', 1, 1, '2', '01'
    UNION ALL SELECT 'M019', '10102', '青岛纯生', '瓶', 20, 12, 3, 2, '-170 minutes', 'D006', '周杰', '11', 1, 0, '3', '01'
    UNION ALL SELECT 'M019', '20205', '卤鸭脖', '份', 48, 1, 3, 2, '-170 minutes', 'D006', '周杰', '31', 1, 0, '2', '02'
    UNION ALL SELECT 'M013', '10103', '科罗娜', '瓶', 30, 3, 4, 2, '-55 minutes', 'D004', '赵敏', '13', 1, 1, '4', '01'
    UNION ALL SELECT 'M013', '20206', '开心果', '碟', 30, 1, 4, 2, '-55 minutes', 'D004', '赵敏', '33', 1, 1, '3', '02'
) v;

-- The pay-first rooms paid for those orders: 201 by bank card, 卡01 by WeChat (payment
-- rows, never dispatched).
INSERT INTO Folio (MT_ID, FD_No, F_FoodName, F_Flag, F_Price, F_Quantity, F_InputGroupID,
                   F_InputGroupCount, F_InputTime, F_InputClerkNo, F_InputClerk,
                   F_InputLocate, F_PayWayName, F_SettleFlag)
SELECT 'M013', '3', '微信', 'P', 120, 1, 5, 0, datetime(now, '-50 minutes'), 'D004', '赵敏',
       '无线点单', '微信', 1
FROM demo_clock
UNION ALL
SELECT 'M008', '2', '银行卡', 'P', 898, 1, 6, 0, datetime(now, '-85 minutes'), 'D005', '孙丽',
       '无线点单', '银行卡', 1
FROM demo_clock;

UPDATE Master SET MT_FoodMoney = 178, MT_FoodMoneyInLowlimitAfterDis = 178,
                  MT_FoodMoneyNoSettle = 178, MT_FoodMoneyNoSettleAfterDis = 178
    WHERE MT_ID = 'M001';
UPDATE Master SET MT_FoodMoney = 898, MT_FoodMoneyInLowlimitAfterDis = 898,
                  MT_FoodMoneySettled = 898, MT_FoodMoneySettledAfterDis = 898,
                  MT_PayedMoney = 898, MT_PayMoney2 = 898
    WHERE MT_ID = 'M008';
UPDATE Master SET MT_FoodMoney = 288, MT_FoodMoneyInLowlimitAfterDis = 288,
                  MT_FoodMoneyNoSettle = 288, MT_FoodMoneyNoSettleAfterDis = 288
    WHERE MT_ID = 'M019';
UPDATE Master SET MT_FoodMoney = 120, MT_FoodMoneyInLowlimitAfterDis = 120,
                  MT_FoodMoneySettled = 120, MT_FoodMoneySettledAfterDis = 120,
                  MT_PayedMoney = 120, MT_PayMoney3 = 120
    WHERE MT_ID = 'M013';

-- ---------------------------------------------------------------------------
-- Bar stock: goods, warehouses, the carry-forward snapshot of two weeks ago and the
-- documents since.
-- ---------------------------------------------------------------------------
INSERT INTO CK_HuoPinLeiBie (HPLB_ID, HPLB_Name, HPLB_BianMaDengJi, HPLB_ShangJiBianMa) VALUES
    ('01', '酒水', 1, NULL), ('0101', '啤酒', 2, '01'), ('0102', '洋酒', 2, '01'),
    ('0103', '饮料', 2, '01'), ('02', '食品', 1, NULL), ('0201', '干果', 2, '02');

INSERT INTO CK_HuoPin (HP_No, HP_Name, HP_GuiGe, HP_DanWei, HP_TiaoXingMa, HP_PinPai,
                       HP_ZhuJiMa, HPLB_ID, HP_LastInPrice, HP_LastOutPrice) VALUES
    (1, '百威啤酒', '330ml', '瓶', '6901035600125', '百威', 'BWPJ', '0101', 8.5, 8.5),
    (2, '青岛纯生', '500ml', '瓶', '6901035605137', '青岛', 'QDCS', '0101', 6, 6),
    (3, '科罗娜', '355ml', '瓶', '7501064191343', '科罗娜', 'KLN', '0101', 9, 9),
    (4, '喜力啤酒', '330ml', '瓶', '8712000025649', '喜力', 'XLPJ', '0101', 7.5, 7.5),
    (5, '芝华士12年', '700ml', '瓶', '5000299225004', '芝华士', 'ZHS', '0102', 210, 210),
    (6, '轩尼诗VSOP', '700ml', '瓶', '3245990987611', '轩尼诗', 'XNS', '0102', 420, 420),
    (7, '杰克丹尼', '700ml', '瓶', '5099873089798', '杰克丹尼', 'JKDN', '0102', 180, 180),
    (8, '可口可乐', '330ml', '罐', '6928804011173', '可口可乐', 'KL', '0103', 2.2, 2.2),
    (9, '雪碧', '330ml', '罐', '6928804010145', '雪碧', 'XB', '0103', 2.2, 2.2),
    (10, '红牛', '250ml', '罐', '6920202888883', '红牛', 'HN', '0103', 4.5, 4.5),
    (11, '矿泉水', '550ml', '瓶', '6921168509256', '农夫山泉', 'KQS', '0103', 1, 1),
    (12, '绿茶', '500ml', '瓶', '6921317905038', '康师傅', 'LC', '0103', 2.5, 2.5),
    (13, '开心果', '500g', '袋', '6924187821644', '三只松鼠', 'KXG', '0201', 35, 35);

INSERT INTO CK_CangKu (CK_No, CK_Name) VALUES ('01', '总仓库'), ('02', '酒水仓库');

-- Snapshot: warehouse batches 1 to 13 and the bar's own stock.
INSERT INTO CK_KuCunJieZhuan (HP_No, CK_No, KCJZ_ChangKuLeiBie, KCJZ_JieZhuanRiQi,
                              KCJZ_KuCunShuLiang, KCJZ_PiHaoID, KCJZ_DanJia, KCJZ_JinE)
SELECT v.hp, '01', 0, date(c.today, '-14 days'), v.qty, v.hp, v.price, v.qty * v.price
FROM demo_clock c, (
    SELECT 1 hp, 240 qty, 8.5 price UNION ALL SELECT 2, 240, 6 UNION ALL SELECT 3, 120, 9
    UNION ALL SELECT 4, 120, 7.5 UNION ALL SELECT 5, 24, 210 UNION ALL SELECT 6, 12, 420
    UNION ALL SELECT 7, 12, 180 UNION ALL SELECT 8, 240, 2.2 UNION ALL SELECT 9, 240, 2.2
    UNION ALL SELECT 10, 120, 4.5 UNION ALL SELECT 11, 240, 1 UNION ALL SELECT 12, 240, 2.5
    UNION ALL SELECT 13, 20, 35
) v;
INSERT INTO CK_KuCunJieZhuan (HP_No, CK_No, KCJZ_ChangKuLeiBie, KCJZ_JieZhuanRiQi,
                              KCJZ_KuCunShuLiang, KCJZ_PiHaoID, KCJZ_DanJia, KCJZ_JinE)
SELECT v.hp, '01', 1, date(c.today, '-14 days'), v.qty, NULL, v.price, v.qty * v.price
FROM demo_clock c, (
    SELECT 1 hp, 36 qty, 8.5 price UNION ALL SELECT 2, 48, 6 UNION ALL SELECT 3, 24, 9
    UNION ALL SELECT 5, 4, 210 UNION ALL SELECT 8, 48, 2.2 UNION ALL SELECT 12, 24, 2.5
) v;

INSERT INTO CK_PriceOfCangKu (CPCK_HpNo, CPCK_CangKuNo, CPCK_LeiBie, CPCK_LastInPrice)
    SELECT HP_No, '01', 0, HP_LastInPrice FROM CK_HuoPin;

-- Documents: a transfer to the bar three days ago, a transfer back yesterday, an
-- approved breakage two days ago and today's surplus, not yet approved.
INSERT INTO CK_DanJu (DJ_ID, DJ_No, DJ_DanJuLeiBie, DJ_FangXiang, DJ_DanJuRiQi, DJ_DanJuHao,
                      DJ_CangKuNo, DJ_ChuPinDianNo, DJ_PiHaoID, DJ_JingShouRen, DJ_BeiZhu,
                      DJ_ZhiDanRenNo, DJ_ZhiDanRen, DJ_ZhiDanShiJian, DJ_ShenHeBiaoZhi,
                      DJ_ShenHeRenNo, DJ_ShenHeRen, DJ_ShenHeShiJian, DJ_JieZhuanBiaoZhi)
SELECT v.id, v.prefix || strftime('%Y%m%d', c.today, v.day) || '001', v.kind, v.dir,
       date(c.today, v.day), v.paper, v.wh, '01', v.batch, v.handler, v.note, 'B01', '周敏',
       strftime('%Y-%m-%d %H:%M', c.today, v.day, '+15 hours'), v.approved,
       CASE WHEN v.approved = 1 THEN 'B01' END, CASE WHEN v.approved = 1 THEN '周敏' END,
       CASE WHEN v.approved = 1 THEN strftime('%Y-%m-%d %H:%M', c.today, v.day, '+16 hours') END, 0
FROM demo_clock c, (
    SELECT 1 id, 'DB' prefix, 3 kind, 1 dir, '-3 days' day, 'A-0312' paper, '01' wh, 14 batch, '吴强' handler, '周末备货' note, 0 approved
    UNION ALL SELECT 2, 'DB', 3, -1, '-1 days', 'A-0315', '01', 15, '吴强', '洋酒退回仓库', 0
    UNION ALL SELECT 3, 'PD', 5, -1, '-2 days', '', '', NULL, '周敏', '盘点:啤酒破损', 1
    UNION ALL SELECT 4, 'PD', 5, 1, '+0 days', '', '', NULL, '周敏', '盘点:可乐多出', 0
) v;

INSERT INTO CK_DanJuMingXi (DJMX_ID, DJ_ID, HP_No, DJMX_ShuLiang, DJMX_DanJia, DJMX_JinE,
                            DJMX_BeiZhu, DJMX_ChuKuGroupID, DJMX_PiHaoID) VALUES
    (1, 1, 1, 48, 8.5, 408, NULL, 1, NULL),
    (2, 1, 5, 6, 210, 1260, NULL, 2, NULL),
    (3, 1, 8, 48, 2.2, 105.6, NULL, 3, NULL),
    (4, 2, 5, 1, 210, 210, '客人未开封', NULL, 15),
    (5, 3, 1, 2, 8.5, 17, '破损', NULL, NULL),
    (6, 4, 8, 1, 2.2, 2.2, NULL, NULL, NULL);

-- The transfer's draws on the warehouse batches of the snapshot.
INSERT INTO CK_ChuKuMingXi (DJMX_ID, CKMX_GroupID, CKMX_PiHaoID, CKMX_DanJia, CKMX_ShuLiang,
                            CKMX_JinE) VALUES
    (1, 1, 1, 8.5, 48, 408), (2, 2, 5, 210, 6, 1260), (3, 3, 8, 2.2, 48, 105.6);

INSERT INTO MasterAndBillNo (MB_Type, MB_No, MB_Date)
    SELECT substr(DJ_No, 1, 10), 1, DJ_DanJuRiQi FROM CK_DanJu;

-- Latest bar stock kept by the wine service, customers' stored wine and a forfeit.
INSERT INTO CKY_ZuiXinBaTaiKuCun (PFS_No, FD_No, CKZXBTKC_KuCunShu, CKZXBTKC_KeJieCunJiu,
                                  CKZXBTKC_LingKuCunKeChuKu) VALUES
    ('01', '10101', 82, 6, 0), ('01', '10102', 48, 0, 0), ('01', '10103', 24, 0, 0),
    ('01', '10201', 9, 1, 0), ('01', '10301', 97, 0, 1), ('01', '10306', 24, 0, 1);

INSERT INTO StoredWine (FD_No, SW_Quantity, SW_StorePrintSetNo) VALUES
    ('10201', 1, '01'), ('10101', 6, '01');

INSERT INTO StoredWineChongGong (SWC_FoodNo, SWC_Quantity, SWC_PrintSetNo, SWC_TheDate,
                                 SWC_JieZhuanBiaoZhi)
    SELECT '10101', 2, '01', date(today, '-5 days'), 0 FROM demo_clock;

-- ---------------------------------------------------------------------------
-- Counters, continuing after the rows above
-- ---------------------------------------------------------------------------
INSERT INTO AutoSerialNo (ASN_TYPE, ASN_NO) VALUES
    ('INPUTGROUPID', 6), ('DJ_ID', 4), ('DJMX_ID', 6), ('DJ_PiHaoID', 15), ('CKMX_GROUPID', 3);

INSERT INTO AutoSerialNo_PrintID (ASN_TYPE, ASN_NO)
    SELECT 'PRINTGROUPID01' || today, 4 FROM demo_clock
    UNION ALL SELECT 'PRINTGROUPID02' || today, 3 FROM demo_clock;

-- "报表打印" lists the designs its module (03) is given: the stock documents. The designs
-- themselves (db/designs/*.json) are stored by run-demo.sh with `servora-admin design import`.
INSERT INTO Sys_ModuleReports (RD_No, SM_No) VALUES ('11003', '03'), ('11004', '03');
