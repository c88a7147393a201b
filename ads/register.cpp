/*
 * Registers the four controllers under their kClassName, with the fields and operations their
 * describe functions list.
 */
#include "ads/register.h"

#include "ads/AdsInitializer.h"
#include "ads/BannerAd.h"
#include "ads/InterAd.h"
#include "ads/RewardedAd.h"
#include "platform/registry.h"

void registerAdsClasses() {
  kv::registerClass<AdsInitializer>();
  kv::registerClass<BannerAd>();
  kv::registerClass<InterAd>();
  kv::registerClass<RewardedAd>();
}
