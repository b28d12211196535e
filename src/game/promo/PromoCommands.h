#pragma once
// Console names of the promotion feed: set promo.url URL, promo refresh, get promo.version,
// promo.id, promo.count and promo.shown (of the panel in the active scene).
class PromoCommands {
  public:
    static void Register();
};
