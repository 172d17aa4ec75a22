/*
 * Checks the owners of three kinds of system handle: file descriptors, folder streams and locales.
 * The tests note the raw number or pointer before a move, release or close, and afterwards check
 * who holds it. For descriptors and streams they also ask the kernel whether the number is still
 * open, which shows that a handle is closed with its owner and stays open once released.
 */
#include "platform/FileDescriptor.h"
#include "platform/FolderStream.h"
#include "platform/LocaleHandle.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace stampwell {
namespace {

// F_GETFD changes nothing and fails on a closed number. The answer counts only while nothing else
// is opened in between, as the kernel gives out the lowest free number again.
bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

int openNull()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

TEST(FileDescriptorTest, ClosesWhatItOwnsWhenItGoes)
{
    // Kept outside the block so that the number can still be checked once its owner is gone.
    int number = -1;
    {
        const FileDescriptor fd(openNull());
        ASSERT_TRUE(fd.valid());
        number = fd.get();
        EXPECT_TRUE(isOpen(number));
    }
    EXPECT_FALSE(isOpen(number));
}

TEST(FileDescriptorTest, AMoveHandsTheDescriptorOnAndClosesTheOneReplaced)
{
    FileDescriptor first(openNull());
    FileDescriptor second(openNull());
    const int kept = first.get();
    const int replaced = second.get();
    second = std::move(first);
    // Reading the moved-from object is the point here: it must be empty, or both owners would
    // close the same number.
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), kept);
    EXPECT_TRUE(isOpen(kept));
    EXPECT_FALSE(isOpen(replaced));

    FileDescriptor third(std::move(second));
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(third.get(), kept);
}

TEST(FileDescriptorTest, ReleaseGivesTheDescriptorUpOpen)
{
    int number = -1;
    {
        FileDescriptor fd(openNull());
        number = fd.release();
        EXPECT_FALSE(fd.valid());
    }
    EXPECT_TRUE(isOpen(number));
    // After release the test is the owner and has to close the number itself.
    EXPECT_EQ(::close(number), 0);
}

TEST(FileDescriptorTest, CloseReportsItsResultAndOwnsNothingAfter)
{
    FileDescriptor fd(openNull());
    const int number = fd.get();
    EXPECT_EQ(fd.close(), 0);
    EXPECT_FALSE(fd.valid());
    EXPECT_FALSE(isOpen(number));
    EXPECT_EQ(fd.close(), 0);  // nothing left to close

    // A number nobody holds: close() fails and says why.
    FileDescriptor stale(number);
    // Cleared so that EBADF below can only come from this close.
    errno = 0;
    EXPECT_EQ(stale.close(), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST(FileDescriptorTest, AFailedOpenOwnsNothing)
{
    const FileDescriptor fd(::open("/no/such/folder/file", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(fd.valid());
    EXPECT_FALSE(fd);
}

TEST(FolderStreamTest, TakesTheDescriptorOnlyWhenTheStreamIsMade)
{
    test::TempFolder folder;
    int number = -1;
    {
        FileDescriptor listable(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        number = listable.get();
        const FolderStream stream = FolderStream::fromDescriptor(listable);
        ASSERT_TRUE(stream.valid());
        EXPECT_FALSE(listable.valid());
        // The stream uses the very descriptor it was given, so closing the stream closes it too.
        // Had listable kept it, the number would be closed twice.
        EXPECT_EQ(::dirfd(stream.get()), number);
    }
    EXPECT_FALSE(isOpen(number));

    // A descriptor of something that is no folder stays with its owner.
    FileDescriptor file(openNull());
    errno = 0;
    const FolderStream none = FolderStream::fromDescriptor(file);
    EXPECT_FALSE(none.valid());
    // The reason for the failure has to reach the caller through errno.
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_TRUE(file.valid());
    EXPECT_TRUE(isOpen(file.get()));
}

TEST(FolderStreamTest, ClosesTheStreamWhenItGoesAndMovesLikeTheDescriptor)
{
    test::TempFolder folder;
    int number = -1;
    {
        FolderStream first(::opendir(folder.path().c_str()));
        ASSERT_TRUE(first);
        // Read before the move, after which first has no stream to ask.
        number = ::dirfd(first.get());
        FolderStream second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_TRUE(isOpen(number));
    }
    EXPECT_FALSE(isOpen(number));
}

std::string codesetOf(const LocaleHandle& locale)
{
    // Copied into a string at once, since the text nl_langinfo_l returns may not outlast the
    // locale or the next call.
    return nl_langinfo_l(CODESET, locale.get());
}

TEST(LocaleHandleTest, OwnsALoadedLocaleOrNothing)
{
    const LocaleHandle c(LC_CTYPE_MASK, "C");
    ASSERT_TRUE(c.valid());
    // The name glibc gives the character set of the C locale, plain ASCII.
    EXPECT_EQ(codesetOf(c), "ANSI_X3.4-1968");
    const LocaleHandle none(LC_CTYPE_MASK, "xx_NOWHERE.NONE");
    EXPECT_FALSE(none);
    EXPECT_FALSE(LocaleHandle().valid());
}

TEST(LocaleHandleTest, AddsCategoriesOrKeepsWhatItHad)
{
    // Only the time category is asked for; newlocale fills the others from the C locale, so the
    // character set can be read as well.
    LocaleHandle locale(LC_TIME_MASK, "C");
    ASSERT_TRUE(locale);
    EXPECT_FALSE(locale.add(LC_CTYPE_MASK, "xx_NOWHERE.NONE"));
    // newlocale leaves its base untouched when it fails, so the handle must go on owning the old
    // locale.
    ASSERT_TRUE(locale);
    EXPECT_EQ(codesetOf(locale), "ANSI_X3.4-1968");
    ASSERT_TRUE(locale.add(LC_CTYPE_MASK, "C.UTF-8"));
    EXPECT_EQ(codesetOf(locale), "UTF-8");

    // Nothing owned yet: the categories alone.
    LocaleHandle fresh;
    ASSERT_TRUE(fresh.add(LC_CTYPE_MASK, "C.UTF-8"));
    EXPECT_EQ(codesetOf(fresh), "UTF-8");
}

TEST(LocaleHandleTest, AMoveHandsTheLocaleOn)
{
    LocaleHandle first(LC_CTYPE_MASK, "C.UTF-8");
    const locale_t owned = first.get();
    LocaleHandle second(std::move(first));
    EXPECT_FALSE(first.valid());
    // The same pointer shows that the locale was handed over and not duplicated.
    EXPECT_EQ(second.get(), owned);
    LocaleHandle third(LC_CTYPE_MASK, "C");
    // Here the target already owns a locale, unlike in the move construction above.
    third = std::move(second);
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(third.get(), owned);
    // Nothing frees the locale after this, so the test does it at the end.
    const locale_t released = third.release();
    EXPECT_FALSE(third.valid());
    EXPECT_EQ(released, owned);
    ::freelocale(released);
}

}  // namespace
}  // namespace stampwell
