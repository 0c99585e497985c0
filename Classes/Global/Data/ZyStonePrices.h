// The magic-stone prices the server sets at start.
#pragma once

// Magic-stone prices the server sets at start (the game-start answer): a summon, a revive, a
// stamina refill, a bag extension and a friend-list extension; 30, then 6 each, until then.
extern int g_zyStoneNumToOpenBox;
extern int g_zyStoneNumToRevive;
extern int g_zyStoneNumToRecoveryPower;
extern int g_zyStoneNumToExtendPackage;
extern int g_zyStoneNumToExtendFriend;
