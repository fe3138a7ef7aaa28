#include <gtest/gtest.h>
#include <string>

#include "core/RemoteKey.h"

namespace {
struct Remote {
    std::string Machine;
    std::string User;
    std::string FileName;
};
} // namespace

// Two different files never share a key, however their names run into one another.
TEST(RemoteKey, FilesThatDifferInAnyPartHaveDifferentKeys)
{
    const Remote base { "mvs1", "ibmuser", "'IBMUSER.SRCE(A)'" };
    const Remote others[] = {
        { "mvs2", "ibmuser", "'IBMUSER.SRCE(A)'" },
        { "mvs1", "joe", "'IBMUSER.SRCE(A)'" },
        { "mvs1", "ibmuser", "'IBMUSER.SRCE(B)'" },
        { "mvs1i", "bmuser", "'IBMUSER.SRCE(A)'" }, // the same bytes split elsewhere
        { "mvs1", "ibmuser'IBMUSER.SRCE(A)'", "" },
    };
    for (const Remote& other : others) {
        SCOPED_TRACE(other.Machine + "/" + other.User + "/" + other.FileName);
        EXPECT_NE(RemoteKey(other), RemoteKey(base));
    }
    EXPECT_EQ(RemoteKey(Remote(base)), RemoteKey(base));
}
