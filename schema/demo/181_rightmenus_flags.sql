-- Record flags as the flag pickers show them: an order flag in colour, a disabled one and an
-- unnamed one (neither is offered), a customer flag and a goods flag.
INSERT INTO G_Cfg_RecordFlag(FlagID,FlagType,FlagName,FontColor,BGColor,OrderPos,bBlockUp) VALUES
 (1811,2,'加急',16777215,255,10,0),(1812,2,'停用的标记',0,16777215,11,1),(1813,2,'',0,16777215,12,0),
 (1814,3,'老客户',32768,16777215,1,0),(1815,1,'赠品',8388736,65535,4,0);
