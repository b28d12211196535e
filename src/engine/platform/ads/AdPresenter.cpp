/*
 * Keeps one global pointer to the current presenter; Install replaces it without taking ownership.
 */
#include "engine/platform/ads/AdPresenter.h"

namespace {
AdPresenter*& Slot() {
    static AdPresenter* presenter = nullptr;
    return presenter;
}
}  // namespace

void AdPresenter::Install(AdPresenter* presenter) {
    Slot() = presenter;
}

AdPresenter* AdPresenter::Current() {
    return Slot();
}
