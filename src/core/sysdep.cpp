// What the UUID generator needs from the system: the clock, random bytes from the kernel, the
// hardware address of "eth0", and the two node identifiers, each made once a process.
#include "tarvo/uuid.h"

#include <fcntl.h>
#include <pthread.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

namespace {

// /dev/urandom, for a kernel without getrandom (or a seccomp filter that refuses it).
bool urandom_bytes(unsigned char* out, std::size_t n) noexcept
{
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    close(fd);
    return got == n;
}

}  // namespace

namespace {

std::atomic<unsigned> forks{0};
void count_fork() noexcept { forks.fetch_add(1, std::memory_order_relaxed); }

// Straight from the kernel, n bytes, no pool.
bool kernel_random(unsigned char* p, std::size_t n) noexcept
{
    std::size_t got = 0;
    while (got < n) {
        // The system call itself: the name getrandom belongs to an SQL function of this module,
        // which the C library's wrapper would resolve to. Blocks only while the kernel's pool
        // has never been seeded, early at boot.
        const long r = syscall(SYS_getrandom, p + got, n - got, 0u);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return urandom_bytes(p + got, n - got);
        got += static_cast<std::size_t>(r);
    }
    return true;
}

// Random bytes drawn ahead, a pool per thread, so that a UUID costs no system call. Each byte is
// handed out once. A pool filled before a fork is never used after it: parent and child would
// hand out the same bytes.
struct RandomPool {
    unsigned char bytes[512];
    std::size_t used = sizeof bytes;
    unsigned generation = 0;
};
thread_local RandomPool pool;

}  // namespace

unsigned process_generation() noexcept
{
    // The module is never unloaded (it is linked to stay in memory), so the handler stays valid.
    static const int registered = pthread_atfork(nullptr, nullptr, count_fork);
    (void)registered;
    return forks.load(std::memory_order_relaxed);
}

bool random_bytes(void* out, std::size_t n) noexcept
{
    auto* p = static_cast<unsigned char*>(out);
    RandomPool& r = pool;
    if (n > sizeof r.bytes / 8) return kernel_random(p, n);
    const unsigned generation = process_generation();
    if (r.generation != generation || sizeof r.bytes - r.used < n) {
        if (!kernel_random(r.bytes, sizeof r.bytes)) return false;
        r.used = 0;
        r.generation = generation;
    }
    std::memcpy(p, r.bytes + r.used, n);
    std::memset(r.bytes + r.used, 0, n);
    r.used += n;
    return true;
}

int get_mac_address(unsigned char node[6]) noexcept
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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

// The two node caches, made once per process. A child forked from a process that has them
// makes its own: sharing the parent's random node would let both make the same UUIDs.
struct NodeCache {
    std::mutex lock;
    unsigned owner = 0;   // process_generation() when the nodes were made
    bool rand_made = false, real_made = false;
    unsigned char rand_node[6] = {};
    unsigned char real_node[6] = {};
};

NodeCache& nodes()
{
    static NodeCache cache;
    return cache;
}

bool make_random_node(NodeCache& c) noexcept
{
    if (c.rand_made) return true;
    if (!random_bytes(c.rand_node, sizeof c.rand_node)) return false;
    c.rand_node[0] |= 0x80;   // marks the node as not a hardware address
    c.rand_made = true;
    return true;
}

}  // namespace

bool get_ieee_node_identifier(unsigned char node[6], int random) noexcept
{
    NodeCache& c = nodes();
    const std::lock_guard<std::mutex> hold(c.lock);
    if (c.owner != process_generation()) {
        c.owner = process_generation();
        c.rand_made = c.real_made = false;
    }
    if (random) {
        if (!make_random_node(c)) return false;
        std::memcpy(node, c.rand_node, 6);
        return true;
    }
    if (!c.real_made) {
        // The interface is asked once: success or failure holds for the rest of the process.
        if (get_mac_address(c.real_node) != 0) {
            if (!make_random_node(c)) return false;
            std::memcpy(c.real_node, c.rand_node, 6);
        }
        c.real_made = true;
    }
    std::memcpy(node, c.real_node, 6);
    return true;
}

}  // namespace tarvo
