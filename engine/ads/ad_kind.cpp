/*
 * Sorts ad units into kinds by their names and turns kinds into words and back.
 */
#include "engine/ads/ad_kind.h"

namespace engine {

AdKind adKindOfUnit(std::string_view unit) {
  if (unit == "Banner") return AdKind::Banner;
  // Tested before Rewarded, so a name holding both words is an interstitial.
  if (unit.find("Interstitial") != std::string_view::npos) return AdKind::Interstitial;
  if (unit.find("Rewarded") != std::string_view::npos) return AdKind::Rewarded;
  return AdKind::Other;
}

std::string_view adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Other: return "other";
  }
  return "other";
}

std::optional<AdKind> adKindNamed(std::string_view name) {
  // Searches through adKindName, so the two directions cannot disagree; the match is exact, case
  // included.
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Other})
    if (adKindName(k) == name) return k;
  return std::nullopt;
}

}  // namespace engine
