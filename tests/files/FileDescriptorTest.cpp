#include <trefoilknots/files/FileDescriptor.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using namespace trefoil;

namespace {

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

int openNull() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

// Whatever happens to the object, its descriptor is closed exactly once: a second close could
// close a descriptor the process has been given again meanwhile.
TEST(FileDescriptorTest, ClosesExactlyOnce) {
    int fd = openNull();
    ASSERT_GE(fd, 0);
    {
        FileDescriptor owner(fd);
        EXPECT_TRUE(owner.valid());
        EXPECT_EQ(owner.get(), fd);
    }
    EXPECT_FALSE(isOpen(fd)) << "not closed when the owner went";

    // Moved: the new owner closes it, the old one owns nothing.
    fd = openNull();
    FileDescriptor first(fd);
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(first.close(), 0);
    EXPECT_TRUE(isOpen(fd)) << "closed by the object it was moved from";
    FileDescriptor third;
    third = std::move(second);
    EXPECT_TRUE(isOpen(fd));
    EXPECT_EQ(third.close(), 0);
    EXPECT_FALSE(isOpen(fd));
    EXPECT_EQ(third.close(), 0) << "closed twice";

    // Another descriptor put in its place closes the one it held.
    const int a = openNull();
    const int b = openNull();
    FileDescriptor owner(a);
    owner.reset(b);
    EXPECT_FALSE(isOpen(a));
    EXPECT_TRUE(isOpen(b));
    const int released = owner.release();
    EXPECT_EQ(released, b);
    owner.reset();
    EXPECT_TRUE(isOpen(b)) << "released, but closed anyway";
    ::close(b);

    // A failed close says why and still gives the descriptor up.
    const int closedBehindItsBack = openNull();
    FileDescriptor stale(closedBehindItsBack);
    ::close(closedBehindItsBack);
    EXPECT_EQ(stale.close(), EBADF);
    EXPECT_FALSE(stale.valid());
}
