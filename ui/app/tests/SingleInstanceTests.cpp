#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/tests/Scratch.h"
#include "ui/app/SingleInstance.h"

using namespace morvo;
using Paths = std::vector<std::filesystem::path>;

TEST(SingleInstance, ASecondLaunchHandsItsExistingFilesToTheFirst) {
    test::ScratchFolder folder;
    const auto socket = folder / "morvo.sock";
    EXPECT_FALSE(SingleInstance::forward(socket, {}));  // nobody listens yet

    auto first = SingleInstance::listen(socket);
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::listen(socket));  // one answers already
    EXPECT_TRUE(first->take().empty());

    const auto a = folder / "a.morvo", package = folder / "b.morvodoc";
    std::ofstream(a) << "{}";
    std::filesystem::create_directories(package);
    ASSERT_TRUE(SingleInstance::forward(socket, {a, folder / "missing.morvo", package}));
    ASSERT_TRUE(SingleInstance::forward(socket, {}));
    const auto launches = first->take();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0], (Paths{a, package}));
    EXPECT_TRUE(launches[1].empty());  // a plain second launch only brings the window forward

    first.reset();
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST(SingleInstance, ALeftOverSocketIsReplacedAndAnythingElseIsLeftAlone) {
    test::ScratchFolder folder;
    const auto socket = folder / "morvo.sock";
    {
        // An instance that ended without removing its socket.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    EXPECT_TRUE(SingleInstance::listen(socket));

    const auto plain = folder / "not-a-socket";
    std::ofstream(plain) << "mine";
    EXPECT_FALSE(SingleInstance::listen(plain));
    EXPECT_TRUE(std::filesystem::is_regular_file(plain));
}
