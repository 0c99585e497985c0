// The magic-stone prices, until the game-start answer sets them.
#include "Global/Data/ZyStonePrices.h"

int g_zyStoneNumToOpenBox = 30;
int g_zyStoneNumToRevive = 6;
int g_zyStoneNumToRecoveryPower = 6;
int g_zyStoneNumToExtendPackage = 6;
int g_zyStoneNumToExtendFriend = 6;
