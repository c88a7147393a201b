// The preferences keys the ad controllers read and write.
#pragma once
#include <string_view>

namespace adkeys {

inline constexpr std::string_view AdsRemoved = "AdsRemoved";                    // int 1: ads are gone for good
inline constexpr std::string_view LoadScene = "LoadScene";                      // flag: a reload waits for the interstitial
inline constexpr std::string_view LastTimeMoreClicked = "LastTimeMoreClicked";  // text: moment of the last victory bonus
inline constexpr std::string_view Coin = "Coin";                                // int: the menu's wallet
inline constexpr std::string_view CollectedCoins = "CollectedCoins";            // int: coins of the play run

}  // namespace adkeys
