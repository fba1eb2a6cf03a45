#include "core/platform/addressscheme.h"

#include <gtest/gtest.h>

using namespace varnelo;

namespace {

struct SchemeCase {
    const char* address;
    const char* opened;  // what the desktop is handed
};

void PrintTo(const SchemeCase& c, std::ostream* out)
{
    *out << '"' << c.address << '"';
}

class AddressScheme : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(AddressScheme, AnAddressWithoutASchemeIsOpenedAsHttp)
{
    const SchemeCase c = GetParam();
    EXPECT_EQ(AddressToOpen(QString::fromUtf8(c.address)), QString::fromUtf8(c.opened));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressScheme,
    ::testing::Values(
        // Schemes are kept as they are, whatever their letter case.
        SchemeCase{"https://example.com/", "https://example.com/"}, SchemeCase{"HTTP://A", "HTTP://A"},
        SchemeCase{"ftp://files.example.com", "ftp://files.example.com"}, SchemeCase{"mailto:x@y", "mailto:x@y"},
        SchemeCase{"file:///tmp/a.html", "file:///tmp/a.html"}, SchemeCase{"javascript:void(0)", "javascript:void(0)"},
        SchemeCase{"svn+ssh://host/repo", "svn+ssh://host/repo"}, SchemeCase{"view-source:x", "view-source:x"},
        SchemeCase{"a.b:c", "a.b:c"}, SchemeCase{"tel:+4930123", "tel:+4930123"},
        SchemeCase{"news:123456", "news:123456"},  // six digits are no port
        // No scheme: the desktop is handed a web address.
        SchemeCase{"www.example.com", "http://www.example.com"},
        SchemeCase{"example.com/a:b", "http://example.com/a:b"},
        SchemeCase{"  www.example.com  ", "http://www.example.com"},
        SchemeCase{"www.example.com?q=a:b", "http://www.example.com?q=a:b"},
        // A host with a port is no scheme.
        SchemeCase{"localhost:8080/x", "http://localhost:8080/x"}, SchemeCase{"www.a.com:80", "http://www.a.com:80"},
        SchemeCase{"host:65535?q", "http://host:65535?q"}, SchemeCase{"host:1#top", "http://host:1#top"},
        // Not a scheme either: it starts with a digit or holds a character a scheme cannot.
        SchemeCase{"192.168.1.1:8080", "http://192.168.1.1:8080"}, SchemeCase{"1abc:x", "http://1abc:x"},
        SchemeCase{"my_host:x", "http://my_host:x"}, SchemeCase{":x", "http://:x"},
        SchemeCase{"é.example:x", "http://é.example:x"},
        // Files and nothing at all stay as they are.
        SchemeCase{"/home/ann/page.html", "/home/ann/page.html"}, SchemeCase{"~/page.html", "~/page.html"},
        SchemeCase{"./page.html", "./page.html"}, SchemeCase{"../page.html", "../page.html"}, SchemeCase{"", ""},
        SchemeCase{"   ", "   "}));

TEST(AddressSchemeRule, SchemesAreRecognisedAndHostsWithPortsAreNot)
{
    for (const char* scheme : {"https://x", "ftp:", "mailto:x@y", "file:/x", "javascript:alert(1)", "c:\\dir"})
        EXPECT_TRUE(HasScheme(QString::fromUtf8(scheme))) << scheme;
    for (const char* host : {"localhost:8080/x", "www.a.com:80", "www.example.com", "", "x", "-x:y", "a b:c"})
        EXPECT_FALSE(HasScheme(QString::fromUtf8(host))) << host;
}

}  // namespace
