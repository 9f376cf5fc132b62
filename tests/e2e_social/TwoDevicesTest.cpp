// Two instances of the game on one machine are two devices to the back end.
#include <gtest/gtest.h>

#include "SocialRig.h"

using namespace social_e2e;

namespace {

class TwoDevices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer)) << "build the game and the server first";
        ASSERT_TRUE(server_.Start());
    }
    int Boot(Device& d, std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--exit-when-ready", "--frames", "3000"});
        return d.Run(server_, extra);
    }
    engine::ScopedTempFolder serverDir_{"mw-e2e-social-server"};
    Server server_{serverDir_.Path(), "e2e-social-token-81c2"};
    Device a_{"a"}, b_{"b"};
};

}  // namespace

TEST_F(TwoDevices, EachDataFolderIsItsOwnDeviceAndKeepsItsIdentity) {
    ASSERT_EQ(Boot(a_), 0) << a_.Log();
    ASSERT_EQ(Boot(b_), 0) << b_.Log();
    const std::string qa = a_.Pref("QFUID"), qb = b_.Pref("QFUID");
    ASSERT_EQ(qa.size(), 32u) << a_.Log();
    ASSERT_EQ(qb.size(), 32u) << b_.Log();
    EXPECT_NE(qa, qb);
    // A second run on the same folder is the same device, also after its stored QFUID is lost.
    a_.SetPref("QFUID", "");
    ASSERT_EQ(Boot(a_), 0) << a_.Log();
    EXPECT_EQ(a_.Pref("QFUID"), qa);
}

TEST_F(TwoDevices, TheSaltOptionNamesTheDevice) {
    ASSERT_EQ(Boot(a_, {"--device-salt", "phone-1"}), 0) << a_.Log();
    ASSERT_EQ(Boot(b_, {"--device-salt", "phone-1"}), 0) << b_.Log();
    EXPECT_EQ(a_.Pref("QFUID"), b_.Pref("QFUID"));
    EXPECT_FALSE(fs::exists(a_.Data() / "device.salt")) << "the option is used, the folder is not salted";
}
