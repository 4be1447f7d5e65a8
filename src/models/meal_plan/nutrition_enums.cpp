#include "models/meal_plan/nutrition_enums.h"

namespace orvanta {

QString textureLevelName(TextureLevel level)
{
    switch (level) {
    case TextureLevel::npo: return QStringLiteral("npo");
    case TextureLevel::clearLiquid: return QStringLiteral("clearLiquid");
    case TextureLevel::fullLiquid: return QStringLiteral("fullLiquid");
    case TextureLevel::puree: return QStringLiteral("puree");
    case TextureLevel::minced: return QStringLiteral("minced");
    case TextureLevel::soft: return QStringLiteral("soft");
    case TextureLevel::regular: return QStringLiteral("regular");
    }
    return QStringLiteral("regular");
}

QString feedRouteName(FeedRoute route)
{
    switch (route) {
    case FeedRoute::parenteralSupport: return QStringLiteral("parenteralSupport");
    case FeedRoute::enteralContinuous: return QStringLiteral("enteralContinuous");
    case FeedRoute::enteralBolus: return QStringLiteral("enteralBolus");
    case FeedRoute::oral: return QStringLiteral("oral");
    }
    return QStringLiteral("oral");
}

std::optional<TextureLevel> textureLevelFromName(const QString &name)
{
    for (TextureLevel t : kTextureLevels) {
        if (textureLevelName(t) == name)
            return t;
    }
    return std::nullopt;
}

std::optional<FeedRoute> feedRouteFromName(const QString &name)
{
    for (FeedRoute r : kFeedRoutes) {
        if (feedRouteName(r) == name)
            return r;
    }
    return std::nullopt;
}

} // namespace orvanta
