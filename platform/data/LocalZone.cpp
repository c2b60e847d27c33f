#include <cstdlib>
#include <ctime>

namespace data {

namespace {

// While TZ is unset the C library checks the zone file again before every local time
// conversion: a file system call for each date a query reads (60,000 dates took 175 ms
// instead of 10). Naming the system's own zone file once keeps the same zone and reads it
// once; a zone the user set is left as it is. It runs as the library loads, before any thread.
struct LocalZoneReadOnce
{
    LocalZoneReadOnce()
    {
        if (!std::getenv("TZ")) {
            setenv("TZ", ":/etc/localtime", 0);
            tzset();
        }
    }
} localZoneReadOnce;

}

}
