-- Real-time stock of the demo venue: the wine service files each bar's rows of
-- CKY_ZuiXinBaTaiKuCun under the bar's PFS_CangKuID, so the bar's rows move to that key;
-- a second bar upstairs takes part too (it cuts the fruit of the first floor and the
-- hall: printer numbers of its own, so that it never prints the bar "01"'s orders), and
-- the customers' stored wine has bottles in store and bottles that left it (opened, taken
-- back, moved, cancelled).

UPDATE CKY_ZuiXinBaTaiKuCun
SET PFS_No = (SELECT CAST(PFS_CangKuID AS TEXT) FROM PrintFoodSet WHERE PFS_No = '01')
WHERE PFS_No = '01';

INSERT INTO PrintFoodSet (PFS_No, PFS_Name, PFS_PassWord, PFS_SetCode, PFS_PrintMode,
                          PFS_ManuSelectMode, PFS_TransNeedCard, PFS_BillFormat,
                          PFS_PrintTimes, PFS_MergeWay, PFS_SecondMode, PFS_FirstName,
                          PFS_SecondName, PFS_CanReturnFolio, PFS_IDMode, PFS_MainFormSetID,
                          PFS_TransFoodLocate, PFS_WithStore, PFS_CangKuID)
VALUES ('03', '二楼吧台', NULL, '21;23', 0, 0, 0, 0, 1, 1, 0, '', '', 0, 0, 1, '1', 1, 2);

INSERT INTO CKY_ZuiXinBaTaiKuCun (PFS_No, FD_No, CKZXBTKC_KuCunShu, CKZXBTKC_KeJieCunJiu,
                                  CKZXBTKC_LingKuCunKeChuKu) VALUES
    ('1', '10104', 36, 0, 0), ('1', '10202', 3, 0, 1), ('1', '10203', 5, 2, 1),
    ('1', '10302', 60, 0, 1), ('1', '10303', 48, 0, 0),
    ('2', '10101', 24, 0, 0), ('2', '10102', 24, 0, 0), ('2', '10201', 4, 2, 1),
    ('2', '10203', 2, 0, 1), ('2', '10301', 30, 0, 1);

INSERT INTO StoredWine (FD_No, SW_Quantity, SW_StorePrintSetNo, SW_Resumed, SW_OpenedFlag,
                        SW_TurnedStore, SW_CanceledFlag) VALUES
    ('10203', 2, '01', 0, 0, 0, 0),
    ('10203', 1, '01', 0, 0, 0, 0),
    ('10201', 2, '01', 0, 1, 0, 0),   -- opened in a room
    ('10101', 4, '01', 1, 0, 0, 0),   -- taken back by the guest
    ('10203', 1, '01', 0, 0, 1, 0),   -- moved to the other bar's store
    ('10202', 1, '01', 0, 0, 0, 1),   -- cancelled
    ('10201', 3, '03', 0, 0, 0, 0),
    ('10203', 1, '03', 0, 0, 0, 0);
