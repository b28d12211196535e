#pragma once
// Points the shared store at a fresh file in a test's own folder, and closes it after.
#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "support/TempFolder.h"

class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        DataFolder::SetOverride(temp.path());
        ASSERT_TRUE(PrefsStore::Get().Open(temp / "prefs.db"));
    }
    void TearDown() override {
        PrefsStore::Get().Close();
        DataFolder::ClearOverride();
    }

    PrefsStore& store() { return PrefsStore::Get(); }
    TempFolder temp;
};
