// What the UUID generator needs from the system: the clock, some data to digest into a random
// node, the hardware address of "eth0", and the two node identifiers, each made once a process.
#include "tarvo/md5.h"
#include "tarvo/uuid.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/sysinfo.h>
#include <sys/time.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace tarvo {

void get_system_time(uuid_time_t* timestamp) noexcept
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    *timestamp = static_cast<uuid_time_t>(tv.tv_sec) * 10000000u + static_cast<uuid_time_t>(tv.tv_usec) * 10u +
                 kUuidEpochOffset;
}

void get_random_info(unsigned char seed[16]) noexcept
{
    struct {
        struct sysinfo s;
        timeval t;
        char hostname[260];
    } r;
    std::memset(&r, 0, sizeof r);
    sysinfo(&r.s);
    gettimeofday(&r.t, nullptr);
    gethostname(r.hostname, 256);
    md5(reinterpret_cast<const unsigned char*>(&r), static_cast<std::uint32_t>(sizeof r), seed);
}

int get_mac_address(unsigned char node[6]) noexcept
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    ifreq request;
    std::memset(&request, 0, sizeof request);
    std::strncpy(request.ifr_name, "eth0", IFNAMSIZ - 1);
    const int rc = ioctl(fd, SIOCGIFHWADDR, &request);
    close(fd);
    if (rc < 0) return -1;
    std::memcpy(node, request.ifr_hwaddr.sa_data, 6);
    return 0;
}

namespace {

// The two node caches. Each is made once per process; the MAC node falls back to the random node
// for the rest of the process when "eth0" cannot be queried.
struct NodeCache {
    std::once_flag rand_once, real_once;
    unsigned char rand_node[6] = {};
    unsigned char real_node[6] = {};
};

NodeCache& nodes()
{
    static NodeCache cache;
    return cache;
}

const unsigned char* random_node() noexcept
{
    NodeCache& c = nodes();
    std::call_once(c.rand_once, [&c] {
        unsigned char seed[16];
        get_random_info(seed);
        seed[0] |= 0x80;   // marks the node as not a hardware address
        std::memcpy(c.rand_node, seed, 6);
    });
    return c.rand_node;
}

const unsigned char* real_node() noexcept
{
    NodeCache& c = nodes();
    std::call_once(c.real_once, [&c] {
        if (get_mac_address(c.real_node) != 0) std::memcpy(c.real_node, random_node(), 6);
    });
    return c.real_node;
}

}  // namespace

void get_ieee_node_identifier(unsigned char node[6], int random) noexcept
{
    std::memcpy(node, random ? random_node() : real_node(), 6);
}

}  // namespace tarvo
