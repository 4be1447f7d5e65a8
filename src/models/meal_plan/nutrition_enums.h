#pragma once
// Texture and feeding route of a nutrition plan. Both run from the most to the least
// restrictive value: code that compares them compares the enum values (lower is stricter).
// The wire text of each value is its name.

#include <optional>

#include <QString>

namespace orvanta {

enum class TextureLevel { npo, clearLiquid, fullLiquid, puree, minced, soft, regular };
enum class FeedRoute { parenteralSupport, enteralContinuous, enteralBolus, oral };

inline constexpr TextureLevel kTextureLevels[] = {TextureLevel::npo,    TextureLevel::clearLiquid,
                                                  TextureLevel::fullLiquid, TextureLevel::puree,
                                                  TextureLevel::minced, TextureLevel::soft,
                                                  TextureLevel::regular};
inline constexpr FeedRoute kFeedRoutes[] = {FeedRoute::parenteralSupport, FeedRoute::enteralContinuous,
                                            FeedRoute::enteralBolus, FeedRoute::oral};

QString textureLevelName(TextureLevel level);
QString feedRouteName(FeedRoute route);
// Exact, case-sensitive; none for an unknown name.
std::optional<TextureLevel> textureLevelFromName(const QString &name);
std::optional<FeedRoute> feedRouteFromName(const QString &name);

} // namespace orvanta
